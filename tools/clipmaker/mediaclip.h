#pragma once
// The one reader of our clip files, shared by the device simulator, the tests and the benchmark,
// so that every expected byte is derived from the clip rather than written down twice.
//
// Clip file: one record per encoded packet, back to back, no file header:
//     u32 length      bytes of the access unit (little-endian)
//     u32 flags       bit 0: key frame (an IDR picture led by its parameter sets)
//     ...             the access unit in Annex B (start codes included)
// The plain Annex B file beside it is the concatenation of the access units.
//
// tools/clipmaker writes the clips into <program folder>/clips/ at build time:
//     h264.clip, h264.264      H.264
//     h265.clip, h265.265      H.265
//     picture.png              the first source picture, before encoding

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

class MediaClip
{
public:
    enum class Codec { Unknown, H264, H265 };

    static constexpr quint32 KeyFrameFlag = 1;
    // A record longer than this is not one of ours: the reader refuses the file.
    static constexpr quint32 MaxFrameBytes = 16u * 1024u * 1024u;

    struct Frame
    {
        QByteArray data; // one access unit in Annex B
        bool key = false;
    };

    // One NAL unit inside an access unit: its start code (3 or 4 bytes) and its payload.
    struct Unit
    {
        qsizetype offset = 0; // of the start code
        qsizetype size = 0; // start code included
        int startCode = 0; // 3 or 4
        int type = 0; // NAL unit type for the codec
    };

    MediaClip() = default;
    explicit MediaClip(const QList<Frame> &frames);

    // False with a reason for a file that does not read, is empty, or holds a truncated or
    // oversized record, or whose first unit is neither H.264 nor H.265.
    bool load(const QString &path, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;

    bool isEmpty() const { return m_frames.isEmpty(); }
    int frameCount() const { return int(m_frames.size()); }
    const Frame &frame(int index) const { return m_frames.at(index); }
    const QList<Frame> &frames() const { return m_frames; }
    Codec codec() const;
    // Bytes of every access unit together (what one pass of the clip sends as media).
    qint64 totalBytes() const;
    // The plain Annex B stream: every access unit in order.
    QByteArray annexB() const;
    // The picture size the first sequence parameter set gives (cropping applied); empty when the
    // clip holds none that reads.
    QSize pictureSize() const;
    static QSize pictureSize(const QByteArray &annexB, Codec codec);
    // The codec's media-header code (0x60 H.264, 0x96 H.265), 0 for an unknown codec.
    int codecCode() const { return codeOf(codec()); }

    static int codeOf(Codec codec);
    static QString codecName(Codec codec); // "h264", "h265"
    static Codec codecFromName(const QString &name); // Unknown for another name
    // The codec an Annex B stream's first NAL unit header names.
    static Codec detect(const QByteArray &annexB);
    // The NAL units of an Annex B buffer, each from its start code (3 or 4 bytes) to the next.
    static QList<Unit> units(const QByteArray &annexB, Codec codec);

    // <program folder>/clips and the files clipmaker writes there.
    static QString clipsFolder();
    static QString clipPath(Codec codec);
    static QString annexBPath(Codec codec);
    static QString picturePath();

private:
    QList<Frame> m_frames;
};
