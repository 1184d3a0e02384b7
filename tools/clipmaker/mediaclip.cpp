/*
 * Stores clips as length-prefixed records and works out codec and picture size from their Annex B
 * bytes. load() checks each record and passes the first frame to detect() before it replaces
 * m_frames. The codec is not stored: codec() and pictureSize() derive it from that first frame at
 * each call. Both rest on units(), which cuts a buffer at its start codes; for the size, a
 * BitReader then walks one parameter set through h264Size() or h265Size(), which end in cropped().
 * The fields have no markers in the stream, so the order of reads there must follow the format
 * exactly.
 */
#include "mediaclip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace {

// The result is false in every case, so a caller can store the reason and leave in one return
// statement. A null error just drops the reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Length and flags, four bytes each; load() and save() must agree on it.
constexpr int RecordHeader = 8;

// Byte by byte: the caller has checked that four bytes are there.
quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    // From the highest byte down: 2C 01 00 00 gives 0x12C, which is 300. Without the quint8 cast a
    // byte of 0x80 or more could be sign-extended and overwrite the upper bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Reads the bits of a NAL unit's payload with its emulation-prevention bytes (00 00 03) taken
// out; a read past the end leaves ok() false.
class BitReader
{
public:
    BitReader(const quint8 *data, qsizetype size)
    {
        int zeros = 0;
        for (qsizetype i = 0; i < size; ++i) {
            // Left in, this byte would shift all later fields by eight bits. The count restarts
            // after it, so 00 00 03 00 00 03 01 becomes 00 00 00 00 01.
            if (zeros >= 2 && data[i] == 3) {
                zeros = 0;
                continue;
            }
            zeros = data[i] == 0 ? zeros + 1 : 0;
            m_bytes.append(char(data[i]));
        }
    }
    // Takes the highest bit of each byte first. A count above 32 keeps just the last 32 bits read,
    // which is why skip() may pass 43 or 88 and drop the value.
    quint32 bits(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            // The position stays at the end, so later reads fail as well; the bits gathered so far
            // are given up for 0.
            if (m_pos >= qint64(m_bytes.size()) * 8) {
                m_ok = false;
                return 0;
            }
            const int bit = (quint8(m_bytes.at(qsizetype(m_pos / 8))) >> (7 - m_pos % 8)) & 1;
            value = (value << 1) | quint32(bit);
            ++m_pos;
        }
        return value;
    }
    // Exp-Golomb code, as the parameter sets use for most fields.
    quint32 ue()
    {
        // Counts the zeros before the first 1, then reads that many bits more: 00101 has two
        // zeros, so the value is 3 + 1 = 4, and a lone 1 is 0.
        int leadingZeros = 0;
        while (m_ok && bits(1) == 0) {
            // Keeps the shift below within 32 bits, and ends a run of zeros that no valid field
            // has.
            if (++leadingZeros > 31) {
                m_ok = false;
                return 0;
            }
        }
        return leadingZeros ? (1u << leadingZeros) - 1 + bits(leadingZeros) : 0;
    }
    void skip(int count) { bits(count); }
    // Once false it stays false, so a run of fields can be read first and checked once at the end.
    bool ok() const { return m_ok; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
    bool m_ok = true;
};

// The size left by the cropping window that follows its flag in both codecs' parameter sets:
// four edges in chroma units (rows of a field pair for interlaced H.264).
QSize cropped(BitReader &in, qint64 width, qint64 height, quint32 chromaFormat, int fieldFactor)
{
    // The edges stay zero when the flag is not set, and the full size comes back.
    quint32 crop[4] = {};
    if (in.bits(1)) {
        for (quint32 &edge : crop)
            edge = in.ue();
    }
    // Also covers the reads made by the caller since the start of the parameter set, which are not
    // checked one by one.
    if (!in.ok())
        return QSize();
    // 4:2:0 (1) halves chroma both ways, 4:2:2 (2) across only, so an edge counts two luma samples
    // there and one elsewhere.
    const qint64 unitX = chromaFormat == 1 || chromaFormat == 2 ? 2 : 1;
    const qint64 unitY = (chromaFormat == 1 ? 2 : 1) * fieldFactor;
    // The edges come as left, right, top, bottom. A 4:2:0 frame of 1088 rows with a bottom edge of
    // 4 gives 1088 - 2 * 4 = 1080. The sums are 64-bit so that large edges cannot wrap.
    const qint64 w = width - unitX * (qint64(crop[0]) + crop[1]);
    const qint64 h = height - unitY * (qint64(crop[2]) + crop[3]);
    return w > 0 && h > 0 && w <= 16384 && h <= 16384 ? QSize(int(w), int(h)) : QSize();
}

