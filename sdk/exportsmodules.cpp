// Module register.

#include "brisaro.h"
#include "cclientsdk.h"

using ClientSDK::CClientSdk;

extern "C" {

int DtSdkRegisterMariskPlugin(int vendor, int type, const char *file)
{
    // The result goes back to the C caller unchanged, as in the other exports here.
    return CClientSdk::instance().RegisterMariskPlugin(vendor, type, file);
}

int DtSdkUnRegisterMariskPlugin(int vendor, int type)
{
    return CClientSdk::instance().UnRegisterMariskPlugin(vendor, type);
}

int DtSdkSetMariskPluginParam(const char *file, int p1, int p2)
{
    // The file comes first here, and no vendor or type goes with it, unlike in registration.
    return CClientSdk::instance().SetMariskPluginParam(file, p1, p2);
}

int DtSdkRegisterPlevanePlugin(int vendor, int type, const char *file)
{
    return CClientSdk::instance().RegisterPlevanePlugin(vendor, type, file);
}

int DtSdkUnRegisterPlevanePlugin(int vendor, int type)
{
    // Vendor and type are enough here; no file is passed.
    return CClientSdk::instance().UnRegisterPlevanePlugin(vendor, type);
}
}
