#pragma once
// The connections and searches of the network-access layer, known by the device word of the
// context that opened them, and the wait times of each access module. One instance exists from
// InitializeMarisk to ReleaseMarisk; calls reach it through a Use, which keeps it alive and lets
// the release wait until no call is inside.

#include "marisklink.h"
#include "marisksearch.h"
#include "torvane.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// Whether an access module id is registered and served.
bool mariskAccessModuleServed(int moduleId);

class MariskNetwork
{
public:
    // One call into the layer; empty when the layer is not started.
    class Use
    {
    public:
        Use();
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
        explicit operator bool() const { return bool(m_network); }
        MariskNetwork *operator->() const { return m_network.get(); }
        MariskNetwork &operator*() const { return *m_network; }

    private:
        std::shared_ptr<MariskNetwork> m_network;
    };

    static void start();
    // Closes every connection (also those whose context was freed without a disconnect), stops
    // every search and joins every thread whose callbacks end within the release's bound. Later
    // calls find no layer.
    static void stop();

    int connect(const DEVICE_CONTEXT *context);
    int disconnect(const DEVICE_CONTEXT *context);
    std::shared_ptr<MariskLink> link(const DEVICE_CONTEXT *context);
    int setWaitTime(const DEVICE_CONTEXT *context, int connectMs, int answerMs, int searchMs);
    int startSearch(
        const DEVICE_CONTEXT *context, int flag, MariskSearchCallback callback, void *user);
    int stopSearch(const DEVICE_CONTEXT *context);
    int openCount();

    // The context's last device record, or null when it has none.
    static const DT_DEVICE_PARAM *lastRecord(const DEVICE_CONTEXT *context);

private:
    MariskNetwork();
    void shutdown();
    MariskWaitTimes waitTimesLocked(int moduleId) const;
    void reapLocked();
    static std::shared_ptr<MariskNetwork> acquire();
    void leave();

    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_calls = 0; // calls inside the layer
    bool m_stopping = false;
    MariskWaitTimes m_defaults;
    std::map<int, MariskWaitTimes> m_waitTimes;
    std::map<uintptr_t, std::shared_ptr<MariskLink>> m_links;
    std::set<uintptr_t> m_connecting;
    std::map<uintptr_t, std::shared_ptr<MariskSearch>> m_searches;
    // Closed on a callback thread: joined once their threads have left.
    std::vector<std::shared_ptr<MariskLink>> m_closedLinks;
    std::vector<std::shared_ptr<MariskSearch>> m_stoppedSearches;
};
