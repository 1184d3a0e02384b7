/*
 * Turns a device record's numeric codes into display texts and a scan protocol's text back into
 * its code. The reverse lookup compares against what the forward function returns, so the two
 * cannot drift apart. Nothing is cached: translated texts follow the language in force at each
 * call.
 */
#include "devicecodes.h"

#include "dtshared.h"

#include <QCoreApplication>

QString driverName(int manufacturerCode)
{
    // Codes 0 to 12 in order; 13 and 14 follow below.
    static const char *const FixedNames[] = { "UNKNOWN", "HUWEI", "HIKON", "DAHUA", "PANASONIC",
        "JINGYANG", "CNB", "CNBDOME", "CNBONVIF", "ZHONGYU", "NFDL", "BOSCH", "BESEEN" };
    constexpr int FixedCount = int(sizeof FixedNames / sizeof FixedNames[0]);
    // The array index is the code itself, so the order of the names must not change. Code 12 takes
    // the last name, 13 passes on to the tests below, and a negative code never reaches the array.
    if (manufacturerCode >= 0 && manufacturerCode < FixedCount)
        return QString::fromLatin1(FixedNames[manufacturerCode]);
    if (manufacturerCode == DT_VENDOR_OWN)
        return QCoreApplication::translate("DeviceCodes", "Daltrex");
    if (manufacturerCode == DT_VENDOR_ONVIF)
        return QStringLiteral("ONVIF");
    return QStringLiteral("UNKNOWN");
}

QString deviceTypeName(int deviceType)
{
    switch (deviceType) {
    case DT_DEVTYPE_DVR:
        return QStringLiteral("DVR");
    case DT_DEVTYPE_NVR:
        return QStringLiteral("NVR");
    case DT_DEVTYPE_HVR:
        return QStringLiteral("HVR");
    case DT_DEVTYPE_XVR:
        return QStringLiteral("XVR");
    case DT_DEVTYPE_IPC:
        return QStringLiteral("IPC");
    case DT_DEVTYPE_FISHEYE:
        return QStringLiteral("FISHEYE");
    default:
        return QString();
    }
}

QString scanProtocolName(int protocol)
{
    if (protocol == DT_VENDOR_OWN)
        return QCoreApplication::translate("DeviceCodes", "Private");
    if (protocol == DT_VENDOR_ONVIF)
        return QCoreApplication::translate("DeviceCodes", "onvif");
    return QString();
}

int scanProtocolCode(const QString &name)
{
    // A text kept from before a language change may match neither protocol and then gives -1.
    for (int protocol : { DT_VENDOR_OWN, DT_VENDOR_ONVIF }) {
        if (name == scanProtocolName(protocol))
            return protocol;
    }
    return -1;
}
