/*
 * Turns a JSON description into simulator settings and decides whether settings can be used.
 * fromFile() reads the bytes and hands them to fromJson(), which fills a fresh DevSimConfig, lets
 * isValid() judge it and only then writes to the caller's object. Ports are checked while parsing
 * because they are narrowed there; the other limits sit in isValid(), so settings built in code
 * meet them too. isValid() also loads each device's clip, so its answer depends on files on disk.
 */
#include "devsimconfig.h"

#include "mediaclip.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Returns false in every case, for use in a return statement; error may be null.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// A missing key and a value that is not a string both give the fallback. An empty string counts as
// given and replaces the default.
QByteArray text(const QJsonObject &object, const char *key, const QByteArray &fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString().toUtf8() : fallback;
}

int number(const QJsonObject &object, const char *key, int fallback)
{
    // toInt() also falls back for a string or a fraction, so a port written as "8000" in quotes is
    // treated as absent and not refused.
    return object.value(QLatin1String(key)).toInt(fallback);
}

bool flag(const QJsonObject &object, const char *key, bool fallback)
{
    // Only true and false count; a number such as 1 leaves the fallback.
    return object.value(QLatin1String(key)).toBool(fallback);
}

// "device 2 "Lobby" at 127.0.0.2", so that a refused description says which entry is wrong.
QString describe(int index, const DevSimDevice &device)
{
    const QString name = device.name.isEmpty()
        ? QString()
        : QStringLiteral(" \"%1\"").arg(QString::fromUtf8(device.name));
    // Name and address are filled in by one call, so a percent sign with a digit inside the name
    // is not taken for a place marker.
    return QStringLiteral("device %1%2 at %3").arg(index).arg(name, device.address);
}

} // namespace

bool DevSimConfig::fromJson(const QByteArray &json, DevSimConfig &config, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Catches text that does not parse as well as valid JSON with something other than an object
    // at the top.
    if (!document.isObject())
        return fail(error, QStringLiteral("not a JSON object: %1").arg(parseError.errorString()));
    const QJsonObject root = document.object();
    // Starts with the defaults, which double as the fallbacks below: a key left out keeps its
    // default.
    DevSimConfig parsed;
    const int searchPort = number(root, "searchPort", 0);
    // Checked while still an int: after the cast 65536 would have become 0 and passed unnoticed.
    if (searchPort < 0 || searchPort > 65535)
        return fail(error, QStringLiteral("searchPort out of range"));
    parsed.searchPort = quint16(searchPort);
    parsed.relayAddress
        = QString::fromUtf8(text(root, "relayAddress", parsed.relayAddress.toUtf8()));
    const int relayPort = number(root, "relayPort", 0);
    if (relayPort < 0 || relayPort > 65535)
        return fail(error, QStringLiteral("relayPort out of range"));
    parsed.relayPort = quint16(relayPort);
    // A missing list, or a value that is not an array, gives no entries, and isValid() then
    // refuses the result for having no devices.
    for (const QJsonValue &value : root.value(QLatin1String("devices")).toArray()) {
        // An entry that is not an object becomes an empty one and so a device with all defaults.
        const QJsonObject object = value.toObject();
        DevSimDevice device;
        device.address = QString::fromUtf8(text(object, "address", device.address.toUtf8()));
        const int port = number(object, "port", 0);
        if (port < 0 || port > 65535)
            return fail(error, QStringLiteral("port out of range"));
        device.port = quint16(port);
        device.vendor = number(object, "vendor", device.vendor);
        device.type = number(object, "type", device.type);
        device.alsoVendor = number(object, "alsoVendor", device.alsoVendor);
        // Falls back to empty, for which isValid() skips the address check.
        device.claimedAddress = QString::fromUtf8(text(object, "claimedAddress", QByteArray()));
        device.serial = text(object, "serial", device.serial);
        device.name = text(object, "name", device.name);
        device.user = text(object, "user", device.user);
        device.password = text(object, "password", device.password);
        device.channels = number(object, "channels", device.channels);
        device.version = text(object, "version", device.version);
        device.mask = text(object, "mask", device.mask);
        device.gateway = text(object, "gateway", device.gateway);
        device.dns = text(object, "dns", device.dns);
        device.httpPort = number(object, "httpPort", device.httpPort);
        device.rtspPort = number(object, "rtspPort", device.rtspPort);
        device.dhcp = flag(object, "dhcp", device.dhcp);
        device.deviceValue = number(object, "deviceValue", device.deviceValue);
        device.refuseLogin = flag(object, "refuseLogin", device.refuseLogin);
        device.refusePush = flag(object, "refusePush", device.refusePush);
        device.answerDelayMs = number(object, "answerDelayMs", device.answerDelayMs);
        device.dropOnRequest = flag(object, "dropOnRequest", device.dropOnRequest);
        device.keepPushes = flag(object, "keepPushes", device.keepPushes);
        device.codec = QString::fromUtf8(text(object, "codec", device.codec.toUtf8()));
        device.fps = number(object, "fps", device.fps);
        device.recordings = number(object, "recordings", device.recordings);
        device.clip = QString::fromUtf8(text(object, "clip", device.clip.toUtf8()));
        device.alarmEverySeconds = number(object, "alarmEverySeconds", device.alarmEverySeconds);
        parsed.devices.append(device);
    }
    // Must come before the assignment below, so that a refused description leaves the caller's
    // config untouched.
    if (!parsed.isValid(error))
        return false;
    config = parsed;
    return true;
}

