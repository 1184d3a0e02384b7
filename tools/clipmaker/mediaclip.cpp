#include "mediaclip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

constexpr int RecordHeader = 8;

} // namespace

MediaClip::MediaClip(const QList<Frame> &frames)
    : m_frames(frames)
{
}

bool MediaClip::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1").arg(path));
    const QByteArray bytes = file.readAll();
    QList<Frame> frames;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < RecordHeader)
            return fail(
                error, QStringLiteral("%1: truncated record header at byte %2").arg(path).arg(pos));
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + pos);
        const quint32 flags = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        pos += RecordHeader;
        if (length == 0 || length > MaxFrameBytes || quint64(length) > quint64(bytes.size() - pos))
            return fail(error,
                QStringLiteral("%1: record of %2 bytes at byte %3 does not fit the file")
                    .arg(path)
                    .arg(length)
                    .arg(pos - RecordHeader));
        frames.append({ bytes.mid(pos, qsizetype(length)), (flags & KeyFrameFlag) != 0 });
        pos += qsizetype(length);
    }
    if (frames.isEmpty())
        return fail(error, QStringLiteral("%1: no frames").arg(path));
    if (detect(frames.first().data) == Codec::Unknown)
        return fail(error, QStringLiteral("%1: neither H.264 nor H.265").arg(path));
    m_frames = frames;
    return true;
}

bool MediaClip::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot write %1").arg(path));
    for (const Frame &frame : m_frames) {
        char header[RecordHeader];
        qToLittleEndian<quint32>(quint32(frame.data.size()), header);
        qToLittleEndian<quint32>(frame.key ? KeyFrameFlag : 0, header + 4);
        file.write(header, RecordHeader);
        file.write(frame.data);
    }
    if (!file.commit())
        return fail(error, QStringLiteral("cannot write %1").arg(path));
    return true;
}

MediaClip::Codec MediaClip::codec() const
{
    return m_frames.isEmpty() ? Codec::Unknown : detect(m_frames.first().data);
}

qint64 MediaClip::totalBytes() const
{
    qint64 total = 0;
    for (const Frame &frame : m_frames)
        total += frame.data.size();
    return total;
}

QByteArray MediaClip::annexB() const
{
    QByteArray out;
    out.reserve(qsizetype(totalBytes()));
    for (const Frame &frame : m_frames)
        out.append(frame.data);
    return out;
}

int MediaClip::codeOf(Codec codec)
{
    switch (codec) {
    case Codec::H264:
        return 0x60;
    case Codec::H265:
        return 0x96;
    case Codec::Unknown:
        break;
    }
    return 0;
}

QString MediaClip::codecName(Codec codec)
{
    switch (codec) {
    case Codec::H264:
        return QStringLiteral("h264");
    case Codec::H265:
        return QStringLiteral("h265");
    case Codec::Unknown:
        break;
    }
    return QString();
}

MediaClip::Codec MediaClip::codecFromName(const QString &name)
{
    for (const Codec codec : { Codec::H264, Codec::H265 }) {
        if (name == codecName(codec))
            return codec;
    }
    return Codec::Unknown;
}

MediaClip::Codec MediaClip::detect(const QByteArray &annexB)
{
    // The first unit of our streams is a parameter set: an H.265 VPS (type 32, header 40 01) or
    // an H.264 SPS (type 7); an access-unit delimiter or SEI may come first in other streams.
    const QList<Unit> found = units(annexB, Codec::Unknown);
    if (found.isEmpty())
        return Codec::Unknown;
    const Unit &first = found.first();
    if (first.size - first.startCode < 2)
        return Codec::Unknown;
    const auto byte0 = quint8(annexB.at(first.offset + first.startCode));
    const auto byte1 = quint8(annexB.at(first.offset + first.startCode + 1));
    if (byte0 & 0x80)
        return Codec::Unknown; // forbidden bit
    const int h265Type = (byte0 >> 1) & 0x3F;
    if ((h265Type == 32 || h265Type == 35 || h265Type == 39) && (byte1 & 0x07) != 0)
        return Codec::H265;
    const int h264Type = byte0 & 0x1F;
    if (h264Type == 7 || h264Type == 9 || h264Type == 6)
        return Codec::H264;
    return Codec::Unknown;
}

QList<MediaClip::Unit> MediaClip::units(const QByteArray &annexB, Codec codec)
{
    QList<Unit> found;
    const auto *p = reinterpret_cast<const quint8 *>(annexB.constData());
    const qsizetype n = annexB.size();
    // Start of each start code: 00 00 01, widened to 00 00 00 01 when a zero precedes it.
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1)
            continue;
        Unit unit;
        unit.offset = i;
        unit.startCode = 3;
        if (i > 0 && p[i - 1] == 0
            && (found.isEmpty() || found.last().offset + found.last().startCode <= i - 1)) {
            unit.offset = i - 1;
            unit.startCode = 4;
        }
        found.append(unit);
        i += 2;
    }
    for (qsizetype k = 0; k < found.size(); ++k) {
        Unit &unit = found[k];
        const qsizetype end = k + 1 < found.size() ? found.at(k + 1).offset : n;
        unit.size = end - unit.offset;
        const qsizetype header = unit.offset + unit.startCode;
        if (header < n) {
            const quint8 byte0 = p[header];
            unit.type = codec == Codec::H265 ? (byte0 >> 1) & 0x3F : byte0 & 0x1F;
        }
    }
    return found;
}

QString MediaClip::clipsFolder()
{
    // The program's own folder, read from the kernel: it needs no application object.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(program).absolutePath() + QStringLiteral("/clips");
}

QString MediaClip::clipPath(Codec codec)
{
    return clipsFolder() + QLatin1Char('/') + codecName(codec) + QStringLiteral(".clip");
}

QString MediaClip::annexBPath(Codec codec)
{
    const QString name = codecName(codec);
    return clipsFolder() + QLatin1Char('/') + name + QLatin1Char('.') + name.mid(1);
}

QString MediaClip::picturePath()
{
    return clipsFolder() + QStringLiteral("/picture.png");
}
