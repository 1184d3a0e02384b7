// Cutting a byte stream into frames, as both the network layer and the device simulator do.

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
};

QTEST_GUILESS_MAIN(TestMariskProtocol)
#include "tst_mariskprotocol.moc"
