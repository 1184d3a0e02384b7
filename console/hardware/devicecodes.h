#pragma once
// Display texts of a device record's codes, the same on the hardware summary page, in the
// hardware properties dialog and in the add-hardware wizard's scan table.
//
// driverName: the manufacturer (protocol) code, the number that also selects an access module;
// "UNKNOWN" for a code it does not know. Only the maker's own protocol (13) is translated, in the
// context "DeviceCodes"; the other names are fixed.
// deviceTypeName: the device type; empty for a type it does not name (the P2P devices 108 and
// 110, the local device 50, the recording server 902).

#include <QString>

QString driverName(int manufacturerCode);
QString deviceTypeName(int deviceType);

// The LAN search protocols as the manufacturer page lists them and the scan page reads them back:
// "Private" for the maker's own protocol (13), "onvif" for ONVIF (14), both in the context
// "DeviceCodes", so the two pages agree in every language. Empty for any other code.
QString scanProtocolName(int protocol);
// The protocol code of a text scanProtocolName gives in the current language; -1 for another text.
int scanProtocolCode(const QString &name);
