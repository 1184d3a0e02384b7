#pragma once

#include "creferenceobject.h"

namespace ThreadLib {

// A counted object with an int id drawn at construction: 0 or more, and unique among all live id
// objects of the process (so also among the objects of any one registry). Ids grow by one, wrap
// to 0 after the largest int and skip ids still in use.
class YSOLDE_EXPORT CReferenceIdObject : public CReferenceObject
{
public:
    CReferenceIdObject();

    int GetID() const { return m_id; }

protected:
    ~CReferenceIdObject() override;

private:
    const int m_id;
};

} // namespace ThreadLib
