// The clip reader against the clips the build made and against damaged files: what the
// simulator and the tests expect is read through it, so it must refuse what it cannot read.

#include "clipencoder.h"
#include "mediaclip.h"
#include "testmain.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

// Lets the codec travel through QVariant, which the test tables below use for their columns.
Q_DECLARE_METATYPE(MediaClip::Codec)

namespace {

// Builds one record of a clip file: a little-endian 32-bit length, 32-bit flags, then the data.
// The length is written as given and not taken from `data`, so a test can make the two disagree:
// record(100, 0, Idr264) announces 100 bytes and carries 5.
QByteArray record(quint32 length, quint32 flags, const QByteArray &data)
{
    char header[8];
    qToLittleEndian<quint32>(length, header);
    qToLittleEndian<quint32>(flags, header + 4);
    return QByteArray(header, 8) + data;
}

// H.264 keeps the unit type in the low five bits of the byte after the start code: 0x67 gives 7, a
// sequence parameter set, and 0x65 below gives 5, an IDR slice. The first has a 4-byte start code,
// the second a 3-byte one.
const QByteArray Sps264 = QByteArray::fromHex("0000000167640014");
const QByteArray Idr264 = QByteArray::fromHex("0000016588");

} // namespace

// QtTest runs each function ending in _data before its namesake, which then runs once per row and
// picks the row's values up with QFETCH.
class TestMediaClip : public QObject
{
    Q_OBJECT

private slots:
    void builtClips_data();
    void builtClips();
    void damagedFile_data();
    void damagedFile();
    void units_data();
    void units();
    void saveLoadRoundTrip();
    void otherSizes_data();
    void otherSizes();
    void cameraLike_data();
    void cameraLike();
};

void TestMediaClip::builtClips_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::addColumn<int>("idrFirst");
    QTest::addColumn<int>("idrLast");
    // The unit types that mark an IDR picture: H.264 has one, 5, while H.265 has two, 19 and 20,
    // hence a range.
    QTest::newRow("h264") << MediaClip::Codec::H264 << 5 << 5;
    QTest::newRow("h265") << MediaClip::Codec::H265 << 19 << 20;
}

void TestMediaClip::builtClips()
{
    QFETCH(MediaClip::Codec, codec);
    QFETCH(int, idrFirst);
    QFETCH(int, idrLast);
    MediaClip clip;
    QString error;
    QVERIFY2(clip.load(MediaClip::clipPath(codec), &error), qPrintable(error));
    QCOMPARE(clip.codec(), codec);
    QCOMPARE(clip.frameCount(), 100);
    QCOMPARE(clip.pictureSize(), QSize(320, 240));
    for (int index = 0; index < clip.frameCount(); ++index) {
        bool idr = false;
        // A key frame may carry parameter sets ahead of its picture, so all units of the frame are
        // searched and not just the first.
        for (const MediaClip::Unit &unit : MediaClip::units(clip.frame(index).data, codec))
            idr = idr || (unit.type >= idrFirst && unit.type <= idrLast);
        QCOMPARE(clip.frame(index).key, idr);
        // The flag has to agree with the video data and also with the fixed spacing: frames 0, 25,
        // 50 and 75 of the 100.
        QCOMPARE(clip.frame(index).key, index % 25 == 0);
    }
    QFile annexB(MediaClip::annexBPath(codec));
    QVERIFY(annexB.open(QIODevice::ReadOnly));
    const QByteArray plain = annexB.readAll();
    // The plain stream written beside the clip must match the one rebuilt from it, byte for byte.
    // Its size equals totalBytes(), so that total leaves the record headers out.
    QCOMPARE(plain, clip.annexB());
    QCOMPARE(qint64(plain.size()), clip.totalBytes());
    QCOMPARE(MediaClip::detect(plain), codec);
    QCOMPARE(QImageReader(MediaClip::picturePath()).size(), QSize(320, 240));
}

