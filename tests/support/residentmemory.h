#pragma once
// The resident memory of the test process, for tests that bound what a flood may cost.

#include <QFile>
#include <QtGlobal>

namespace TestSupport {

// AddressSanitizer keeps freed memory in quarantine (256 MiB by default) before it reuses it, so
// under it the resident memory of a process that frees as much as it allocates still grows:
// a bound on growth can only be checked without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentGrowthIsMeasurable = false;
#else
constexpr bool residentGrowthIsMeasurable = true;
#endif

// VmRSS of /proc/self/status in KiB; -1 when it cannot be read.
inline qint64 residentMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const qint64 kib = line.mid(6).simplified().split(' ').value(0).toLongLong(&ok);
            return ok ? kib : -1;
        }
    }
    return -1;
}

} // namespace TestSupport
