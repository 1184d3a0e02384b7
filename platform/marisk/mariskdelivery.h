#pragma once
// The callback thread of one connection: runs the jobs posted to it one after the other, in the
// order they were posted, with no lock of the layer held. Posting never waits for a callback.

#include "mariskthread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class MariskDelivery
{
public:
    MariskDelivery() = default;
    ~MariskDelivery(); // finishes and joins
    MariskDelivery(const MariskDelivery &) = delete;
    MariskDelivery &operator=(const MariskDelivery &) = delete;

    // `owner` holds what the thread's jobs and the delivery itself live in; the thread keeps it
    // until it leaves.
    void start(std::shared_ptr<void> owner);
    // False once finish() was called: the job is not run.
    bool post(std::function<void()> job);
    // Accepts no more jobs; the thread runs what is queued and leaves.
    void finish();
    // Waits up to timeoutMs for the thread to leave, then joins it. False: a callback is still
    // running (the thread is joined later, by join()).
    bool waitAndJoin(int timeoutMs);
    void join();
    bool isCurrent() const { return m_thread.isCurrent(); }
    bool hasLeft() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_left;
    std::deque<std::function<void()>> m_jobs;
    bool m_started = false;
    bool m_finishing = false;
    bool m_hasLeft = false;
    MariskThread m_thread;
};
