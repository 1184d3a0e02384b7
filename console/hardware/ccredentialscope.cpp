#include "ccredentialscope.h"

#include <QNetworkInterface>

#include <algorithm>

void CCredentialScope::setRanges(const QList<QPair<quint32, quint32>> &ranges)
{
    m_ranges.clear();
    for (const auto &range : ranges)
        m_ranges.append(
            { std::min(range.first, range.second), std::max(range.first, range.second) });
}

quint32 CCredentialScope::ipv4Number(const QString &address)
{
    bool ok = false;
    const QHostAddress host(address);
    const quint32 number = host.toIPv4Address(&ok);
    return ok ? number : 0;
}

QList<CCredentialScope::Subnet> CCredentialScope::readLocalSubnets()
{
    QList<Subnet> subnets;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!(interface.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.prefixLength() < 0)
                continue;
            subnets.append({ entry.ip(), entry.prefixLength() });
        }
    }
    return subnets;
}

bool CCredentialScope::allows(const QString &address) const
{
    const QHostAddress host(address);
    bool ok = false;
    const quint32 number = host.toIPv4Address(&ok);
    if (!ok)
        return false;
    if (!m_ranges.isEmpty()) {
        return std::any_of(
            m_ranges.cbegin(), m_ranges.cend(), [number](const QPair<quint32, quint32> &r) {
                return number >= r.first && number <= r.second;
            });
    }
    const QList<Subnet> subnets = m_localSubnets ? *m_localSubnets : readLocalSubnets();
    return std::any_of(subnets.cbegin(), subnets.cend(),
        [&host](const Subnet &subnet) { return host.isInSubnet(subnet.first, subnet.second); });
}
