/*
 * Plays the device end of a link with one background thread that accepts a client, serves it until
 * the link ends and then accepts the next. send(), flood(), dropLink() and stop() change fields of
 * State under its mutex and then write to an eventfd, which wakes the thread from poll(); the
 * thread reports back through the condition variable on which the waiting calls sleep. Outgoing
 * bytes gather in one buffer in serve(). A new link discards what was queued before it, so a test
 * waits for the log-in before it calls send() or flood().
 */
#include "roguepeer.h"

#include "loopbackpeer.h"
#include "mariskprotocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace MariskProtocol;

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

// Flood frames are written in batches of about this size, so that a flood of small frames does
// not cost one system call per frame.
constexpr qsizetype FloodBatchBytes = 64 * 1024;

} // namespace

// The constructor sets the descriptors and the port before the thread starts, and the destructor
// closes the descriptors after joining it, so these fields are read without the lock.
struct RoguePeer::State
{
    // Everything below m_mutex is shared with the peer's thread; the sockets are the thread's.
    int listener = -1;
    int port = 0;
    int wake = -1; // eventfd: the test changed something the thread must see

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool dropRequested = false;
    bool loggedIn = false;
    bool linkOpen = false;
    QByteArray queued; // frames handed over by send(), not yet taken by the thread
    QByteArray floodFrame;
    Clock::time_point floodEnd;
    bool flooding = false;
    // Adds up over all floods and links; a new flood does not reset it.
    long long floodedFrames = 0;
    // Requests seen for each operation code, added up over all links.
    std::map<int, int> requests;

    std::thread thread;

    // Call it after the change is stored under the mutex. Several calls may end in a single
    // wake-up, which is enough because the thread looks at the shared fields again on every round.
    void signal()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }
    // One read sets the counter back to zero; without it poll() would keep returning at once. The
    // descriptor is non-blocking, so reading a zero counter cannot stall the thread.
    void drainWake()
    {
        uint64_t value = 0;
        [[maybe_unused]] const ssize_t got = ::read(wake, &value, sizeof value);
    }

    void run();
    void serve(int fd);
    // Answers a request; false after BYE.
    bool handle(const Frame &frame, QByteArray &out);
    // The caller must hold the mutex. Every waiter is woken, not only waitForFloodEnd(), and each
    // tests its own condition again.
    void endFlood()
    {
        flooding = false;
        changed.notify_all();
    }
};

void RoguePeer::State::run()
{
    for (;;) {
        // Looked at before waiting too: a stop that came while a link was served had its wake-up
        // taken by serve(), and would otherwise leave this poll waiting for good.
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping)
                return;
        }
        pollfd fds[2] = { { listener, POLLIN, 0 }, { wake, POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            drainWake();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping)
                return;
        }
        if (!fds[0].revents)
            continue;
        // The link is non-blocking, so a client that reads nothing cannot hold the thread in
        // send().
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        {
            // A drop requested or frames queued while no link was open must not carry over to this
            // one.
            std::lock_guard<std::mutex> lock(mutex);
            linkOpen = true;
            loggedIn = false;
            dropRequested = false;
            queued.clear();
            changed.notify_all();
        }
        serve(fd);
        ::close(fd);
        // The socket is already closed when linkOpen turns false. endFlood() comes last because
        // its notification also wakes waitForLinkEnd().
        std::lock_guard<std::mutex> lock(mutex);
        linkOpen = false;
        loggedIn = false;
        queued.clear();
        endFlood();
    }
}

// Takes the mutex itself, so serve() must not hold it when calling. Every request is counted, BYE
// included.
bool RoguePeer::State::handle(const Frame &frame, QByteArray &out)
{
    std::lock_guard<std::mutex> lock(mutex);
    ++requests[frame.op];
    changed.notify_all();
    if (frame.op == OpBye)
        return false;
    if (frame.op == OpLogin)
        loggedIn = true;
    // A credit is counted but not answered; the answer to any other request carries that request's
    // sequence number.
    if (frame.op != OpCredit)
        out.append(encodeFrame(OpAnswer, frame.seq, Writer().i32(ResultOk).data()));
    return true;
}