// Expects the reader just behind the one-byte NAL header. Fields of no interest are still read,
// since the width can only be found by passing them.
QSize h264Size(BitReader &in)
{
    const quint32 profile = in.bits(8);
    in.skip(16); // constraint flags, level
    in.ue(); // seq_parameter_set_id
    // Profiles outside the list below do not carry this field, and 4:2:0 is implied.
    quint32 chromaFormat = 1;
    static constexpr quint32 HighProfiles[]
        = { 100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135 };
    if (std::find(std::begin(HighProfiles), std::end(HighProfiles), profile)
        != std::end(HighProfiles)) {
        chromaFormat = in.ue();
        if (chromaFormat == 3)
            in.skip(1);
        in.ue(); // bit depths
        in.ue();
        in.skip(1);
        // The lists vary in length, so going on without parsing them would read the size from the
        // wrong bits.
        if (in.bits(1))
            return QSize(); // scaling matrices: not in our streams
    }
    in.ue(); // log2_max_frame_num
    // Decides which fields follow; type 2 adds none.
    const quint32 pocType = in.ue();
    if (pocType == 0) {
        in.ue();
    } else if (pocType == 1) {
        in.skip(1);
        in.ue();
        in.ue();
        const quint32 cycle = in.ue();
        // The count comes from the stream and may be huge; ok() ends the loop when the data runs
        // out.
        for (quint32 i = 0; i < cycle && in.ok(); ++i)
            in.ue();
    }
    in.ue(); // max_num_ref_frames
    in.skip(1);
    // Stored less one, in macroblocks of 16 samples: 119 stands for 120 * 16 = 1920.
    const quint32 widthInMbs = in.ue() + 1;
    const quint32 heightInMapUnits = in.ue() + 1;
    const quint32 frameMbsOnly = in.bits(1);
    if (!frameMbsOnly)
        in.skip(1);
    in.skip(1); // direct_8x8_inference
    // When field coding is allowed a map unit covers two macroblock rows: 34 units give 34 * 16 *
    // 2 = 1088 rows.
    const int fieldFactor = 2 - int(frameMbsOnly);
    return cropped(in, qint64(widthInMbs) * 16, qint64(heightInMapUnits) * 16 * fieldFactor,
        chromaFormat, fieldFactor);
}

// Expects the reader behind the two-byte NAL header. Width and height are stored in luma samples,
// so unlike H.264 they need no scaling.
QSize h265Size(BitReader &in)
{
    in.skip(4); // sps_video_parameter_set_id
    const quint32 subLayers = in.bits(3);
    in.skip(1);
    // profile_tier_level: the general part, then the sub-layer flags and parts
    in.skip(2 + 1 + 5 + 32 + 4 + 43 + 1 + 8);
    // Three bits give at most 7 sub-layers, so eight entries are enough. The flags of all
    // sub-layers precede their parts and have to be kept until then.
    bool profilePresent[8] = {};
    bool levelPresent[8] = {};
    for (quint32 i = 0; i < subLayers; ++i) {
        profilePresent[i] = in.bits(1);
        levelPresent[i] = in.bits(1);
    }
    // The flag pairs are padded to eight: one sub-layer leaves 2 * 7 = 14 bits to pass over.
    if (subLayers > 0)
        in.skip(2 * int(8 - subLayers));
    for (quint32 i = 0; i < subLayers; ++i) {
        if (profilePresent[i])
            in.skip(88);
        if (levelPresent[i])
            in.skip(8);
    }
    in.ue(); // sps_seq_parameter_set_id
    const quint32 chromaFormat = in.ue();
    if (chromaFormat == 3)
        in.skip(1);
    const quint32 width = in.ue();
    const quint32 height = in.ue();
    return cropped(in, width, height, chromaFormat, 1);
}

} // namespace

