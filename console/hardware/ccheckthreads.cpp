#include "ccheckthreads.h"

#include <QDebug>

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

struct Registry
{
    std::mutex mutex;
    std::condition_variable left;
    std::map<QThread *, std::function<void()>> live;
    bool closed = false;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

CCheckThreads::Entry::Entry(QThread *thread, std::function<void()> stop)
    : m_thread(thread)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.closed)
        return;
    r.live.emplace(thread, std::move(stop));
    m_admitted = true;
}

CCheckThreads::Entry::~Entry()
{
    if (!m_admitted)
        return;
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.erase(m_thread);
    r.left.notify_all();
}

int CCheckThreads::liveCount()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return int(r.live.size());
}

void CCheckThreads::stopAndWait()
{
    Registry &r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    r.closed = true;
    if (r.live.empty())
        return;
    qDebug() << "waiting for" << r.live.size() << "device checks to end";
    // A stop function only sets a flag, so calling it under the lock cannot wait on a check.
    for (auto &entry : r.live)
        entry.second();
    r.left.wait(lock, [&r] { return r.live.empty(); });
}

void CCheckThreads::reopen()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.closed = false;
}
