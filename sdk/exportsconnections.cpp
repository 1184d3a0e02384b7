// Connections, LAN search and connection-status listeners (filled in with the connections work).
// Until then every call answers -1 (the two listener calls 0 while the SDK is not started).

#include "brisaro.h"

#include "cclientsdk.h"

using ClientSDK::CClientSdk;

extern "C" {

int DtSdkAddConnectStatusInform(DtSdkConnectStatusCallback, void *)
{
    // 0 while the SDK is not started.
    return CClientSdk::instance().IsStarted() ? -1 : 0;
}

int DtSdkRemoveConnectStatusInform(DtSdkConnectStatusCallback)
{
    // 0 while the SDK is not started.
    return CClientSdk::instance().IsStarted() ? -1 : 0;
}

int DtSdkSetEventCallback(int, DtSdkEventCallback, void *)
{
    return -1;
}

int DtSdkOpenSearchDevice(const DT_DEVICE_PARAM *, int, DtSdkSearchCallback, void *)
{
    return -1;
}

int DtSdkCloseSearchDevice(int)
{
    return -1;
}

int DtSdkSetWaitTime(const DT_DEVICE_PARAM *, int, int, int)
{
    return -1;
}

int DtSdkConnectDevice(const DT_DEVICE_PARAM *, int)
{
    return -1;
}

int DtSdkSetAutoConnect(int, int)
{
    return -1;
}

int DtSdkDisConnectDevice(int)
{
    return -1;
}

int DtSdkLoginDevice(int)
{
    return -1;
}

int DtSdkLogoutDevice(int)
{
    return -1;
}

int DtSdkSendHeartbeat(int)
{
    return -1;
}
}
