#include "deviceinput.h"

#include <QCoreApplication>
#include <QStringList>

namespace DeviceInput {

namespace {

// The address as a 32-bit number; false when it is not four groups of 0 to 255.
bool parseIPv4(const QString &text, quint32 *value)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return false;
    quint32 address = 0;
    for (const QString &group : groups) {
        const QString digits = group.trimmed();
        if (digits.isEmpty() || digits.size() > 3)
            return false;
        for (const QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        const uint part = digits.toUInt();
        if (part > 255)
            return false;
        address = (address << 8) | part;
    }
    *value = address;
    return true;
}

} // namespace

bool isPort(const QString &text)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

bool fitsCredential(const QString &text)
{
    return text.toUtf8().size() <= CredentialBytes;
}

QString portProblem(const QString &httpPort, const QString &rtspPort)
{
    if (!isPort(httpPort))
        return QCoreApplication::translate(
            "DeviceInput", "The HTTP port must be a number from 1 to 65535.");
    if (!isPort(rtspPort))
        return QCoreApplication::translate(
            "DeviceInput", "The RTSP port must be a number from 1 to 65535.");
    return QString();
}

QString credentialProblem(const QString &user, const QString &password)
{
    if (!fitsCredential(user))
        return QCoreApplication::translate(
            "DeviceInput", "The user name is too long (at most 63 bytes).");
    if (!fitsCredential(password))
        return QCoreApplication::translate(
            "DeviceInput", "The password is too long (at most 63 bytes).");
    return QString();
}

bool isIPv4Address(const QString &text)
{
    quint32 address = 0;
    return parseIPv4(text, &address);
}

bool isSubnetMask(const QString &text)
{
    quint32 mask = 0;
    if (!parseIPv4(text, &mask))
        return false;
    // At least one network bit, and ones from the left only: the host bits (the inverted mask)
    // plus one is a power of two, or zero for a mask of all ones.
    const quint32 hostBits = ~mask;
    return mask != 0 && (hostBits & (hostBits + 1)) == 0;
}

} // namespace DeviceInput
