#pragma once

#include "ysoldeglobal.h"

#include <atomic>

namespace ThreadLib {

// An object shared by reference count. A new object holds one reference, its creator's.
// AddReference adds one; ReleaseReference drops one and destroys the object through its virtual
// destructor when none is left. The destructor is protected: nobody deletes a counted object
// directly, and whoever holds a reference may use the object from any thread.
class YSOLDE_EXPORT CReferenceObject
{
public:
    CReferenceObject();
    CReferenceObject(const CReferenceObject &) = delete;
    CReferenceObject &operator=(const CReferenceObject &) = delete;

    // Inline: every look-up adds and drops a reference.
    void AddReference()
    {
        // Only a holder of a reference may add one, so the count cannot be 0 here.
        m_references.fetch_add(1, std::memory_order_relaxed);
    }
    void ReleaseReference()
    {
        // acq_rel: every holder's last use of the object happens before the destructor runs.
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // The count at this moment; other threads may change it right after.
    int ReferenceCount() const;

protected:
    virtual ~CReferenceObject();

private:
    std::atomic<int> m_references;
};

} // namespace ThreadLib
