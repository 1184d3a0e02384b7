#include "pelvanosdkscope.h"

#include "brisaro.h"

#include <iterator>

namespace {

// Vendor 13 is the maker's own protocol, 14 ONVIF. The monitor shows no local devices (type 50),
// so Wendrake is not registered; the display module serves the pairs (0, 0) and (0, 1).
constexpr PelvanoModuleRow ModuleTable[] = {
    { false, 13, 902, "Xandrel.dll" }, // the recording server
    { false, 14, 201, "Umbrel.dll" }, // ONVIF IP camera
    { true, 0, 0, "Jessamor.dll" }, { true, 0, 1, "Jessamor.dll" },
    { false, 13, 201, "Tolvik.dll" }, // IP camera
    { false, 13, 101, "Tolvik.dll" }, // DVR
    { false, 13, 102, "Sarnath.dll" }, // NVR
    { false, 13, 106, "Sarnath.dll" }, // HVR
    { false, 13, 108, "Rindlewood.dll" }, // P2P IP camera
    { false, 13, 110, "Rindlewood.dll" }, // P2P NVR
    { false, 13, 208, "Tolvik.dll" }, // fisheye camera
};

} // namespace

const PelvanoModuleRow *pelvanoModuleTable(int *count)
{
    if (count)
        *count = static_cast<int>(std::size(ModuleTable));
    return ModuleTable;
}

PelvanoSdkScope::PelvanoSdkScope()
{
    DtInitClientSDK();
    for (const PelvanoModuleRow &row : ModuleTable) {
        if (row.display)
            DtSdkRegisterPlevanePlugin(row.vendor, row.type, row.file);
        else
            DtSdkRegisterMariskPlugin(row.vendor, row.type, row.file);
    }
}

PelvanoSdkScope::~PelvanoSdkScope()
{
    BrisaroCleanup();
}
