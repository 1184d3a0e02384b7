#pragma once
// The callback thread of one connection: runs the jobs posted to it one after the other, in the
// order they were posted, with no lock of the layer held. Posting never waits for a callback.
//
// Two kinds of job share the queue. A job the layer owes its caller (an answer, a status change)
// is always queued: there are only as many as the caller's own requests and the link's changes.
// A job the device can make as many of as it likes (an alarm, an event) is droppable: those
// queued are bounded in count and in bytes, a droppable job that does not fit is refused, and
// finish() throws away those still queued, so a close waits for the callback that runs, never
// for a device's backlog.

#include "mariskthread.h"

#include <QtGlobal>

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
    // A droppable job of about `bytes` bytes. False (the job is not run) when finish() was
    // called or the droppable jobs queued would go over MARISK_DELIVERY_QUEUE_JOBS or
    // MARISK_DELIVERY_QUEUE_BYTES; a job larger than the byte bound is taken only when no other
    // droppable job is queued.
    bool postDroppable(std::function<void()> job, qsizetype bytes);
    // Accepts no more jobs and drops the droppable ones queued; the thread runs the rest and
    // leaves. The number of jobs dropped.
    long long finish();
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
    struct Job
    {
        std::function<void()> run;
        qsizetype droppableBytes = -1; // -1: a job that is always run
    };
    std::deque<Job> m_jobs;
    qsizetype m_droppableJobs = 0;
    qsizetype m_droppableBytes = 0;
    bool m_started = false;
    bool m_finishing = false;
    bool m_hasLeft = false;
    MariskThread m_thread;
};
