#pragma once
// Helpers for the network-access tests: device contexts filled by hand, and a recorder for the
// callbacks that the layer runs on its own threads.

#include "devsim.h"
#include "marisk.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace MariskTest {

// A device context as the SDK would hand it over, with a device word of its own.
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

struct Call
{
    int value = 0;
    int type = 0;
    bool hadData = false;
    QByteArray record; // the 1,392 bytes a search callback pointed to
    std::thread::id thread;
};

// Collects callbacks; every wait ends at a time-out.
class Recorder
{
public:
    static int answer(int value, int type, void **data, void *user)
    {
        auto *self = static_cast<Recorder *>(user);
        Call call;
        call.value = value;
        call.type = type;
        call.hadData = data != nullptr;
        if (data && *data && (type == 7 || type == 8))
            call.record = QByteArray(
                static_cast<const char *>(*data), qsizetype(sizeof(DT_DEVICE_NET_PARAM)));
        call.thread = std::this_thread::get_id();
        if (self->m_pause.count() > 0)
            std::this_thread::sleep_for(self->m_pause);
        self->add(call);
        return 0;
    }
    static int status(int value, void *user)
    {
        Call call;
        call.value = value;
        call.thread = std::this_thread::get_id();
        static_cast<Recorder *>(user)->add(call);
        return 0;
    }
    static void event(const void *data, int a, int b, void *user)
    {
        Call call;
        call.value = a;
        call.type = b;
        call.record = QByteArray(static_cast<const char *>(data));
        static_cast<Recorder *>(user)->add(call);
    }

    void add(const Call &call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append(call);
        m_changed.notify_all();
    }
    bool waitFor(int count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(
            lock, std::chrono::milliseconds(timeoutMs), [&] { return m_calls.size() >= count; });
    }
    QList<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_calls.size());
    }
    // Each callback sleeps this long before it is recorded.
    void setPause(std::chrono::milliseconds pause) { m_pause = pause; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Call> m_calls;
    std::chrono::milliseconds m_pause { 0 };
};

inline DevSimDevice device(const char *address, int type = 201)
{
    DevSimDevice d;
    d.address = QString::fromLatin1(address);
    d.vendor = 13;
    d.type = type;
    d.serial = QByteArrayLiteral("SN-") + QByteArray(address);
    d.name = QByteArrayLiteral("Device ") + QByteArray(address);
    d.user = "admin";
    d.password = "s3cret";
    d.channels = 4;
    d.version = "V2.1.0 build 220301";
    return d;
}

inline DevSimDevice recordingServer(const char *address)
{
    DevSimDevice d = device(address, 902);
    d.user = "supervisor";
    d.password = "server-pass";
    return d;
}

} // namespace MariskTest
