#include "mariskwakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

MariskWakeup::MariskWakeup()
    : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

MariskWakeup::~MariskWakeup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void MariskWakeup::signal()
{
    const uint64_t one = 1;
    // A full counter already wakes the reader; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void MariskWakeup::drain()
{
    uint64_t value = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_fd, &value, sizeof value);
}
