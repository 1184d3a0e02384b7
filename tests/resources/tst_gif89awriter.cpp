// The GIF89a writer of the image painter, read back by Qt's GIF reader: every palette size (so
// every LZW code width and clear-code run), transparency, and the reduction of pictures with too
// many colours.

#include "gif89awriter.h"
#include "testmain.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace {

const QColor Matte(30, 30, 30);

// A picture of `colours` distinct opaque colours (as far as the size allows), the top-left
// corner transparent; `shift` varies it from frame to frame.
QImage picture(int colours, int shift, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int index = (y * size.width() + x + shift) % colours;
            image.setPixel(x, y, qRgb((index * 37) % 256, (index * 91) % 256, index % 256));
        }
    }
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return image;
}

QList<QImage> decode(const QByteArray &gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    while (reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        frames << frame.convertToFormat(QImage::Format_ARGB32);
    }
    return frames;
}

} // namespace

class TestGif89aWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void tooManyColoursAreReduced();
    void refusesWhatItCannotWrite();
};

void TestGif89aWriter::roundTrip_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    // Palette sizes across every table width; the large pictures need many clear codes.
    QTest::newRow("one colour") << 1 << QSize(26, 26) << 2;
    QTest::newRow("two colours") << 2 << QSize(26, 26) << 2;
    QTest::newRow("three colours") << 3 << QSize(26, 26) << 3;
    QTest::newRow("sixteen colours") << 16 << QSize(40, 30) << 2;
    QTest::newRow("seventeen colours") << 17 << QSize(40, 30) << 2;
    QTest::newRow("128 colours") << 128 << QSize(64, 64) << 2;
    QTest::newRow("255 colours") << 255 << QSize(100, 90) << 4;
    QTest::newRow("one frame") << 5 << QSize(26, 26) << 1;
}

// Every frame comes back pixel for pixel (opaque colours exactly, the corner transparent).
void TestGif89aWriter::roundTrip()
{
    QFETCH(int, colours);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    QList<QImage> written;
    for (int i = 0; i < frames; ++i)
        written << picture(colours, i, size);
    const QByteArray gif = Gif89aWriter::encode(written, 10, Matte);
    QVERIFY(gif.startsWith("GIF89a"));
    const QList<QImage> read = decode(gif);
    QCOMPARE(read.size(), frames);
    for (int i = 0; i < frames; ++i) {
        QCOMPARE(read.at(i).size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb expected = written.at(i).pixel(x, y);
                const QRgb got = read.at(i).pixel(x, y);
                if (qAlpha(expected) == 0) {
                    QCOMPARE(qAlpha(got), 0);
                } else {
                    QVERIFY2(got == expected,
                        qPrintable(QStringLiteral("frame %1 at %2,%3").arg(i).arg(x).arg(y)));
                }
            }
        }
    }
}

// A picture with more colours than a GIF holds is written with fewer bits per channel: every
// pixel stays close to its colour. Half-transparent pixels are blended over the matte.
void TestGif89aWriter::tooManyColoursAreReduced()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 6, (x + y) * 3));
    }
    image.setPixel(0, 0, qRgba(255, 255, 255, 160));
    const QList<QImage> read = decode(Gif89aWriter::encode({ image, image }, 10, Matte));
    QCOMPARE(read.size(), 2);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (x == 0 && y == 0)
                continue;
            const QRgb expected = image.pixel(x, y);
            const QRgb got = read.first().pixel(x, y);
            QCOMPARE(qAlpha(got), 255);
            QVERIFY(qAbs(qRed(got) - qRed(expected)) <= 16);
            QVERIFY(qAbs(qGreen(got) - qGreen(expected)) <= 16);
            QVERIFY(qAbs(qBlue(got) - qBlue(expected)) <= 16);
        }
    }
    const QRgb blended = read.first().pixel(0, 0);
    QCOMPARE(qAlpha(blended), 255);
    QVERIFY(qRed(blended) > 150 && qRed(blended) < 200);
}

void TestGif89aWriter::refusesWhatItCannotWrite()
{
    QVERIFY(Gif89aWriter::encode({}, 10, Matte).isEmpty());
    QVERIFY(Gif89aWriter::encode(
        { picture(3, 0, QSize(26, 26)), picture(3, 0, QSize(20, 26)) }, 10, Matte)
                .isEmpty());
}

ORVANE_TEST_MAIN(TestGif89aWriter)
#include "tst_gif89awriter.moc"
