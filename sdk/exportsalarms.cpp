// Alarms, events, controls and pictures (filled in with the device-event work).
// Until then every call answers -1.

#include "brisaro.h"

extern "C" {

int DtSdkAlarm(int)
{
    return -1;
}

int DtSdkAddAlarmParam(int, intptr_t, intptr_t, intptr_t, intptr_t)
{
    return -1;
}

int DtSdkDelAlarmParam(int, intptr_t, intptr_t, intptr_t, intptr_t)
{
    return -1;
}

int DtSdkSetAlarmCallback(int, DtSdkAlarmCallback, void *)
{
    return -1;
}

int DtSdkStartAlarm(int)
{
    return -1;
}

int DtSdkStopAlarm(int)
{
    return -1;
}

int DtSdkEvent(int)
{
    return -1;
}

int DtSdkAddEventParam(int, intptr_t, intptr_t, intptr_t, intptr_t)
{
    return -1;
}

int DtSdkDelEventParam(int, intptr_t, intptr_t, intptr_t, intptr_t)
{
    return -1;
}

int DtSdkStartEvent(int)
{
    return -1;
}

int DtSdkStopEvent(int)
{
    return -1;
}

int DtSdkCloseEvent(int)
{
    return -1;
}

int DtSdkControl(int, const DT_DEVICE_PARAM *, int, int)
{
    return -1;
}

int DtSdkStopControl(int)
{
    return -1;
}

int DtSdkPtzControl(int, const DT_DEVICE_PARAM *, int, int, int)
{
    return -1;
}

int DtSdkPlaybackControl(int, const DT_DEVICE_PARAM *, int, int, const void *)
{
    return -1;
}

int DtSdkManualRecord(int, const DT_DEVICE_PARAM *, int, int, int)
{
    return -1;
}

int DtSdkDownloadPicture(int, intptr_t, intptr_t, intptr_t, intptr_t)
{
    return -1;
}

int DtSdkStopDownloadPicture(int)
{
    return -1;
}

int DtSdkDownloadPicture2(int, intptr_t, intptr_t)
{
    return -1;
}
}
