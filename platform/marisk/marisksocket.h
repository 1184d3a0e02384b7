#pragma once
// A non-blocking socket of the layer with bounded blocking helpers: every wait ends at a
// deadline, so no call of the layer hangs on a silent peer.

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <string>

struct sockaddr_in;

class MariskSocket
{
public:
    using Clock = std::chrono::steady_clock;

    MariskSocket() = default;
    ~MariskSocket();
    MariskSocket(MariskSocket &&other) noexcept;
    MariskSocket &operator=(MariskSocket &&other) noexcept;
    MariskSocket(const MariskSocket &) = delete;
    MariskSocket &operator=(const MariskSocket &) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close();

    // TCP connection to address:port (a numeric address or a host name) before `deadline`, the
    // name look-up included. MARISK_OK, MARISK_UNREACHABLE or MARISK_TIMEOUT.
    static int connectTcp(
        const std::string &address, int port, Clock::time_point deadline, MariskSocket &socket);
    // Writes all of `data` before `deadline`.
    bool sendAll(const QByteArray &data, Clock::time_point deadline);
    // Writes `head` and then `body` before `deadline`, without joining them first.
    bool sendAll(const QByteArray &head, const QByteArray &body, Clock::time_point deadline);
    // Bytes read (> 0), 0 at the end of the stream, -1 when nothing is there yet, -2 on error.
    long readSome(char *buffer, unsigned long size);

    // UDP socket bound to `address` (IPv4, network order) and an ephemeral port.
    static bool openUdp(uint32_t address, MariskSocket &socket);
    bool sendTo(const QByteArray &datagram, const sockaddr_in &target);
    // Datagram size (>= 0) with its sender, or -1 when none is waiting.
    long receiveFrom(char *buffer, unsigned long size, sockaddr_in &sender);
    // Raises the kernel's receive buffer to hold at least `bytes` of datagrams, past the
    // system's limit where the process may; never lowers it.
    void growReceiveBuffer(int bytes);

private:
    explicit MariskSocket(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};
