/*
 * Starts the count at one and reads it relaxed, which orders no other memory.
 */
#include "creferenceobject.h"

namespace ThreadLib {

CReferenceObject::CReferenceObject()
    : m_references(1)
{
}

CReferenceObject::~CReferenceObject() = default;

int CReferenceObject::ReferenceCount() const
{
    return m_references.load(std::memory_order_relaxed);
}

} // namespace ThreadLib
