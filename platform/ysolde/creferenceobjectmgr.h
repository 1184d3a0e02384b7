#pragma once

#include "creferenceidobject.h"
#include "idtable.h"
#include "readwritemutex.h"

namespace ThreadLib {

// A registry of id objects by id, safe for concurrent use from any number of threads. Every
// entry holds one reference of its own. No object is destroyed while the registry's lock is
// held, so a destructor may use the registry again.
//
// Walking: BeginGet takes a snapshot of the entries and a reference to each, GetNext hands them
// out one by one without adding a reference, EndGet drops the snapshot's references. So an object
// that GetNext returned stays alive until EndGet even when another thread removes it meanwhile,
// and the walker may add its own reference to keep it longer. A walk belongs to the thread that
// began it; EndGet must follow every BeginGet, also one that returned false.
class YSOLDE_EXPORT CReferenceObjectMgr
{
public:
    CReferenceObjectMgr();
    CReferenceObjectMgr(const CReferenceObjectMgr &) = delete;
    CReferenceObjectMgr &operator=(const CReferenceObjectMgr &) = delete;
    // Drops the registry's reference to every entry.
    virtual ~CReferenceObjectMgr();

    // Stores the object under its id and takes a reference of its own. False (nothing stored)
    // for null or an id already present.
    bool AddObject(CReferenceIdObject *object);
    // Erases the entry and drops its reference. False when the id is not present.
    bool RemoveObject(int id);
    // The object with a reference added for the caller, or null.
    CReferenceIdObject *GetReferenceObj(int id);

    // Starts a walk; false when the registry is empty.
    bool BeginGet();
    // The next object of the walk (no reference added), null at the end.
    CReferenceIdObject *GetNext();
    // Ends the walk of this thread and drops the references it held.
    void EndGet();

    int Count() const;

private:
    mutable ReadWriteMutex m_lock;
    IdTable<CReferenceIdObject> m_objects;
};

} // namespace ThreadLib
