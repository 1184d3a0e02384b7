#include "guistallmeter.h"
#include "silentpeer.h"
#include "testmain.h"

#include "dttextfield.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

using TestSupport::GuiStallMeter;
using TestSupport::SilentPeer;

// Tests of the GUI thread's responsiveness lean on both: a silent peer that answered after all,
// or a meter that missed a stall, would let a frozen window pass.
class TestSilentPeer : public QObject
{
    Q_OBJECT
private slots:
    void acceptsAndNeverAnswers()
    {
        SilentPeer peer("127.0.0.7");
        QVERIFY(peer.isListening());
        const DT_DEVICE_PARAM record = peer.record();
        QCOMPARE(DtText::get(record.address), QStringLiteral("127.0.0.7"));
        QCOMPARE(record.port, peer.port());

        QTcpSocket first;
        QTcpSocket second;
        first.connectToHost(QStringLiteral("127.0.0.7"), quint16(peer.port()));
        second.connectToHost(QStringLiteral("127.0.0.7"), quint16(peer.port()));
        QVERIFY(first.waitForConnected(2000));
        QVERIFY(second.waitForConnected(2000));
        QVERIFY(peer.waitForAccepted(2, 2000));
        first.write("HELLO\n");
        QVERIFY(!first.waitForReadyRead(300));
        QCOMPARE(first.bytesAvailable(), 0);

        // A client that gives up is let go; the other link stays open.
        first.close();
        QTRY_COMPARE_WITH_TIMEOUT(peer.openCount(), 1, 2000);
        QCOMPARE(second.state(), QAbstractSocket::ConnectedState);

        peer.stop();
        QVERIFY(second.state() == QAbstractSocket::UnconnectedState
            || second.waitForDisconnected(2000));
        QCOMPARE(peer.acceptedCount(), 2);
    }

    void meterSeesABlockedThread()
    {
        GuiStallMeter meter;
        meter.start();
        QTest::qWait(100);
        QVERIFY2(meter.longestGapMs() < 150, qPrintable(QString::number(meter.longestGapMs())));
        QVERIFY(meter.ticks() > 2);

        QThread::msleep(200); // the event loop does not turn
        QTest::qWait(30);
        meter.stop();
        QVERIFY2(meter.longestGapMs() >= 190, qPrintable(QString::number(meter.longestGapMs())));

        // A stall that is still going on counts too.
        meter.start();
        QThread::msleep(120);
        QVERIFY(meter.longestGapMs() >= 110);
    }
};

ORVANE_TEST_MAIN(TestSilentPeer)
#include "tst_silentpeer.moc"
