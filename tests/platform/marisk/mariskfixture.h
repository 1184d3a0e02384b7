#pragma once
// Device contexts filled by hand, as the SDK would hand them to the network layer.

#include "callbackrecorder.h"
#include "devsim.h"
#include "marisk.h"
#include "simdevices.h"

#include <atomic>
#include <vector>

namespace MariskTest {

using Call = TestSupport::RecordedCall;
using Recorder = TestSupport::CallbackRecorder;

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

} // namespace MariskTest
