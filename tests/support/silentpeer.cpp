/*
 * Accepts connections and never reads from or writes to them, so a client gets its connection and
 * then waits for an answer that does not come. One thread owns the links and polls them together
 * with the listener and an eventfd that stop() writes to. It publishes two counts under the mutex,
 * which the test reads directly or waits for through the condition variable. stop() ends and joins
 * the thread, while the listening socket stays open until the destructor.
 */
#include "silentpeer.h"

#include "loopbackpeer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace TestSupport {

struct SilentPeer::State
{
    int listener = -1;
    int port = 0;
    int wake = -1; // eventfd: stop() was called

    mutable std::mutex mutex;
    std::condition_variable changed;
    int accepted = 0;
    int open = 0;
    bool stopping = false;
    std::thread thread;

    void run();
};

void SilentPeer::State::run()
{
    std::vector<int> links;
    for (;;) {
        // The listener, the wake-up, and each link only to see it closed by the client.
        std::vector<pollfd> watched { { listener, POLLIN, 0 }, { wake, POLLIN, 0 } };
        // POLLIN is left out on purpose: data that is never read would make poll() return at once
        // on every round.
        for (const int fd : links)
            watched.push_back({ fd, POLLRDHUP, 0 });
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // The eventfd is never read, since a single wake-up ends the loop for good.
        if (watched[1].revents != 0)
            break;
        std::vector<int> kept;
        // Entries 0 and 1 are the listener and the wake-up, so the links start at 2.
        for (size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents & (POLLRDHUP | POLLHUP | POLLERR))
                ::close(watched[i].fd);
            else
                kept.push_back(watched[i].fd);
        }
        links.swap(kept);
        int added = 0;
        if (watched[0].revents & POLLIN) {
            // Takes one connection per round; if more are pending, the listener stays readable and
            // the next poll() returns at once.
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                links.push_back(fd);
                added = 1;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            // When one link closes and another arrives in the same round, accepted grows by one
            // and open stays the same.
            accepted += added;
            open = int(links.size());
        }
        changed.notify_all();
    }
    for (const int fd : links)
        ::close(fd);
    // No notification is needed, as waitForAccepted() looks only at accepted.
    std::lock_guard<std::mutex> lock(mutex);
    open = 0;
}

SilentPeer::SilentPeer(const char *address)
    : m_state(std::make_unique<State>())
{
    m_state->listener = listenOnLoopback(address, m_state->port);
    m_state->wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_state->listener >= 0 && m_state->wake >= 0)
        m_state->thread = std::thread([state = m_state.get()] { state->run(); });
}

SilentPeer::~SilentPeer()
{
    stop();
    if (m_state->listener >= 0)
        ::close(m_state->listener);
    if (m_state->wake >= 0)
        ::close(m_state->wake);
}

bool SilentPeer::isListening() const
{
    return m_state->listener >= 0 && m_state->wake >= 0;
}

int SilentPeer::port() const
{
    return m_state->port;
}

DT_DEVICE_PARAM SilentPeer::record(int vendor, int deviceType) const
{
    sockaddr_in local {};
    socklen_t length = sizeof local;
    char address[INET_ADDRSTRLEN] = "127.0.0.1";
    if (::getsockname(m_state->listener, reinterpret_cast<sockaddr *>(&local), &length) == 0)
        ::inet_ntop(AF_INET, &local.sin_addr, address, sizeof address);
    return loopbackRecord(address, m_state->port, vendor, deviceType);
}

int SilentPeer::acceptedCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->accepted;
}

int SilentPeer::openCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->open;
}

bool SilentPeer::waitForAccepted(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_state->accepted >= count; });
}

void SilentPeer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // The destructor calls stop() again after a test has done so; the second call returns
        // here.
        if (m_state->stopping)
            return;
        m_state->stopping = true;
    }
    if (m_state->wake >= 0) {
        const eventfd_t one = 1;
        (void)::eventfd_write(m_state->wake, one);
    }
    // The mutex is free again by now: the thread takes it before it returns, so joining under the
    // lock would deadlock.
    if (m_state->thread.joinable())
        m_state->thread.join();
}

} // namespace TestSupport