void RoguePeer::State::serve(int fd)
{
    FrameReader frames;
    QByteArray out; // bytes to write, from the front
    qsizetype written = 0;
    char buffer[64 * 1024];
    bool reading = true;
    for (;;) {
        int timeoutMs = -1;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping || dropRequested)
                return;
            // Answers first, then what the test handed over, then the flood.
            if (written > 0 && written * 2 >= out.size()) {
                // Sent bytes are cut off only once they make up half of the buffer: with 40 of 64
                // KiB sent, the remaining 24 KiB move to the front, while 20 of 64 KiB sent
                // changes nothing. This keeps the copying small against the bytes sent.
                out.remove(0, written);
                written = 0;
            }
            if (!queued.isEmpty()) {
                out.append(queued);
                queued.clear();
            }
            if (flooding) {
                const Clock::time_point now = Clock::now();
                if (now >= floodEnd || !reading) {
                    endFlood();
                } else {
                    // Tops up the unsent bytes to the batch size: with nothing unsent and a
                    // 100-byte frame, 656 frames (65,600 bytes) go in. An empty frame would never
                    // end this loop, which is why flood() does not start one.
                    while (out.size() - written < FloodBatchBytes) {
                        out.append(floodFrame);
                        ++floodedFrames;
                    }
                    // The cast rounds down and the one is added back: 2.4 ms left gives a wait of
                    // 3 ms, so poll() wakes just after the flood's end instead of spinning on zero
                    // waits before it.
                    timeoutMs
                        = int(std::chrono::duration_cast<std::chrono::milliseconds>(floodEnd - now)
                                  .count())
                        + 1;
                }
            }
        }
        if (!reading && written == out.size())
            return; // after BYE: everything before it is answered
        // POLLOUT is asked for only when bytes are waiting; an idle socket is normally writable,
        // and poll() would return at once each time.
        pollfd fds[2]
            = { { fd, short((reading ? POLLIN : 0) | (written < out.size() ? POLLOUT : 0)), 0 },
                  { wake, POLLIN, 0 } };
        if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            drainWake();
        if (fds[0].revents & POLLIN) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return;
            if (got > 0)
                frames.append(buffer, got);
            Frame frame;
            bool broken = false;
            // One recv() may bring several frames. BYE ends the loop, so requests behind it are
            // neither counted nor answered.
            while (reading && frames.next(frame, broken))
                reading = handle(frame, out);
            if (broken)
                return;
            if (!reading) {
                // A device sends nothing more of its own after BYE.
                std::lock_guard<std::mutex> lock(mutex);
                endFlood();
            }
        }
        // Input that is still readable is read first, and recv() then reports the end. After BYE,
        // POLLIN is no longer asked for, so a hang-up is noticed here.
        if ((fds[0].revents & (POLLERR | POLLHUP)) && !(fds[0].revents & POLLIN))
            return;
        if (written < out.size() && (fds[0].revents & POLLOUT)) {
            const ssize_t sent
                = ::send(fd, out.constData() + written, size_t(out.size() - written), MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EINTR)
                return;
            if (sent > 0)
                written += sent;
        }
    }
}

RoguePeer::RoguePeer(const char *address)
    : m_state(std::make_unique<State>())
{
    m_state->listener = listenOnLoopback(address, m_state->port);
    m_state->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The thread runs only when both descriptors exist, and isListening() relies on that.
    if (m_state->listener >= 0 && m_state->wake >= 0)
        m_state->thread = std::thread([state = m_state.get()] { state->run(); });
}

RoguePeer::~RoguePeer()
{
    stop();
    // Join before closing: the thread polls both descriptors until it returns.
    if (m_state->thread.joinable())
        m_state->thread.join();
    if (m_state->listener >= 0)
        ::close(m_state->listener);
    if (m_state->wake >= 0)
        ::close(m_state->wake);
}

bool RoguePeer::isListening() const
{
    return m_state->thread.joinable();
}

DT_DEVICE_PARAM RoguePeer::record(int vendor, int deviceType) const
{
    // The address is asked of the socket because the constructor does not keep it; this default
    // stands if that fails.
    char address[INET_ADDRSTRLEN] = "127.0.0.1";
    sockaddr_in local {};
    socklen_t length = sizeof local;
    if (::getsockname(m_state->listener, reinterpret_cast<sockaddr *>(&local), &length) == 0)
        ::inet_ntop(AF_INET, &local.sin_addr, address, sizeof address);
    return loopbackRecord(address, m_state->port, vendor, deviceType);
}

bool RoguePeer::waitForLogin(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
        [this] { return m_state->linkOpen && m_state->loggedIn; });
}

bool RoguePeer::waitForRequests(int op, int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_state->requests[op] >= count; });
}

int RoguePeer::requestCount(int op) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto found = m_state->requests.find(op);
    return found == m_state->requests.end() ? 0 : found->second;
}

void RoguePeer::send(const QByteArray &frames)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->queued.append(frames);
    }
    m_state->signal();
}

void RoguePeer::flood(const QByteArray &frame, int durationMs)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->floodFrame = frame;
        m_state->floodEnd = Clock::now() + std::chrono::milliseconds(durationMs);
        // Without an open link no flood starts, and waitForFloodEnd() then returns true at once.
        m_state->flooding = !frame.isEmpty() && m_state->linkOpen;
    }
    m_state->signal();
}

bool RoguePeer::waitForFloodEnd(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_state->flooding; });
}

long long RoguePeer::floodedFrames() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->floodedFrames;
}

void RoguePeer::dropLink()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->dropRequested = true;
        m_state->endFlood();
    }
    m_state->signal();
}

bool RoguePeer::waitForLinkEnd(int timeoutMs)
{
    // Also true before the first link, so wait for the log-in first when a particular link's end
    // matters.
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_state->linkOpen; });
}

void RoguePeer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
        m_state->endFlood();
    }
    // Only wakes the thread; the join is left to the destructor.
    if (m_state->wake >= 0)
        m_state->signal();
}

QByteArray RoguePeer::alarmFrame(int a, int b, int c)
{
    return encodeFrame(OpAlarm, 0, Writer().i32(a).i32(b).i32(c).data());
}

QByteArray RoguePeer::eventFrame(int a, int b, const QByteArray &body)
{
    return eventFrame(a, b, qint32(body.size()), body);
}

QByteArray RoguePeer::eventFrame(int a, int b, qint32 declaredSize, const QByteArray &body)
{
    // Only the size field follows declaredSize: a 10-byte body declared as 1000 still goes out as
    // 10 bytes.
    return encodeFrame(OpEvent, 0, Writer().i32(a).i32(b).i32(declaredSize).raw(body).data());
}

} // namespace TestSupport
