#pragma once
// One LAN search: probes every target address once (PROTOCOL.md), reports each source address
// that answers within the window once, on the search's own thread, then the end of the search,
// once, also when the search is stopped early.
//
// Answers must not be lost while that thread is held up (a slow callback, a loaded machine): the
// socket's receive buffer is sized for an answer from every target, and the search thread sends
// the probes itself, a batch at a time, reading what has come back in between.

#include "mariskdevice.h"
#include "marisksocket.h"
#include "mariskthread.h"
#include "mariskwakeup.h"

#include <QByteArray>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <utility>
#include <vector>

class MariskSearch : public std::enable_shared_from_this<MariskSearch>
{
public:
    // MARISK_OK once the search runs (its thread sends the probes), or MARISK_ERROR (no target,
    // no socket).
    static int start(int vendor, int windowMs, MariskSearchCallback callback, void *user,
        std::shared_ptr<MariskSearch> &search);
    ~MariskSearch();
    MariskSearch(const MariskSearch &) = delete;
    MariskSearch &operator=(const MariskSearch &) = delete;

    // Ends the search. True when its thread is joined, the end delivered and no callback left;
    // false on a callback thread of the layer (the end follows right after the running callback).
    bool stop();
    bool threadLeft() const;
    void join();

    // The target list and port of MARISK_SEARCH_TARGETS and MARISK_SEARCH_PORT.
    static std::vector<sockaddr_in> targets();

private:
    MariskSearch(MariskSearchCallback callback, void *user);
    void run(int windowMs, const std::vector<sockaddr_in> &targets, const QByteArray &probe);
    // Reports every waiting answer from a source address not reported yet in this search.
    void readAnswers(std::set<uint32_t> &answered, int &found);
    bool stopRequested() const;
    void deliver(int value, int type, void *record);

    const MariskSearchCallback m_callback;
    void *const m_user;
    quint32 m_id = 0;
    MariskSocket m_socket; // search thread only once it runs
    MariskWakeup m_wakeup;

    mutable std::mutex m_mutex;
    std::condition_variable m_leftSignal;
    bool m_stopRequested = false;
    bool m_left = false;
    MariskThread m_thread;
};
