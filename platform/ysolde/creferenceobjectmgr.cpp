/*
 * Keeps objects in an id table under a read-write lock, while walks live in a thread-local stack,
 * so GetNext needs no lock. Walks are matched by registry address from the innermost out, so
 * nested walks of one registry end in reverse order. Objects added after BeginGet do not appear in
 * that walk.
 */
#include "creferenceobjectmgr.h"

#include <vector>

namespace ThreadLib {

namespace {

struct Walk
{
    const CReferenceObjectMgr *registry;
    std::vector<CReferenceIdObject *> objects; // each holds one reference of the walk
    size_t next;
};

// Walks in progress on this thread, innermost last.
thread_local std::vector<Walk> t_walks;

// The pointer holds only until t_walks next grows or shrinks.
Walk *currentWalk(const CReferenceObjectMgr *registry)
{
    for (auto it = t_walks.rbegin(); it != t_walks.rend(); ++it) {
        if (it->registry == registry)
            return &*it;
    }
    return nullptr;
}

} // namespace

CReferenceObjectMgr::CReferenceObjectMgr() = default;

CReferenceObjectMgr::~CReferenceObjectMgr()
{
    // After the swap the table is empty, so an object's destructor that calls RemoveObject here
    // just gets false.
    IdTable<CReferenceIdObject> objects;
    m_lock.LockWrite();
    objects.swap(m_objects);
    m_lock.Unlock();
    objects.forEach([](CReferenceIdObject *object) { object->ReleaseReference(); });
}

bool CReferenceObjectMgr::AddObject(CReferenceIdObject *object)
{
    if (!object)
        return false;
    m_lock.LockWrite();
    // A duplicate id leaves the count alone; a new object goes from 1 to 2, and its creator still
    // owes a release.
    const bool added = m_objects.insert(object->GetID(), object);
    if (added)
        object->AddReference();
    m_lock.Unlock();
    return added;
}

bool CReferenceObjectMgr::RemoveObject(int id)
{
    m_lock.LockWrite();
    CReferenceIdObject *const removed = m_objects.take(id);
    m_lock.Unlock();
    // Outside the lock: this may be the last reference, and the destructor may use the registry.
    if (removed)
        removed->ReleaseReference();
    return removed != nullptr;
}

CReferenceIdObject *CReferenceObjectMgr::GetReferenceObj(int id)
{
    m_lock.LockRead();
    CReferenceIdObject *const found = m_objects.find(id);
    // Under the lock: the entry's reference keeps the object alive until here.
    if (found)
        found->AddReference();
    m_lock.Unlock();
    return found;
}

bool CReferenceObjectMgr::BeginGet()
{
    Walk walk { this, {}, 0 };
    m_lock.LockRead();
    walk.objects.reserve(m_objects.size());
    m_objects.forEach([&walk](CReferenceIdObject *object) {
        object->AddReference();
        walk.objects.push_back(object);
    });
    m_lock.Unlock();
    const bool any = !walk.objects.empty();
    // Pushed even when empty: the matching EndGet would otherwise end an outer walk of this
    // registry.
    t_walks.push_back(std::move(walk));
    return any;
}

CReferenceIdObject *CReferenceObjectMgr::GetNext()
{
    Walk *walk = currentWalk(this);
    if (!walk || walk->next >= walk->objects.size())
        return nullptr;
    return walk->objects[walk->next++];
}

void CReferenceObjectMgr::EndGet()
{
    for (auto it = t_walks.rbegin(); it != t_walks.rend(); ++it) {
        if (it->registry != this)
            continue;
        // Moved out and erased before any release, since a destructor may begin or end a walk and
        // invalidate the iterator.
        std::vector<CReferenceIdObject *> objects = std::move(it->objects);
        // A reverse iterator's base() lies one past its element, hence the step by next first.
        t_walks.erase(std::next(it).base());
        for (CReferenceIdObject *object : objects)
            object->ReleaseReference();
        return;
    }
}

int CReferenceObjectMgr::Count() const
{
    m_lock.LockRead();
    const int count = static_cast<int>(m_objects.size());
    m_lock.Unlock();
    return count;
}

} // namespace ThreadLib
