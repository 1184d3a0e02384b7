#pragma once
// Test instrumentation shared by the platform stand-ins: a counter per call, an observer that
// sees every call after it ran, a switch that makes the start fail, and the module table with
// names that a test refuses.
// Safe from any thread; the observer runs outside the lock, so it may call the stand-in again.

#include <cstddef>
#include <cstring>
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

    // The stand-in's own entry for a module name: the table's entry (a name is compared byte by
    // byte), or null when the table lacks the name, the name is null or a test refuses it.
    template<size_t N>
    const char *accepted(const char *const (&table)[N], const char *name) const
    {
        if (!name)
            return nullptr;
        for (const char *entry : table) {
            if (std::strcmp(entry, name) == 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                return m_refused.count(name) ? nullptr : entry;
            }
        }
        return nullptr;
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
