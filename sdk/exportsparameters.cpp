// Parameter requests and synchronous requests (filled in with the connections work).
// Until then every call answers -1.

#include "brisaro.h"

extern "C" {

int DtSdkSetStorageParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetStorageParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetChannelScheduleParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetChannelScheduleParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetUserParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetUserParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetChannelRightsParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetChannelRightsParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetDeviceParam(
    int, int, DT_DEVICE_PARAM *, int, DT_CHANNEL_PARAM *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetDeviceParam(
    int, int, DT_DEVICE_PARAM *, int, DT_CHANNEL_PARAM *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetSchedules(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetSchedules(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetServerParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetServerInfo2(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetServerParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetServerInfo2(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetViewGroupInfo(int, intptr_t, intptr_t, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetViewGroupData(int, intptr_t, intptr_t, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetViewGroupData(int, intptr_t, intptr_t, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetUserRightsInfo(int, intptr_t, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetArchiveParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetArchiveParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetEventInfo(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetEventInfo(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkSetNetParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkGetNetParam(int, int, void *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkUpgrade(int, intptr_t)
{
    return -1;
}

int DtSdkGetVersion(int, char *)
{
    return -1;
}
}
