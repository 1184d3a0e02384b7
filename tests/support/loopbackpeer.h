#pragma once
// Plain-socket pieces for tests and benchmarks that play a device or a server by hand over
// loopback: a listener on a free port, whole writes and reads, and a record that reaches it.

#include "dtrecords.h"
#include "dttextfield.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

// A listening TCP socket on `address` (such as "127.0.0.4") and a free port, which goes to
// `port`; -1 when none can be had.
inline int listenOnLoopback(const char *address, int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    socklen_t length = sizeof local;
    if (fd < 0 || ::inet_pton(AF_INET, address, &local.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
        || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(local.sin_port);
    return fd;
}

// Writes all of `data`; false when the link ended first.
inline bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// Reads exactly `size` bytes; false when the link ended first.
inline bool readExact(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

// A zeroed device record with the codes, address and connect port of a peer played by hand.
inline DT_DEVICE_PARAM loopbackRecord(const char *address, int port, int vendor, int type)
{
    DT_DEVICE_PARAM record {};
    record.vendor = vendor;
    record.deviceType = type;
    DtText::set(record.address, QString::fromLatin1(address));
    record.port = port;
    return record;
}

} // namespace TestSupport
