#pragma once
// Whether a stop can finish while a call of the codec layer is still in progress on another
// thread: the layer's test observer (run on the calling thread as the call ends) holds the first
// call of the given name while a second thread runs the stop, for at most the hold time. A
// caller that keeps its lock across the call makes the stop wait, so the stop cannot finish in
// that time.

#include "plevanemodules.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

class StopDuringCall
{
public:
    StopDuringCall(const char *call, std::function<void()> stop,
        std::chrono::milliseconds hold = std::chrono::milliseconds(300))
        : m_call(call)
        , m_stop(std::move(stop))
        , m_hold(hold)
    {
        PlevaneTest_SetObserver(&StopDuringCall::observe, this);
        m_stopper = std::thread([this] {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_inside; });
            }
            m_stop();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
            m_changed.notify_all();
        });
    }
    ~StopDuringCall()
    {
        {
            // Releases the stopper when the call never came.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_inside = true;
            m_changed.notify_all();
        }
        m_stopper.join();
        PlevaneTest_SetObserver(nullptr, nullptr);
    }
    StopDuringCall(const StopDuringCall &) = delete;
    StopDuringCall &operator=(const StopDuringCall &) = delete;

    // Waits for the stop; true when it had finished before the held call went on.
    bool stoppedDuringCall()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped; });
        return m_stoppedDuringCall;
    }
    bool callSeen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    static void observe(const char *call, int, int, void *user)
    {
        auto *self = static_cast<StopDuringCall *>(user);
        if (std::strcmp(call, self->m_call) != 0)
            return;
        std::unique_lock<std::mutex> lock(self->m_mutex);
        if (self->m_seen)
            return;
        self->m_seen = true;
        self->m_inside = true;
        self->m_changed.notify_all();
        self->m_changed.wait_for(lock, self->m_hold, [self] { return self->m_stopped; });
        self->m_stoppedDuringCall = self->m_stopped;
    }

    const char *const m_call;
    const std::function<void()> m_stop;
    const std::chrono::milliseconds m_hold;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_seen = false;
    bool m_inside = false;
    bool m_stopped = false;
    bool m_stoppedDuringCall = false;
    std::thread m_stopper;
};
