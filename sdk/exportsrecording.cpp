// Local recording (filled in with the streaming work).
// Until then every call answers -1.

#include "brisaro.h"

extern "C" {

int DtSdkCreateRecord(const DT_RECORD_PARAM *)
{
    return -1;
}

int DtSdkInputRecordData(int, DT_FRAME_INFO *)
{
    return -1;
}

int DtSdkCloseRecord(int)
{
    return -1;
}

int DtSdkStartRecord(int, const DT_RECORD_PARAM *)
{
    return -1;
}

int DtSdkStopRecord(int)
{
    return -1;
}
}
