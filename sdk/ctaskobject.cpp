#include "ctaskobject.h"

namespace ClientSDK {

CTaskObject::CTaskObject(int type)
    : m_type(type)
{
}

CTaskObject::~CTaskObject() = default;

} // namespace ClientSDK
