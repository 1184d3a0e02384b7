// Connections, LAN search and connection-status listeners.

#include "brisaro.h"

#include "cclientsdk.h"
#include "sdktrace.h"

#include "marisk.h"

using ClientSDK::CClientSdk;
using ClientSDK::CConnection;

extern "C" {

int DtSdkAddConnectStatusInform(DtSdkConnectStatusCallback callback, void *user)
{
    return CClientSdk::instance().AddConnectStatusInform(callback, user);
}

int DtSdkRemoveConnectStatusInform(DtSdkConnectStatusCallback callback)
{
    // Removal names the function alone, without the user word, so two registrations of one
    // function with different words cannot be told apart here.
    return CClientSdk::instance().RemoveConnectStatusInform(callback);
}

int DtSdkSetEventCallback(int connection, DtSdkEventCallback callback, void *user)
{
    ClientSDK::sdkTrace(ClientSDK::TraceStream::Error, "DtSdkSetEventCallback\n");
    ClientSDK::CReferenceHolder<CConnection> found
        = CClientSdk::instance().FindConnection(connection);
    if (!found)
        return -1;
    // Kept also without a context: the decoding tasks of the connection report through it.
    found->SetEventCallback(callback, user);
    // By now the callback is stored, so the -1 for a missing context does not mean that nothing
    // changed; only the -1 for an unknown handle does.
    const CConnection::Context context = found->GetContext();
    return context ? DtSetEventCallback(context.get(), callback, user) : -1;
}

int DtSdkOpenSearchDevice(
    const DT_DEVICE_PARAM *probe, int flag, DtSdkSearchCallback callback, void *user)
{
    return CConnection::OpenSearch(probe, flag, callback, user);
}

int DtSdkCloseSearchDevice(int search)
{
    return CConnection::CloseSearch(search);
}

int DtSdkSetWaitTime(const DT_DEVICE_PARAM *device, int t1, int t2, int t3)
{
    return CConnection::SetWaitTime(device, t1, t2, t3);
}

int DtSdkConnectDevice(const DT_DEVICE_PARAM *devices, int count)
{
    return CConnection::Connect(devices, count);
}

int DtSdkSetAutoConnect(int connection, int flag)
{
    // WithContext hands the call nothing but the device context, so the flag travels in the
    // lambda's capture. Login, logout and heartbeat need no further argument and pass the network
    // function itself.
    return CConnection::WithContext(
        connection, [flag](DEVICE_CONTEXT *context) { return DtSetAutoConnect(context, flag); });
}

int DtSdkDisConnectDevice(int connection)
{
    // Goes to the connection class by handle instead of through WithContext, because ending a
    // connection is more than one call on its context.
    return CConnection::Disconnect(connection);
}

int DtSdkLoginDevice(int connection)
{
    return CConnection::WithContext(connection, &DtLoginDevice);
}

int DtSdkLogoutDevice(int connection)
{
    return CConnection::WithContext(connection, &DtLogoutDevice);
}

int DtSdkSendHeartbeat(int connection)
{
    return CConnection::WithContext(connection, &DtSendHeartbeat);
}
}
