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
