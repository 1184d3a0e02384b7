#pragma once
// Records callbacks that the network layer and the SDK run on their own threads, for tests to
// wait for and inspect. Every wait ends at a time-out.
//
// A recorder handed to the layer as a user word may still be called after the test function
// that handed it over has returned (a failed check returns at once and leaves links, searches
// and listeners behind until cleanup() releases the layer). Take recorders from a
// CallbackRecorders that the test object owns, never from the test function's stack.

#include "dtrecords.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace TestSupport {

struct RecordedCall
{
    int value = 0; // first value: a result, a status, a search's first value
    int type = 0; // answer type or request type; the connection handle of a status listener
    int tag = 0; // which of several callbacks ran
    bool hadData = false; // the data argument was not null
    QByteArray record; // the 1,392 bytes a search result pointed to; an event's bytes
    std::thread::id thread;
};

class CallbackRecorder
{
public:
    // Search results and parameter answers: (value, type, data, user).
    static int answer(int value, int type, void **data, void *user)
    {
        RecordedCall call;
        call.value = value;
        call.type = type;
        call.hadData = data != nullptr;
        if (data && *data && (type == 7 || type == 8))
            call.record = QByteArray(
                static_cast<const char *>(*data), qsizetype(sizeof(DT_DEVICE_NET_PARAM)));
        static_cast<CallbackRecorder *>(user)->add(call);
        return 0;
    }
    // The network layer's status reports: (status, user).
    static int status(int value, void *user)
    {
        RecordedCall call;
        call.value = value;
        static_cast<CallbackRecorder *>(user)->add(call);
        return 0;
    }
    // The SDK's connection-status listeners: (connection, status, user); two distinct functions
    // so that tests can tell them apart and order them.
    static void listenerA(int connection, int status, void *user)
    {
        listen(1, connection, status, user);
    }
    static void listenerB(int connection, int status, void *user)
    {
        listen(2, connection, status, user);
    }
    // Device events: (event bytes, a, b, user).
    static void event(const void *data, int a, int b, void *user)
    {
        RecordedCall call;
        call.value = a;
        call.type = b;
        call.record = QByteArray(static_cast<const char *>(data));
        static_cast<CallbackRecorder *>(user)->add(call);
    }

    // Device alarms: (a, b, c, user) as value, type and tag.
    static void alarm(int a, int b, int c, void *user)
    {
        RecordedCall call;
        call.value = a;
        call.type = b;
        call.tag = c;
        static_cast<CallbackRecorder *>(user)->add(call);
    }

    bool waitFor(int count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(
            lock, std::chrono::milliseconds(timeoutMs), [&] { return m_calls.size() >= count; });
    }
    QList<RecordedCall> calls() const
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
    void setPause(std::chrono::milliseconds pause)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pause = pause;
    }

private:
    static void listen(int tag, int connection, int status, void *user)
    {
        RecordedCall call;
        call.value = status;
        call.type = connection;
        call.tag = tag;
        static_cast<CallbackRecorder *>(user)->add(call);
    }
    void add(RecordedCall call)
    {
        call.thread = std::this_thread::get_id();
        std::chrono::milliseconds pause;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pause = m_pause;
        }
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append(call);
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<RecordedCall> m_calls;
    std::chrono::milliseconds m_pause { 0 };
};

// Recorders that live as long as their owner, a member of the test object: they outlive every
// test function and the release of the layer in the last cleanup(), so no callback can reach a
// recorder that is gone.
class CallbackRecorders
{
public:
    // A fresh recorder.
    CallbackRecorder &make() { return m_recorders.emplace_back(); }

private:
    std::list<CallbackRecorder> m_recorders;
};

} // namespace TestSupport
