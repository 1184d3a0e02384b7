#include "gif89awriter.h"

#include <QHash>
#include <QVector>

namespace {

void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Codes of variable width, packed from the least significant bit, as GIF wants them.
class BitPacker
{
public:
    void put(int code, int width)
    {
        m_accumulator |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_accumulator & 0xff));
            m_accumulator >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_accumulator & 0xff));
        m_accumulator = 0;
        m_bits = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_accumulator = 0;
    int m_bits = 0;
};

// The frame's indices as an image data block: minimum code size, then sub-blocks of at most 255
// bytes, then the block terminator.
QByteArray lzwBlock(const QVector<quint8> &indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    const int width = minCodeSize + 1;
    // After a clear code a decoder adds one table entry per code from the second code on; the
    // width grows once the next free entry reaches 1 << width. The first free entry is end + 1,
    // so `run` codes leave the next free entry at end + run, which must stay below 1 << width;
    // one code less again leaves room for a decoder that grows its codes one entry early.
    const int run = (1 << width) - end - 2;

    BitPacker packer;
    int sinceClear = run;
    for (const quint8 index : indices) {
        if (sinceClear == run) {
            packer.put(clear, width);
            sinceClear = 0;
        }
        packer.put(index, width);
        ++sinceClear;
    }
    packer.put(end, width);
    const QByteArray data = packer.finish();

    QByteArray block;
    block.append(char(minCodeSize));
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        block.append(char(chunk.size()));
        block.append(chunk);
    }
    block.append('\0');
    return block;
}

QRgb blended(QRgb pixel, const QColor &matte)
{
    const int a = qAlpha(pixel);
    const auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
    // ARGB32 (not premultiplied): the channels are the colour itself.
    return qRgb(mix(qRed(pixel), matte.red()), mix(qGreen(pixel), matte.green()),
        mix(qBlue(pixel), matte.blue()));
}

QRgb reduced(QRgb colour, int dropBits)
{
    const int mask = (0xff << dropBits) & 0xff;
    const auto keep = [mask, dropBits](int c) {
        return dropBits == 0 ? c : (c & mask) | ((1 << (dropBits - 1)));
    };
    return qRgb(keep(qRed(colour)), keep(qGreen(colour)), keep(qBlue(colour)));
}

} // namespace

QByteArray Gif89aWriter::encode(const QList<QImage> &frames, int delayCs, const QColor &matte)
{
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().size();
    QList<QImage> images;
    for (const QImage &frame : frames) {
        if (frame.size() != size)
            return {};
        images << frame.convertToFormat(QImage::Format_ARGB32);
    }

    // Index 0 is the transparent colour; the others are the pictures' colours, reduced until
    // they fit.
    QHash<QRgb, int> palette;
    int dropBits = 0;
    for (;; ++dropBits) {
        palette.clear();
        for (const QImage &image : images) {
            for (int y = 0; y < size.height(); ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = 0; x < size.width(); ++x) {
                    if (qAlpha(line[x]) < 128)
                        continue;
                    const QRgb colour = reduced(blended(line[x], matte), dropBits);
                    if (!palette.contains(colour))
                        palette.insert(colour, palette.size() + 1);
                }
            }
        }
        if (palette.size() <= 255)
            break;
    }
    int tableBits = 1;
    while ((1 << tableBits) < palette.size() + 1)
        ++tableBits;
    const int tableSize = 1 << tableBits;
    // LZW needs a minimum code size of at least 2.
    const int minCodeSize = qMax(2, tableBits);

    QByteArray out("GIF89a");
    putWord(out, size.width());
    putWord(out, size.height());
    out.append(char(0x80 | ((8 - 1) << 4) | (tableBits - 1))); // global table, 8-bit colour
    out.append('\0'); // background: the transparent index
    out.append('\0'); // square pixels
    QVector<QRgb> table(tableSize, qRgb(0, 0, 0));
    for (auto it = palette.cbegin(); it != palette.cend(); ++it)
        table[it.value()] = it.key();
    for (const QRgb colour : table) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }

    // Loop for ever (the application extension every browser and Qt read).
    out.append("\x21\xff\x0b"
               "NETSCAPE2.0"
               "\x03\x01",
        16);
    putWord(out, 0);
    out.append('\0');

    for (const QImage &image : images) {
        // Graphic control: restore to background after the frame, transparent index 0.
        out.append("\x21\xf9\x04", 3);
        out.append(char((2 << 2) | 0x01));
        putWord(out, delayCs);
        out.append('\0');
        out.append('\0');

        out.append(char(0x2c));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, size.width());
        putWord(out, size.height());
        out.append('\0'); // no local table, not interlaced

        QVector<quint8> indices;
        indices.reserve(size.width() * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                indices.append(qAlpha(line[x]) < 128
                        ? 0
                        : quint8(palette.value(reduced(blended(line[x], matte), dropBits))));
            }
        }
        out.append(lzwBlock(indices, minCodeSize));
    }
    out.append(char(0x3b));
    return out;
}
