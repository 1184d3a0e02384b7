#pragma once
// The monitor client's use of the client SDK: started once with the monitor's fixed table of
// access modules and its display module (registered for two types), and cleaned up once when the
// scope ends, on every way out of the start-up.

// One registration of the table: an access module (DtSdkRegisterMariskPlugin) or a display
// module (DtSdkRegisterPlevanePlugin) for the pair (vendor, type).
struct PelvanoModuleRow
{
    bool display;
    int vendor;
    int type;
    const char *file;
};

// The eleven registrations in call order.
const PelvanoModuleRow *pelvanoModuleTable(int *count);

class PelvanoSdkScope
{
public:
    // Starts the SDK and registers the table in order; results are not checked (a module that
    // fails is only missing later).
    PelvanoSdkScope();
    // BrisaroCleanup, exactly once.
    ~PelvanoSdkScope();
    PelvanoSdkScope(const PelvanoSdkScope &) = delete;
    PelvanoSdkScope &operator=(const PelvanoSdkScope &) = delete;
};
