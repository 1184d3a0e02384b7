#pragma once
// Where the default credentials may go without the user asking: a found device's address must lie
// inside one of the ranges the user typed for the scan or, when none was typed, inside the subnet
// of one of this machine's network interfaces (loopback included). A search answer can claim any
// address, so the configured pairs are never sent on the strength of an answer alone.

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class CCredentialScope
{
public:
    // An IPv4 subnet of one of this machine's interfaces that is up: address and prefix length.
    using Subnet = QPair<QHostAddress, int>;

    // Inclusive IPv4 ranges as host-order numbers; the ends may come in either order. An empty
    // list means the local subnets.
    void setRanges(const QList<QPair<quint32, quint32>> &ranges);
    const QList<QPair<quint32, quint32>> &ranges() const { return m_ranges; }

    // The local subnets to use, read once for a whole scan (reading the interfaces costs far more
    // than a row). Without them, allows() reads the interfaces itself at every call.
    void setLocalSubnets(const QList<Subnet> &subnets) { m_localSubnets = subnets; }
    static QList<Subnet> readLocalSubnets();

    bool allows(const QString &address) const;

    // The dotted IPv4 address as a host-order number; 0 for a text that is no IPv4 address.
    static quint32 ipv4Number(const QString &address);

private:
    QList<QPair<quint32, quint32>> m_ranges;
    std::optional<QList<Subnet>> m_localSubnets;
};