// A file that cannot be opened leaves config as it was, just as a refused description does.
bool DevSimConfig::fromFile(const QString &path, DevSimConfig &config, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1").arg(path));
    return fromJson(file.readAll(), config, error);
}

bool DevSimConfig::hasP2PDevices() const
{
    return std::any_of(devices.cbegin(), devices.cend(),
        [](const DevSimDevice &device) { return device.isP2P(); });
}

// Stops at the first problem, so error names one fault even when there are several.
bool DevSimConfig::isValid(QString *error) const
{
    if (devices.isEmpty())
        return fail(error, QStringLiteral("no devices"));
    // The relay address matters only when some device is P2P; otherwise it may hold anything.
    const QHostAddress relay(relayAddress);
    if (hasP2PDevices()
        && (relay.protocol() != QAbstractSocket::IPv4Protocol || !relay.isLoopback()))
        return fail(error, QStringLiteral("not a loopback relay address: %1").arg(relayAddress));
    for (int i = 0; i < devices.size(); ++i) {
        const DevSimDevice &device = devices.at(i);
        // The simulator is a test tool: it never listens beyond this machine.
        const QHostAddress address(device.address);
        if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback())
            return fail(error, QStringLiteral("not a loopback address: %1").arg(device.address));
        // A claimed address is only text in the search reply; nothing is sent to it.
        if (!device.claimedAddress.isEmpty()
            && QHostAddress(device.claimedAddress).protocol() != QAbstractSocket::IPv4Protocol)
            return fail(
                error, QStringLiteral("%1: claimedAddress is not IPv4").arg(describe(i, device)));
        if (device.answerDelayMs < 0 || device.answerDelayMs > 60000)
            return fail(error, QStringLiteral("answerDelayMs out of range"));
        if (device.alarmEverySeconds < 0 || device.alarmEverySeconds > 3600)
            return fail(error, QStringLiteral("alarmEverySeconds out of range"));
        // A device record carries at most the system's 256 channels.
        if (device.channels < 1 || device.channels > MaxChannels)
            return fail(error,
                QStringLiteral("%1: channels %2 out of range 1..%3")
                    .arg(describe(i, device))
                    .arg(device.channels)
                    .arg(MaxChannels));
        // Has to be settled before the clip is loaded, since clipPath() may build the file name
        // from the codec.
        const MediaClip::Codec codec = MediaClip::codecFromName(device.codec);
        if (codec == MediaClip::Codec::Unknown)
            return fail(error,
                QStringLiteral("%1: codec \"%2\" is neither h264 nor h265")
                    .arg(describe(i, device), device.codec));
        if (device.fps < 1 || device.fps > MaxFps)
            return fail(error,
                QStringLiteral("%1: fps %2 out of range 1..%3")
                    .arg(describe(i, device))
                    .arg(device.fps)
                    .arg(MaxFps));
        if (device.recordings < 0 || device.recordings > MaxRecordings)
            return fail(error,
                QStringLiteral("%1: recordings %2 out of range 0..%3")
                    .arg(describe(i, device))
                    .arg(device.recordings)
                    .arg(MaxRecordings));
        // Loaded only for the check and dropped at the end of the round.
        MediaClip clip;
        QString reason;
        if (!clip.load(device.clipPath(), &reason))
            return fail(error, QStringLiteral("%1: clip: %2").arg(describe(i, device), reason));
        // load() accepts either codec, so an H.264 clip given to a device set to h265 is caught
        // only here.
        if (clip.codec() != codec)
            return fail(error,
                QStringLiteral("%1: clip %2 is not %3")
                    .arg(describe(i, device), device.clipPath(), device.codec));
    }
    return true;
}

QString DevSimDevice::clipPath() const
{
    // A path given in the settings wins over the codec's own clip: with none given, h265 leads to
    // h265.clip in the clips folder.
    return clip.isEmpty() ? MediaClip::clipPath(MediaClip::codecFromName(codec)) : clip;
}
