/*
 * Wraps one socket descriptor per object, for TCP under a deadline and for plain UDP. Descriptors
 * opened here are non-blocking, so calls try first and, where they may wait, sleep in waitFor()
 * until an absolute deadline shared by all their steps. connectTcp() passes the host through
 * lookUp() and tries the resulting addresses one after another; sendAll() waits for buffer space
 * in the same way. readSome(), sendTo() and receiveFrom() do not wait, so their callers have to
 * poll for readiness themselves.
 */
#include "marisksocket.h"

#include "mariskdevice.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

int remainingMs(MariskSocket::Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - MariskSocket::Clock::now());
    // A deadline already past becomes 0, since poll() takes a negative time-out as a wait without
    // end.
    return int(std::max<long long>(0, left.count()));
}

bool waitFor(int fd, short events, MariskSocket::Clock::time_point deadline)
{
    for (;;) {
        pollfd p { fd, events, 0 };
        // The time left is worked out anew on each pass, so signals do not extend the wait. A
        // descriptor in error also counts as ready; the caller learns of that from its next call
        // on it.
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A host-name look-up that may outlive the connect that asked for it: getaddrinfo takes no
// time-out, so a name is looked up on a thread of its own, and a connect whose deadline passes
// first leaves it behind. The thread then frees the result itself; it touches nothing but this
// record and the C library, so it may end after the layer was released.
struct NameLookUp
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    int error = 0;
    addrinfo *found = nullptr;
};

// Fills `found` for address:port before `deadline`. MARISK_OK, MARISK_UNREACHABLE (no such
// address) or MARISK_TIMEOUT.
int lookUp(const std::string &address, const std::string &service,
    MariskSocket::Clock::time_point deadline, addrinfo *&found)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    // A numeric address needs no look-up and is answered at once.
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) == 0)
        return found ? MARISK_OK : MARISK_UNREACHABLE;
    found = nullptr;

    hints.ai_flags = AI_NUMERICSERV;
    const auto pending = std::make_shared<NameLookUp>();
    try {
        // Everything is captured by value, because lookUp() may have returned by the time the name
        // resolves. getaddrinfo() runs without the lock, so that the waiter can time out
        // meanwhile.
        std::thread([pending, address, service, hints] {
            addrinfo *result = nullptr;
            const int error = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &result);
            std::lock_guard<std::mutex> lock(pending->mutex);
            if (pending->abandoned) {
                if (error == 0)
                    ::freeaddrinfo(result);
            } else {
                pending->error = error;
                pending->found = error == 0 ? result : nullptr;
            }
            pending->done = true;
            pending->finished.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        return MARISK_UNREACHABLE; // no thread to look the name up on
    }
    std::unique_lock<std::mutex> lock(pending->mutex);
    // The predicate is checked under the lock even at the deadline: either the result is already
    // there and is taken, or abandoned is set before the thread can store one. So exactly one side
    // ends up with the list to free.
    if (!pending->finished.wait_until(lock, deadline, [&] { return pending->done; })) {
        pending->abandoned = true;
        return MARISK_TIMEOUT;
    }
    found = pending->found;
    return pending->error == 0 && found ? MARISK_OK : MARISK_UNREACHABLE;
}

} // namespace

MariskSocket::~MariskSocket()
{
    close();
}

