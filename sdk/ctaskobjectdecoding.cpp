#include "ctaskobject.h"

namespace ClientSDK {

int CTaskObject::InputData(DT_FRAME_INFO *)
{
    return 0;
}

bool CTaskObject::OpenCodec(const DT_FRAME_INFO *)
{
    return false;
}

int CTaskObject::InputRecordData(DT_FRAME_INFO *)
{
    return -1;
}

} // namespace ClientSDK
