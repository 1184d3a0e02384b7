/*
 * Runs queued callbacks one at a time on a thread of its own. post and postDroppable append under
 * m_mutex and wake run, which takes the front job, unlocks and calls it. finish closes the queue
 * to new jobs; run then drains what is left, sets m_hasLeft and signals m_left, on which
 * waitAndJoin waits.
 */
#include "mariskdelivery.h"

#include "mariskdevice.h"

#include <chrono>

MariskDelivery::~MariskDelivery()
{
    finish();
    join();
}

void MariskDelivery::start(std::shared_ptr<void> owner)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = true;
    }
    // The lambda holds owner for as long as the thread needs it, because run uses this object's
    // members until its last line.
    m_thread.start([this, owner = std::move(owner)] { run(); }, true);
}

bool MariskDelivery::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finishing)
            return false;
        m_jobs.push_back(Job { std::move(job) });
    }
    m_wake.notify_one();
    return true;
}

bool MariskDelivery::postDroppable(std::function<void()> job, qsizetype bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finishing || m_droppableJobs >= MARISK_DELIVERY_QUEUE_JOBS
            || (m_droppableJobs > 0 && m_droppableBytes + bytes > MARISK_DELIVERY_QUEUE_BYTES))
            return false;
        m_jobs.push_back(Job { std::move(job), bytes });
        ++m_droppableJobs;
        m_droppableBytes += bytes;
    }
    m_wake.notify_one();
    return true;
}

long long MariskDelivery::finish()
{
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finishing = true;
        std::deque<Job> kept;
        for (Job &job : m_jobs)
            (job.droppableBytes >= 0 ? dropped : kept).push_back(std::move(job));
        m_jobs.swap(kept);
        // Both counters cover droppable jobs only, and none is left in the queue. The kept jobs
        // carry -1, so run does not subtract them later.
        m_droppableJobs = 0;
        m_droppableBytes = 0;
    }
    m_wake.notify_one();
    // What the dropped jobs hold is released here, outside the lock.
    return static_cast<long long>(dropped.size());
}

bool MariskDelivery::waitAndJoin(int timeoutMs)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A delivery that was never started counts as having left, so this does not sit out the
        // time-out.
        if (!m_left.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                [this] { return m_hasLeft || !m_started; }))
            return false;
    }
    m_thread.join();
    return true;
}

void MariskDelivery::join()
{
    m_thread.join();
}

bool MariskDelivery::hasLeft() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasLeft || !m_started;
}

void MariskDelivery::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Idle threads look again now and then; posts and finish() wake them at once.
        m_wake.wait_for(lock, std::chrono::milliseconds(200),
            [this] { return !m_jobs.empty() || m_finishing; });
        if (m_jobs.empty()) {
            // Checked only on an empty queue, so jobs kept by finish still run before the thread
            // leaves.
            if (m_finishing)
                break;
            continue;
        }
        Job next = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (next.droppableBytes >= 0) {
            --m_droppableJobs;
            m_droppableBytes -= next.droppableBytes;
        }
        std::function<void()> job = std::move(next.run);
        // std::mutex is not recursive: a job that posts to this delivery would deadlock if the
        // lock were still held.
        lock.unlock();
        job();
        job = nullptr; // what the job holds is released before the next one runs
        lock.lock();
    }
    m_hasLeft = true;
    m_left.notify_all();
}