void TestMediaClip::damagedFile_data()
{
    // A sound record of 8 header bytes and 8 + 5 data bytes. Rows that begin with it are damaged
    // only in what follows, so the reader must go on checking after a good first record.
    const QByteArray good = record(quint32((Sps264 + Idr264).size()), 1, Sps264 + Idr264);
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // Four bytes remain after the first record, half of the 8 that a header takes.
    QTest::newRow("half a record header") << good + good.left(4);
    QTest::newRow("length past the end") << good + record(100, 0, Idr264);
    QTest::newRow("zero length") << good + record(0, 0, QByteArray());
    QTest::newRow("oversized length") << record(MediaClip::MaxFrameBytes + 1, 0, Idr264);
    // The length is right, so the record itself reads well; it is refused because a start code
    // with no unit behind it is not video.
    QTest::newRow("not video") << record(4, 0, QByteArray::fromHex("00000001"));
    QTest::newRow("no start code") << record(4, 1, QByteArray("abcd"));
}

void TestMediaClip::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.clip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MediaClip clip;
    QString error;
    QVERIFY(!clip.load(path, &error));
    QVERIFY(!error.isEmpty());
    // Holds for the rows with a good first record too: a failed load keeps none of the frames it
    // had read.
    QVERIFY(clip.isEmpty());
    QVERIFY(!clip.load(dir.filePath(QStringLiteral("missing.clip")), &error));
}

void TestMediaClip::units_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("startCodes");
    QTest::addColumn<QList<int>>("types");
    // A unit's offset is where its start code begins, and its size includes that code. Here two
    // units of 4 + 2 bytes lie at 0 and 6, and their header bytes 0x67 and 0x68 give the types 7
    // and 8.
    QTest::newRow("4-byte codes") << QByteArray::fromHex("0000000167aa0000000168bb")
                                  << QList<int> { 0, 6 } << QList<int> { 6, 6 }
                                  << QList<int> { 4, 4 } << QList<int> { 7, 8 };
    QTest::newRow("3-byte code first") << QByteArray::fromHex("00000165aabb") << QList<int> { 0 }
                                       << QList<int> { 6 } << QList<int> { 3 } << QList<int> { 5 };
    // The unit before a 3-byte code keeps its last byte.
    QTest::newRow("3-byte code between")
        << QByteArray::fromHex("0000000106cc00000165dd") << QList<int> { 0, 6 }
        << QList<int> { 6, 5 } << QList<int> { 4, 3 } << QList<int> { 6, 5 };
    // The bytes 00 00 02 come close to a start code but are none, so no unit is found.
    QTest::newRow("no start code") << QByteArray::fromHex("0000020101") << QList<int> {}
                                   << QList<int> {} << QList<int> {} << QList<int> {};
    // The leading aa belongs to no unit. The unit at offset 1 is its 3-byte start code alone, and
    // with no header byte to read its type is 0.
    QTest::newRow("start code at the end")
        << QByteArray::fromHex("aa000001") << QList<int> { 1 } << QList<int> { 3 }
        << QList<int> { 3 } << QList<int> { 0 };
}

void TestMediaClip::units()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, startCodes);
    QFETCH(QList<int>, types);
    QList<int> gotOffsets, gotSizes, gotStartCodes, gotTypes;
    // One list per field, so that comparing them also catches a unit too many or too few.
    for (const MediaClip::Unit &unit : MediaClip::units(bytes, MediaClip::Codec::H264)) {
        gotOffsets.append(int(unit.offset));
        gotSizes.append(int(unit.size));
        gotStartCodes.append(unit.startCode);
        gotTypes.append(unit.type);
    }
    QCOMPARE(gotOffsets, offsets);
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(gotStartCodes, startCodes);
    QCOMPARE(gotTypes, types);
}

void TestMediaClip::saveLoadRoundTrip()
{
    // The second frame's header byte 0x41 gives type 1, a slice that is not IDR, which fits its
    // key flag of false.
    const MediaClip clip(
        { { Sps264 + Idr264, true }, { QByteArray::fromHex("0000000141aa"), false } });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.clip"));
    QString error;
    QVERIFY2(clip.save(path, &error), qPrintable(error));
    MediaClip reread;
    QVERIFY2(reread.load(path, &error), qPrintable(error));
    QCOMPARE(reread.frameCount(), 2);
    QCOMPARE(reread.frame(0).data, clip.frame(0).data);
    QVERIFY(reread.frame(0).key);
    QVERIFY(!reread.frame(1).key);
    // Neither the constructor nor load() was told the codec; it has to be found from what was
    // saved.
    QCOMPARE(reread.codec(), MediaClip::Codec::H264);
}

