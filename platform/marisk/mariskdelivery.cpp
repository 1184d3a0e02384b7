#include "mariskdelivery.h"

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
    m_thread.start([this, owner = std::move(owner)] { run(); }, true);
}

bool MariskDelivery::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finishing)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void MariskDelivery::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_one();
}

bool MariskDelivery::waitAndJoin(int timeoutMs)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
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
            if (m_finishing)
                break;
            continue;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job holds is released before the next one runs
        lock.lock();
    }
    m_hasLeft = true;
    m_left.notify_all();
}
