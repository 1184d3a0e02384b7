#pragma once
// Start and end of the SDK for tests that talk to the device simulator through it: the access
// modules the console registers, short time-outs, and the checks that nothing is left behind.

#include "brisaro.h"
#include "callbackrecorder.h"
#include "cclientsdk.h"
#include "devsim.h"
#include "marisk.h"
#include "simdevices.h"
#include "torvane.h"

#include <QTest>

namespace SdkNetwork {

using TestSupport::CallbackRecorder;
using TestSupport::CallbackRecorders;
using TestSupport::RecordedCall;

inline ClientSDK::CClientSdk &sdk()
{
    return ClientSDK::CClientSdk::instance();
}

inline DT_DEVICE_PARAM probe(int vendor, int type)
{
    DT_DEVICE_PARAM record {};
    record.vendor = vendor;
    record.deviceType = type;
    return record;
}

// Starts the SDK with the modules of cameras (13, 201) and the recording server (13, 902) and
// time-outs that keep failing tests short.
inline bool startSdk(int searchMs = 400)
{
    if (DtInitClientSDK() != 1)
        return false;
    if (DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll") != 1
        || DtSdkRegisterMariskPlugin(13, 902, "Xandrel.dll") != 1)
        return false;
    const DT_DEVICE_PARAM camera = probe(13, 201);
    const DT_DEVICE_PARAM server = probe(13, 902);
    return DtSdkSetWaitTime(&camera, 1000, 1500, searchMs) == 0
        && DtSdkSetWaitTime(&server, 1000, 1500, searchMs) == 0;
}

// Ends the SDK and checks that every context is freed and every thread of the network layer
// joined.
inline void stopSdk()
{
    QCOMPARE(BrisaroCleanup(), 1);
    QCOMPARE(Torvane_LiveContexts(), 0);
    QCOMPARE(Marisk_LiveThreads(), 0);
}

// Connects to a device of a started simulator: the connection handle, or -1.
inline int connectTo(const DevSim &sim, int device = 0)
{
    const DT_DEVICE_PARAM record = sim.deviceRecord(device);
    return DtSdkConnectDevice(&record, 1);
}

inline void *word(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

} // namespace SdkNetwork