// Takes the frames unchecked, unlike load().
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
    // Gathered apart from m_frames, so a load that fails leaves the clip as it was.
    QList<Frame> frames;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < RecordHeader)
            return fail(
                error, QStringLiteral("%1: truncated record header at byte %2").arg(path).arg(pos));
        const quint32 length = littleEndian32(bytes, pos);
        const quint32 flags = littleEndian32(bytes, pos + 4);
        pos += RecordHeader;
        // pos is already behind the header, so a record may end exactly at the end of the file: in
        // a file of 20 bytes a first length of 12 fits and 13 does not.
        if (length == 0 || length > MaxFrameBytes || quint64(length) > quint64(bytes.size() - pos))
            return fail(error,
                QStringLiteral("%1: record of %2 bytes at byte %3 does not fit the file")
                    .arg(path)
                    .arg(length)
                    .arg(pos - RecordHeader));
        // The other flag bits are ignored here, and save() writes them as zero.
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

// QSaveFile writes to a temporary file and puts it in place at commit(), so a failure keeps the
// former file. commit() also reports earlier write errors, which is why the writes are not
// checked.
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

QSize MediaClip::pictureSize() const
{
    return m_frames.isEmpty() ? QSize() : pictureSize(m_frames.first().data, codec());
}

QSize MediaClip::pictureSize(const QByteArray &annexB, Codec codec)
{
    const bool h265 = codec == Codec::H265;
    const int spsType = h265 ? 33 : 7;
    const int headerBytes = h265 ? 2 : 1;
    for (const Unit &unit : units(annexB, codec)) {
        // With an unknown codec every unit is passed over and the size stays empty.
        if (codec == Codec::Unknown || unit.type != spsType)
            continue;
        const qsizetype payload = unit.offset + unit.startCode + headerBytes;
        const qsizetype end = unit.offset + unit.size;
        // A parameter set with nothing behind its header ends the search; later ones are not
        // tried.
        if (payload >= end)
            return QSize();
        BitReader in(reinterpret_cast<const quint8 *>(annexB.constData()) + payload, end - payload);
        return h265 ? h265Size(in) : h264Size(in);
    }
    return QSize();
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

// The names also serve as file stems in clipPath() and annexBPath() and as the values
// codecFromName() accepts, so a change here reaches all of these.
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
    // Both bytes read below must exist.
    if (first.size - first.startCode < 2)
        return Codec::Unknown;
    const auto byte0 = quint8(annexB.at(first.offset + first.startCode));
    const auto byte1 = quint8(annexB.at(first.offset + first.startCode + 1));
    if (byte0 & 0x80)
        return Codec::Unknown; // forbidden bit
    const int h265Type = (byte0 >> 1) & 0x3F;
    // 40 01 gives type 32 with low bits 1, so H.265. 67 gives 51 here and falls through to H.264
    // type 7. The low three bits hold the temporal id plus one, which is never zero in H.265.
    if ((h265Type == 32 || h265Type == 35 || h265Type == 39) && (byte1 & 0x07) != 0)
        return Codec::H265;
    const int h264Type = byte0 & 0x1F;
    if (h264Type == 7 || h264Type == 9 || h264Type == 6)
        return Codec::H264;
    return Codec::Unknown;
}

// Finds all start codes first and sizes the units afterwards, as a unit ends where the next
// begins. 00 00 00 01 67 AA 00 00 01 68 gives units at 0 (6 bytes) and 6 (4 bytes). Bytes before
// the first start code belong to no unit.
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
        // The extra zero must lie behind the previous start code, so that units do not overlap.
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
        // A start code at the very end has no header byte, and its type stays 0.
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
    // Dropping the first letter gives the extension: h264 becomes h264.264.
    return clipsFolder() + QLatin1Char('/') + name + QLatin1Char('.') + name.mid(1);
}

QString MediaClip::picturePath()
{
    return clipsFolder() + QStringLiteral("/picture.png");
}
