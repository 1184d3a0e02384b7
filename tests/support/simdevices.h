#pragma once
// Simulated devices for tests that run the device simulator (tools/devsim).

#include "devsimconfig.h"

namespace TestSupport {

// A camera of the maker's own protocol at a loopback address.
inline DevSimDevice simulatedCamera(const char *address)
{
    DevSimDevice d;
    d.address = QString::fromLatin1(address);
    d.vendor = 13;
    d.type = 201;
    d.serial = QByteArrayLiteral("SN-") + QByteArray(address);
    d.name = QByteArrayLiteral("Device ") + QByteArray(address);
    d.user = "admin";
    d.password = "s3cret";
    d.channels = 4;
    d.version = "V2.1.0 build 220301";
    return d;
}

// A camera at 127.0.0.2 that streams the clip of `codec` ("h264", "h265") at `fps`, with two
// channels of three recorded files each.
inline DevSimDevice simulatedMediaCamera(const QString &codec, int fps)
{
    DevSimDevice d = simulatedCamera("127.0.0.2");
    d.codec = codec;
    d.fps = fps;
    d.channels = 2;
    d.recordings = 3;
    return d;
}

// The local recording server (13, 902), which authenticates who connects.
inline DevSimDevice simulatedRecordingServer(const char *address)
{
    DevSimDevice d = simulatedCamera(address);
    d.type = 902;
    d.user = "supervisor";
    d.password = "server-pass";
    return d;
}

} // namespace TestSupport
