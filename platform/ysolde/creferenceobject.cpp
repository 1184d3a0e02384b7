#include "creferenceobject.h"

namespace ThreadLib {

CReferenceObject::CReferenceObject()
    : m_references(1)
{
}

CReferenceObject::~CReferenceObject() = default;

void CReferenceObject::AddReference()
{
    // Only a holder of a reference may add one, so the count cannot be 0 here.
    m_references.fetch_add(1, std::memory_order_relaxed);
}

void CReferenceObject::ReleaseReference()
{
    // acq_rel: every holder's last use of the object happens before the destructor runs.
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int CReferenceObject::ReferenceCount() const
{
    return m_references.load(std::memory_order_relaxed);
}

} // namespace ThreadLib
