// Start and clean-up.

#include "brisaro.h"
#include "cclientsdk.h"

using ClientSDK::CClientSdk;

extern "C" {

int DtInitClientSDK(void)
{
    // Works on the same CClientSdk instance that BrisaroCleanup() later cleans up.
    return CClientSdk::instance().Initialize();
}

int BrisaroCleanup(void)
{
    return CClientSdk::instance().Cleanup();
}
}
