#pragma once
// Where the default credentials may go without the user asking: a found device's address must lie
// inside one of the ranges the user typed for the scan or, when none was typed, inside the subnet
// of one of this machine's network interfaces (loopback included). A search answer can claim any
// address, so the configured pairs are never sent on the strength of an answer alone.

#include <QList>
#include <QPair>
#include <QString>

class CCredentialScope
{
public:
    // Inclusive IPv4 ranges as host-order numbers; the ends may come in either order. An empty
    // list means the local subnets.
    void setRanges(const QList<QPair<quint32, quint32>> &ranges);
    const QList<QPair<quint32, quint32>> &ranges() const { return m_ranges; }

    bool allows(const QString &address) const;

    // The dotted IPv4 address as a host-order number; 0 for a text that is no IPv4 address.
    static quint32 ipv4Number(const QString &address);

private:
    QList<QPair<quint32, quint32>> m_ranges;
};
