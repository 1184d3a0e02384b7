#include "freeport.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace TestSupport {

namespace {

// The first port the kernel hands to outgoing connections (32768 when it cannot be read).
int ephemeralFloor()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
        bool ok = false;
        const int floor = bounds.value(0).toInt(&ok);
        if (ok && floor > 1024)
            return floor;
    }
    return 32768;
}

} // namespace

quint16 portForAServer()
{
    const int top = ephemeralFloor();
    const int bottom = qMax(1025, top - 12000);
    for (int attempt = 0; attempt < 500; ++attempt) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(bottom, top));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    // Everything below the range is taken: fall back to what the kernel offers.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace TestSupport
