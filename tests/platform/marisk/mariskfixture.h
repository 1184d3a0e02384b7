#pragma once
// Device contexts filled by hand, as the SDK would hand them to the network layer.

#include "callbackrecorder.h"
#include "devsim.h"
#include "marisk.h"
#include "simdevices.h"

#include <atomic>
#include <memory>
#include <vector>

namespace MariskTest {

// The module id the tests register "Xandrel.dll" under.
constexpr int ModuleId = 2000000;

using Call = TestSupport::RecordedCall;
using Recorder = TestSupport::CallbackRecorder;
using Recorders = TestSupport::CallbackRecorders;

inline DevSimDevice device(const char *address)
{
    return TestSupport::simulatedCamera(address);
}

inline DevSimDevice recordingServer(const char *address)
{
    return TestSupport::simulatedRecordingServer(address);
}

// A device context with a device word of its own.
class Context
{
public:
    explicit Context(const std::vector<DT_DEVICE_PARAM> &records, int moduleId)
        : m_records(records)
    {
        static std::atomic<uintptr_t> nextWord { 0x1000 };
        m_context.deviceWord = nextWord.fetch_add(1);
        m_context.moduleId = moduleId;
        m_context.recordCount = int(m_records.size());
        m_context.records = m_records.data();
    }
    DEVICE_CONTEXT *get() { return &m_context; }
    DT_DEVICE_PARAM &last() { return m_records.back(); }

private:
    std::vector<DT_DEVICE_PARAM> m_records;
    DEVICE_CONTEXT m_context {};
};

// One simulated device and a context connected to it.
class Linked
{
public:
    explicit Linked(const DevSimDevice &device)
        : sim({ device })
    {
    }
    // Starts the simulator and connects; with `login`, logs in too.
    bool open(bool login = false)
    {
        if (!sim.start())
            return false;
        m_context = std::make_unique<Context>(
            std::vector<DT_DEVICE_PARAM> { sim.deviceRecord(0) }, ModuleId);
        return DtConnectDevice(m_context->get()) == 0
            && (!login || DtLoginDevice(m_context->get()) == 0);
    }
    DEVICE_CONTEXT *context() { return m_context->get(); }
    Context &contextObject() { return *m_context; }

    DevSim sim;

private:
    std::unique_ptr<Context> m_context;
};

} // namespace MariskTest
