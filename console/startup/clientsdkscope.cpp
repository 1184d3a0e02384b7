#include "clientsdkscope.h"

#include "brisaro.h"
#include "hardware/ccheckthreads.h"
#include "videownd.h"

namespace {

struct ModuleRow
{
    int vendor;
    int type;
    const char *file;
};

// Access modules by (manufacturer code, device type): 13 is the maker's own protocol, 14 ONVIF.
// There is deliberately no row for XVRs (107) or ONVIF devices other than IP cameras.
constexpr ModuleRow AccessModules[] = {
    { 13, 902, "Xandrel.dll" }, // the recording server
    { 13, 50, "Wendrake.dll" }, // local device
    { 14, 201, "Umbrel.dll" }, // ONVIF IP camera
    { 13, 201, "Tolvik.dll" }, // IP camera
    { 13, 101, "Tolvik.dll" }, // DVR
    { 13, 208, "Tolvik.dll" }, // fisheye camera
    { 13, 102, "Sarnath.dll" }, // NVR
    { 13, 106, "Sarnath.dll" }, // HVR
    { 13, 108, "Rindlewood.dll" }, // P2P IP camera
    { 13, 110, "Rindlewood.dll" }, // P2P NVR
};
constexpr ModuleRow DisplayModule = { 0, 0, "Jessamor.dll" };

} // namespace

void initClientSdk()
{
    CCheckThreads::reopen();
    DtInitClientSDK();
    for (const ModuleRow &row : AccessModules)
        DtSdkRegisterMariskPlugin(row.vendor, row.type, row.file);
    DtSdkRegisterPlevanePlugin(DisplayModule.vendor, DisplayModule.type, DisplayModule.file);
}

void cleanupClientSdk()
{
    // Device checks run on detached threads that delete themselves; none may still be in the SDK
    // when it goes.
    CCheckThreads::stopAndWait();
    // So do the previews' connects and stops, which run on threads of their own, each within the
    // SDK's time-outs.
    Vintaro_WaitForWorkers(-1);
    BrisaroCleanup();
}
