#pragma once
// Checks of what the hardware dialogs send to a device or store in a device record, made before
// anything is written or a connection is opened.

#include <QString>

namespace DeviceInput {

// Bytes of UTF-8 a device record's user name and password fields hold (64 with the terminator).
constexpr int CredentialBytes = 63;

// A decimal port from 1 to 65535, nothing else in the text.
bool isPort(const QString &text);
// Fits a user name or password field of a device record without being cut.
bool fitsCredential(const QString &text);
// Four decimal groups of 0 to 255 separated by dots; blanks around a group (an input mask's
// filler) are allowed, an empty group is not.
bool isIPv4Address(const QString &text);
// What the user is told about a device's ports and log-in as typed: the first problem, or an
// empty text when both ports are whole numbers from 1 to 65535 and user name and password fit
// their fields. Translated in the context "DeviceInput".
QString portProblem(const QString &httpPort, const QString &rtspPort);
QString credentialProblem(const QString &user, const QString &password);

// An IPv4 address whose bits are ones from the left, then zeros only ("255.255.255.0"), with at
// least one of them set.
bool isSubnetMask(const QString &text);

} // namespace DeviceInput
