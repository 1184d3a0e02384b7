#pragma once
// Description of the simulated devices, in code or as a JSON file:
//
// {
//   "searchPort": 0,                  UDP port of the LAN search on every device address;
//                                     0 = a free port, the same on all of them
//   "relayAddress": "127.0.0.1",      the P2P relay: when a device is a P2P device (13/108 or
//   "relayPort": 0,                   13/110), the simulator also listens here (loopback only;
//                                     port 0 = a free port) and hands each relay link to the P2P
//                                     device whose serial its greeting names; a greeting naming
//                                     no such serial is refused (-2) and the link closed
//   "devices": [ {
//     "address": "127.0.0.2",         loopback only; one address per device for the search
//     "port": 0,                      TCP port of the device protocol; 0 = a free port
//     "vendor": 13, "type": 201,      manufacturer code and device type (13/902: recording server);
//                                     a log-in on a link whose greeting named other codes is
//                                     refused (-2) at once, whatever the credentials
//     "alsoVendor": 14,               a second protocol the device speaks (0 = none): a probe of
//                                     this code is answered with it in the reply's record; a probe
//                                     of code 0 or "vendor" with "vendor". Log-ins are taken after
//                                     a greeting with either code and the device's type
//     "claimedAddress": "",           the address the search reply names instead of "address"
//                                     (any IPv4 address; empty = "address"). Only the reply
//                                     says it: the device still listens on "address" alone.
//                                     A multicast address such as 239.255.0.10 lies outside
//                                     every interface's subnet, and a TCP connect to it fails
//                                     at once without sending anything (documentation ranges
//                                     such as 192.0.2.0/24 may be the machine's own LAN)
//     "serial": "SN0001", "name": "Lobby", "version": "V2.1.0 build 220301",
//                                     (a P2P device is reached through the relay by its serial)
//     "channels": 4,                  1 to 256
//     "user": "admin", "password": "...",
//     "mask": "255.0.0.0", "gateway": "127.0.0.1", "dns": "127.0.0.1",
//     "httpPort": 0,                  0 = the TCP port (a found device is connected through it)
//     "rtspPort": 554, "dhcp": false, "deviceValue": 0,
//     "refuseLogin": false,           refuse every log-in, right password or not
//     "refusePush": false,            refuse every parameter push with -2
//     "answerDelayMs": 0,             delay every answer (answers still leave in request order)
//     "dropOnRequest": false,         drop the link instead of answering any request after the
//                                     greeting and the log-in
//     "keepPushes": true,             keep every pushed record set (false: count them only, for
//                                     long runs)
//     "codec": "h264",                "h264" or "h265": the clip every channel streams
//     "fps": 25,                      1 to 60: frames per second of live view and of playback
//                                     at normal speed
//     "recordings": 3,                0 to 64 recorded files per channel, listed by a record
//                                     search and served by playback and download
//     "alarmEverySeconds": 0,         0 to 3600: when run by hand (devsim CONFIG.json), raise an
//                                     alarm this often on every alarm link of the device (type 1,
//                                     the channels in turn, a running count); 0 = never
//     "clip": ""                      another clip file of ours (tools/clipmaker/mediaclip.h) of
//                                     that codec; empty = <program folder>/clips/<codec>.clip
//   } ]
// }

#include <QByteArray>
#include <QList>
#include <QString>

struct DevSimDevice
{
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = 0;
    int vendor = 13;
    int type = 201;
    int alsoVendor = 0;
    QString claimedAddress;
    QByteArray serial;
    QByteArray name;
    QByteArray user;
    QByteArray password;
    int channels = 1;
    QByteArray version;
    QByteArray mask = QByteArrayLiteral("255.0.0.0");
    QByteArray gateway = QByteArrayLiteral("127.0.0.1");
    QByteArray dns = QByteArrayLiteral("127.0.0.1");
    int httpPort = 0;
    int rtspPort = 554;
    bool dhcp = false;
    int deviceValue = 0;

    bool refuseLogin = false;
    bool refusePush = false;
    int answerDelayMs = 0;
    bool dropOnRequest = false;
    bool keepPushes = true;

    QString codec = QStringLiteral("h264");
    int fps = 25;
    int recordings = 3;
    QString clip;
    int alarmEverySeconds = 0;

    // The clip file the device streams.
    QString clipPath() const;
    bool isRecordingServer() const { return vendor == 13 && type == 902; }
    // Reached through the P2P relay by its serial.
    bool isP2P() const { return vendor == 13 && (type == 108 || type == 110); }
    // Whether a greeting with these codes may log in.
    bool speaks(int greetingVendor, int greetingType) const
    {
        return greetingType == type
            && (greetingVendor == vendor || (alsoVendor && greetingVendor == alsoVendor));
    }
    // Whether a LAN-search probe of this manufacturer code (0 = any) gets an answer.
    bool answersProbe(int probeVendor) const
    {
        return probeVendor == 0 || probeVendor == vendor
            || (alsoVendor && probeVendor == alsoVendor);
    }
};

class DevSimConfig
{
public:
    static constexpr int MaxChannels = 256;
    static constexpr int MaxFps = 60;
    static constexpr int MaxRecordings = 64;

    quint16 searchPort = 0;
    QString relayAddress = QStringLiteral("127.0.0.1");
    quint16 relayPort = 0;
    QList<DevSimDevice> devices;

    bool hasP2PDevices() const;

    // False with a reason for a malformed description, an address (or relay address) outside
    // 127.0.0.0/8, a claimed address that is not IPv4, a channel count outside 1..256, a codec
    // other than h264 and h265, fps outside 1..60, recordings outside 0..64, or a clip that does
    // not read or is of another codec (the reason names the device).
    static bool fromJson(const QByteArray &json, DevSimConfig &config, QString *error);
    static bool fromFile(const QString &path, DevSimConfig &config, QString *error);
    bool isValid(QString *error) const;
};
