// Cutting a byte stream into frames and reading stream payloads, as both the network layer and
// the device simulator do.

#include "mariskprotocol.h"

#include <QElapsedTimer>
#include <QTest>

using namespace MariskProtocol;

class TestMariskProtocol : public QObject
{
    Q_OBJECT

private slots:
    void burstOfSmallFrames_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("the burst in one piece") << 0;
        QTest::newRow("the burst as the reader reads it") << 64 * 1024;
        QTest::newRow("frames cut in two") << 37;
    }

    // A million small frames held at once are taken in time that grows with their number, in
    // order and whole, also when the pieces that arrive cut frames apart.
    void burstOfSmallFrames()
    {
        QFETCH(int, piece);
        constexpr int Frames = 1000000;
        QByteArray burst;
        burst.reserve(qsizetype(Frames) * (HeaderSize + 1));
        for (int i = 0; i < Frames; ++i)
            burst.append(encodeFrame(OpAnswer, quint32(i), QByteArray(1, char(i))));
        const qsizetype step = piece > 0 ? piece : burst.size();

        QElapsedTimer timer;
        timer.start();
        FrameReader reader;
        int taken = 0;
        bool whole = true;
        for (qsizetype at = 0; at < burst.size(); at += step) {
            reader.append(burst.constData() + at, std::min(step, burst.size() - at));
            Frame frame;
            bool broken = false;
            while (reader.next(frame, broken)) {
                whole = whole && frame.op == OpAnswer && frame.seq == quint32(taken)
                    && frame.payload == QByteArray(1, char(taken));
                ++taken;
            }
            QVERIFY(!broken);
        }
        // About 0.1 s here; a reader that moved the rest of the buffer for every frame would
        // take hours.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(taken, Frames);
        QVERIFY(whole);
        QCOMPARE(reader.buffered(), qsizetype(0));
    }

    void openStreamPayloads_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        OpenStream playback;
        playback.streamId = 5;
        playback.kind = StreamPlayback;
        playback.channel = 1;
        playback.credits = 32;
        playback.requestData = QByteArray("key", 4);
        playback.files = QByteArray(2 * RecordFileSize, 'f');
        const QByteArray good = encodeOpenStream(playback);
        OpenStream live;
        live.streamId = 6;
        live.kind = StreamLive;
        QTest::newRow("playback with two files") << good << true;
        QTest::newRow("live view") << encodeOpenStream(live) << true;
        QTest::newRow("a file cut short") << good.left(good.size() - 1) << false;
        QTest::newRow("a byte too many") << good + QByteArray(1, '\0') << false;
        QByteArray negative = good;
        qToLittleEndian<qint32>(-1, negative.data() + 20 + RequestDataSize);
        QTest::newRow("negative file count") << negative << false;
        QByteArray huge = good;
        qToLittleEndian<qint32>(0x7fffffff, huge.data() + 20 + RequestDataSize);
        QTest::newRow("file count past the frame limit") << huge << false;
        QByteArray kind = good;
        qToLittleEndian<qint32>(9, kind.data() + 4);
        QTest::newRow("unknown kind") << kind << false;
        QByteArray credits = good;
        qToLittleEndian<qint32>(-5, credits.data() + 16);
        QTest::newRow("negative credits") << credits << false;
    }

    // The server reads an open within its length only; what the client encodes reads back.
    void openStreamPayloads()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        OpenStream open;
        QCOMPARE(decodeOpenStream(payload, open), accepted);
        if (accepted && open.kind == StreamPlayback) {
            QCOMPARE(open.streamId, 5);
            QCOMPARE(open.requestData.size(), RequestDataSize);
            QCOMPARE(open.requestData.left(4), QByteArray("key", 4));
            QCOMPARE(open.files, QByteArray(2 * RecordFileSize, 'f'));
        }
    }

    void mediaPayloads_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("stream id only") << 4 << false;
        QTest::newRow("one byte short of the header") << 4 + MediaHeaderSize - 1 << false;
        QTest::newRow("header, empty unit") << 4 + MediaHeaderSize << true;
        QTest::newRow("header and unit") << 4 + MediaHeaderSize + 100 << true;
    }

    // A MEDIA payload shorter than its stream id and header is refused; a longer one gives the
    // header as sent and the unit after it.
    void mediaPayloads()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        DT_MEDIA_HEADER header {};
        header.frameNumber = 77;
        header.codec = DT_CODEC_H265;
        header.flags = DT_MEDIA_KEY_FRAME;
        header.timeStamp = 123456789;
        const QByteArray unit(qMax(0, size - 4 - MediaHeaderSize), 'u');
        const QByteArray payload = encodeMedia(9, header, unit.constData(), unit.size()).left(size);
        qint32 id = 0;
        DT_MEDIA_HEADER read {};
        const char *data = nullptr;
        qsizetype length = -1;
        QCOMPARE(decodeMedia(payload, id, read, data, length), accepted);
        if (!accepted)
            return;
        QCOMPARE(id, 9);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&read), MediaHeaderSize),
            QByteArray(reinterpret_cast<const char *>(&header), MediaHeaderSize));
        QCOMPARE(QByteArray(data, length), unit);
    }
};

QTEST_GUILESS_MAIN(TestMariskProtocol)
#include "tst_mariskprotocol.moc"
