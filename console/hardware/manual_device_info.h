#pragma once
// One device typed in on the manual way of the add-hardware wizard, by address and port or by P2P
// serial number. It travels by value from an entry row to a check row, into the connection check
// and on to the completion page; it is never stored.
//
// Whoever builds one zeroes it first (`Manual_Device_Info info{};`) and fills the text fields
// through DtText. Texts are NUL-terminated UTF-8. A port of 0 marks a P2P entry, whose address
// field then holds the P2P serial number; an address entry always carries a port of 1-65535.
// The model and protocol codes stay 0 until a check has logged in with them.

struct Manual_Device_Info
{
    char address[1024]; // host name or IPv4 address; the P2P serial number when port is 0
    int port; // 1-65535 for an address entry, 0 for a P2P entry
    char user[64];
    char password[64]; // needed in the clear to log in; never logged
    int driverIndex; // index in the row's driver list; 0 is "Auto-detect"
    int channelCount;
    int model; // device type code that logged in during the check, 0 before
    int protocol; // manufacturer/protocol code that logged in during the check, 0 before
};
