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
    std::unordered_map<int, CReferenceIdObject *> objects;
    m_lock.LockWrite();
    objects.swap(m_objects);
    m_lock.Unlock();
    for (const auto &entry : objects)
        entry.second->ReleaseReference();
}

bool CReferenceObjectMgr::AddObject(CReferenceIdObject *object)
{
    if (!object)
        return false;
    m_lock.LockWrite();
    const bool added = m_objects.emplace(object->GetID(), object).second;
    if (added)
        object->AddReference();
    m_lock.Unlock();
    return added;
}

bool CReferenceObjectMgr::RemoveObject(int id)
{
    CReferenceIdObject *removed = nullptr;
    m_lock.LockWrite();
    const auto it = m_objects.find(id);
    if (it != m_objects.end()) {
        removed = it->second;
        m_objects.erase(it);
    }
    m_lock.Unlock();
    // Outside the lock: this may be the last reference, and the destructor may use the registry.
    if (removed)
        removed->ReleaseReference();
    return removed != nullptr;
}

CReferenceIdObject *CReferenceObjectMgr::GetReferenceObj(int id)
{
    CReferenceIdObject *found = nullptr;
    m_lock.LockRead();
    const auto it = m_objects.find(id);
    if (it != m_objects.end()) {
        found = it->second;
        // Under the lock: the entry's reference keeps the object alive until here.
        found->AddReference();
    }
    m_lock.Unlock();
    return found;
}

bool CReferenceObjectMgr::BeginGet()
{
    Walk walk { this, {}, 0 };
    m_lock.LockRead();
    walk.objects.reserve(m_objects.size());
    for (const auto &entry : m_objects) {
        entry.second->AddReference();
        walk.objects.push_back(entry.second);
    }
    m_lock.Unlock();
    const bool any = !walk.objects.empty();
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
        std::vector<CReferenceIdObject *> objects = std::move(it->objects);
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