void TestMediaClip::otherSizes_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::addColumn<QSize>("size");
    // 720 and 200 are no multiple of the coding block: the parameter sets crop.
    QTest::newRow("h264 1280x720") << MediaClip::Codec::H264 << QSize(1280, 720);
    QTest::newRow("h265 1280x720") << MediaClip::Codec::H265 << QSize(1280, 720);
    // H.264 codes in blocks of 16, so this picture is coded as at least 176x208 and cropped. A
    // reader that ignored the cropping would report the larger size.
    QTest::newRow("h264 168x200") << MediaClip::Codec::H264 << QSize(168, 200);
    QTest::newRow("h265 168x200") << MediaClip::Codec::H265 << QSize(168, 200);
}

// The benchmark's larger clips come from the same encoder and read back their size.
void TestMediaClip::otherSizes()
{
    QFETCH(MediaClip::Codec, codec);
    QFETCH(QSize, size);
    ClipSpec spec;
    spec.codec = codec;
    spec.size = size;
    spec.frames = 5;
    // Asks for key frames at 0, 2 and 4, so even five frames hold several of them.
    spec.keyInterval = 2;
    MediaClip clip;
    QString error;
    QVERIFY2(encodeClip(spec, clip, &error), qPrintable(error));
    // Encoding without an error is not enough: the finished clip is checked against the same spec,
    // and either step leaves its reason in `error`.
    QVERIFY2(checkClip(spec, clip, &error), qPrintable(error));
    QCOMPARE(clip.pictureSize(), size);
}

void TestMediaClip::cameraLike_data()
{
    QTest::addColumn<MediaClip::Codec>("codec");
    QTest::newRow("h264") << MediaClip::Codec::H264;
    QTest::newRow("h265") << MediaClip::Codec::H265;
}

// The benchmark's camera-like clip (there 720p at 2 Mbit/s for 2 s; here a quarter of the picture
// for 1.2 s, to stay short under ThreadSanitizer, at a rate neither encoder keeps on its own): a
// picture that changes everywhere, held near its bit rate, so that a predicted picture costs as a
// camera's does, not the few dozen bytes of the flat-colour clip; the structure is the one every
// clip has.
void TestMediaClip::cameraLike()
{
    QFETCH(MediaClip::Codec, codec);
    ClipSpec spec;
    spec.codec = codec;
    spec.size = QSize(640, 360);
    spec.frames = 30;
    // Puts key frames at 0 and 15, the two that the average at the end leaves out.
    spec.keyInterval = 15;
    spec.content = ClipSpec::Content::CameraLike;
    spec.bitRate = 200000;
    MediaClip clip;
    QString error;
    QVERIFY2(encodeClip(spec, clip, &error), qPrintable(error));
    QVERIFY2(checkClip(spec, clip, &error), qPrintable(error));
    qint64 predicted = 0;
    // Key frames are skipped because their size would hide predicted pictures that cost next to
    // nothing.
    for (const MediaClip::Frame &frame : clip.frames())
        predicted += frame.key ? 0 : frame.data.size();
    // Bytes to bits, divided by the playing time of frames / fps. At 25 frames a second the 30
    // frames last 1.2 s, so 30000 bytes come to 200000 bits per second.
    const double bitsPerSecond = clip.totalBytes() * 8.0 * spec.fps / spec.frames;
    // Allows 30 percent either way of the 200000 asked for, as a short clip gives rate control
    // little time to settle.
    QVERIFY2(bitsPerSecond > 0.14e6 && bitsPerSecond < 0.26e6,
        qPrintable(QString::number(bitsPerSecond)));
    // Averages over the 28 predicted frames. The division is between integers, so their total must
    // reach 28 * 401 = 11228 bytes. A failure prints the total, not the average.
    QVERIFY2(predicted / (spec.frames - 2) > 400, qPrintable(QString::number(predicted)));
}

ORVANE_TEST_MAIN(TestMediaClip)
#include "tst_mediaclip.moc"