MariskSocket::MariskSocket(MariskSocket &&other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

MariskSocket &MariskSocket::operator=(MariskSocket &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void MariskSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int MariskSocket::connectTcp(
    const std::string &address, int port, Clock::time_point deadline, MariskSocket &socket)
{
    if (address.empty() || port <= 0 || port > 65535)
        return MARISK_UNREACHABLE;
    addrinfo *found = nullptr;
    int result = lookUp(address, std::to_string(port), deadline, found);
    if (result != MARISK_OK)
        return result;

    result = MARISK_UNREACHABLE;
    // A refused address leads on to the next one, but a time-out ends the loop because the
    // deadline is common to all. First refused and second accepted gives MARISK_OK; all refused
    // gives MARISK_UNREACHABLE.
    for (addrinfo *candidate = found; candidate; candidate = candidate->ai_next) {
        MariskSocket attempt(::socket(candidate->ai_family,
            candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, candidate->ai_protocol));
        if (!attempt.valid())
            continue;
        if (::connect(attempt.m_fd, candidate->ai_addr, candidate->ai_addrlen) != 0) {
            if (errno != EINPROGRESS)
                continue;
            if (!waitFor(attempt.m_fd, POLLOUT, deadline)) {
                result = MARISK_TIMEOUT;
                break;
            }
            int error = 0;
            socklen_t length = sizeof error;
            // POLLOUT also fires when the connection attempt failed; SO_ERROR tells the two apart.
            if (::getsockopt(attempt.m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error)
                continue;
        }
        // Requests and answers are small and answered one by one: no coalescing delay.
        const int on = 1;
        ::setsockopt(attempt.m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        socket = std::move(attempt);
        result = MARISK_OK;
        break;
    }
    ::freeaddrinfo(found);
    return result;
}

bool MariskSocket::sendAll(const QByteArray &data, Clock::time_point deadline)
{
    return sendAll(data, QByteArray(), deadline);
}

bool MariskSocket::sendAll(
    const QByteArray &head, const QByteArray &body, Clock::time_point deadline)
{
    iovec parts[2] = { { const_cast<char *>(head.constData()), size_t(head.size()) },
        { const_cast<char *>(body.constData()), size_t(body.size()) } };
    iovec *next = parts;
    int left = 2;
    for (;;) {
        // Empty parts are stepped over, and with both empty the call succeeds without sending: a
        // zero-byte sendmsg() would return 0 and end as a failure below.
        while (left > 0 && next->iov_len == 0) {
            ++next;
            --left;
        }
        if (left == 0)
            return true;
        msghdr message {};
        message.msg_iov = next;
        message.msg_iovlen = size_t(left);
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE.
        ssize_t sent = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (sent > 0) {
            // Step past what went out: whole parts, and into a part that went out in part.
            while (sent > 0) {
                // With a 12-byte head, a 100-byte body and 50 bytes sent, the first pass takes 12
                // and moves on to the body; the second takes 38 and leaves 62 for the next
                // sendmsg().
                const size_t taken = std::min(size_t(sent), next->iov_len);
                next->iov_base = static_cast<char *>(next->iov_base) + taken;
                next->iov_len -= taken;
                sent -= ssize_t(taken);
                if (next->iov_len == 0) {
                    ++next;
                    --left;
                }
            }
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The deadline counts only while the send buffer is full. A false return may leave
            // part of the data sent, so the stream can no longer carry a well-formed frame.
            if (!waitFor(m_fd, POLLOUT, deadline))
                return false;
            continue;
        }
        return false;
    }
}

// A positive result is a byte count, 0 the peer's end of the stream, -1 nothing to read yet and -2
// a receive error.
long MariskSocket::readSome(char *buffer, unsigned long size)
{
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, size, 0);
        if (got >= 0)
            return long(got);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return -1;
        return -2;
    }
}

// The address is expected in network byte order, and port 0 lets the kernel pick a free one. The
// caller's socket is replaced only on success.
bool MariskSocket::openUdp(uint32_t address, MariskSocket &socket)
{
    MariskSocket udp(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!udp.valid())
        return false;
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = address;
    local.sin_port = 0;
    if (::bind(udp.m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0)
        return false;
    socket = std::move(udp);
    return true;
}

bool MariskSocket::sendTo(const QByteArray &datagram, const sockaddr_in &target)
{
    const ssize_t sent = ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr *>(&target), sizeof target);
    return sent == datagram.size();
}

void MariskSocket::growReceiveBuffer(int bytes)
{
    int current = 0;
    socklen_t length = sizeof current;
    // The kernel reports twice what was asked (its bookkeeping included) and counts that way.
    if (::getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &current, &length) == 0 && current / 2 >= bytes)
        return;
    // SO_RCVBUFFORCE may exceed the system limit but needs a privilege; without it SO_RCVBUF is
    // capped at that limit, so the buffer can stay smaller than asked.
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

long MariskSocket::receiveFrom(char *buffer, unsigned long size, sockaddr_in &sender)
{
    for (;;) {
        socklen_t length = sizeof sender;
        // MSG_TRUNC makes the result the datagram's full length even when the buffer is shorter,
        // so a caller's size check catches oversized ones.
        const ssize_t got = ::recvfrom(
            m_fd, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr *>(&sender), &length);
        if (got >= 0)
            return long(got);
        if (errno == EINTR)
            continue;
        return -1;
    }
}
