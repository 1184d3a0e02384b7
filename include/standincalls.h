#pragma once
// Test instrumentation shared by the platform stand-ins: a counter per call, an observer that
// sees every call after it ran, a switch that makes the start fail and module names to refuse.
// Safe from any thread; the observer runs outside the lock, so it may call the stand-in again.

#include <map>
#include <mutex>
#include <set>
#include <string>

class StandInCalls
{
public:
    using Observer = void (*)(const char *call, int id, int result, void *user);

    explicit StandInCalls(std::set<std::string> calls)
        : m_calls(std::move(calls))
    {
    }

    // Counts the call, tells the observer and hands the result back.
    int finish(const char *call, int id, int result)
    {
        Observer observer;
        void *user;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_counts[call];
            observer = m_observer;
            user = m_observerUser;
        }
        if (observer)
            observer(call, id, result, user);
        return result;
    }

    // Calls counted since the last reset; -1 for a name that is no counted call.
    int count(const char *call) const
    {
        if (!call || !m_calls.count(call))
            return -1;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_counts.find(call);
        return it == m_counts.end() ? 0 : it->second;
    }

    void setFailStart(bool fail)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failStart = fail;
    }

    bool failStart() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failStart;
    }

    void refuse(const char *name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (name)
            m_refused.insert(name);
    }

    bool refused(const char *name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return name && m_refused.count(name) > 0;
    }

    void setObserver(Observer observer, void *user)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observer = observer;
        m_observerUser = user;
    }

    void reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_counts.clear();
        m_refused.clear();
        m_failStart = false;
        m_observer = nullptr;
        m_observerUser = nullptr;
    }

private:
    const std::set<std::string> m_calls;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_counts;
    std::set<std::string> m_refused;
    bool m_failStart = false;
    Observer m_observer = nullptr;
    void *m_observerUser = nullptr;
};
