#pragma once
// Building and reading the manual way's entry records (Manual_Device_Info): every fixed-width
// field through the project's text-field helpers, so that a long text is cut at a character
// boundary and always ends in a NUL.

#include "manual_device_info.h"

#include <QString>

namespace ManualEntry {

// What a typed user name or password may hold: 21 characters of up to 3 bytes fit 63 bytes.
constexpr int TypedCredentialLength = 21;
// The longest host name a row takes (a DNS name's limit; the record would hold 1,023 bytes).
constexpr int AddressLength = 253;
// The longest P2P serial number.
constexpr int SerialLength = 13;

// A zeroed record with these fields; model and protocol code 0.
Manual_Device_Info make(const QString &address, int port, const QString &user,
    const QString &password, int driver, int channels);

QString address(const Manual_Device_Info &entry);
QString user(const Manual_Device_Info &entry);
QString password(const Manual_Device_Info &entry);

} // namespace ManualEntry
