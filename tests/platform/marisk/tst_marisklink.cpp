// One connection's link against peers that misbehave on purpose: a link that breaks before its
// status callback is registered, a device that sends faster than the reader hands frames on, and
// alarm and event frames that do not hold what they claim.

#include "mariskfixture.h"

#include "roguepeer.h"
#include "scripteddevice.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>

using namespace MariskTest;
using namespace MariskProtocol;

namespace {

// Counts device events and checks that they come in the order sent (each carries its number).
struct EventCounter
{
    std::atomic<int> count { 0 };
    std::atomic<int> last { -1 };
    std::atomic<bool> inOrder { true };
    std::atomic<qsizetype> largestData { 0 };

    static void event(const void *, int a, int b, void *user)
    {
        auto *self = static_cast<EventCounter *>(user);
        if (a <= self->last.exchange(a))
            self->inOrder = false;
        self->largestData = std::max<qsizetype>(self->largestData, b);
        ++self->count;
    }
};

} // namespace

class TestMariskLink : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(InitializeMarisk() >= 0);
        QVERIFY(RegisterMariskLibrary(ModuleId, "Xandrel.dll") >= 0);
        DT_DEVICE_PARAM probe {};
        Context context({ probe }, ModuleId);
        QCOMPARE(DtSetWaitTime(context.get(), 1000, 1500, 400), 0);
    }

    void cleanup()
    {
        ReleaseMarisk();
        QCOMPARE(Marisk_LiveThreads(), 0);
    }

    void breakBeforeTheStatusCallbackIsReported_data()
    {
        QTest::addColumn<bool>("simulator");
        QTest::newRow("the simulated device drops the link") << true;
        QTest::newRow("a device closes right after the greeting") << false;
    }

    // The link breaks between the connect and the registration of the status callback: the
    // break is reported once the callback is there.
    void breakBeforeTheStatusCallbackIsReported()
    {
        QFETCH(bool, simulator);
        DevSim sim({ device("127.0.0.2") });
        QVERIFY(sim.start());
        ScriptedDevice closing([](ScriptedDevice &) {});
        Context context({ simulator ? sim.deviceRecord(0) : closing.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        if (simulator) {
            sim.dropLinks(0);
            QTRY_COMPARE(sim.openLinks(0), 0);
        }
        QTest::qWait(300); // the layer's reader has seen the end of the link by now

        Recorder status;
        DisconnectAtEnd disconnect { context.get() };
        QCOMPARE(DtSetConnectStatusInform(context.get(), &Recorder::status, &status), 0);
        QVERIFY(status.waitFor(1));
        QCOMPARE(status.calls().first().value, int(MARISK_STATUS_DISCONNECTED));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        QCOMPARE(status.count(), 1);
    }

    void readAheadIsBounded_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("dataBytes");
        QTest::newRow("a burst of small frames") << 200000 << 0;
        QTest::newRow("frames larger than the bound") << 6 << 1024 * 1024;
    }

    // A device sends a burst of events as fast as loopback carries it: every event arrives, in
    // order, or is counted as dropped (what a callback cannot take in time does not pile up), in
    // bounded time, and the reader never holds more than the read-ahead bound (or one frame, when
    // a frame is larger) read ahead.
    void readAheadIsBounded()
    {
        QFETCH(int, events);
        QFETCH(int, dataBytes);
        QByteArray burst;
        for (int i = 0; i < events; ++i) {
            Writer event;
            event.i32(i).i32(dataBytes).blob(QByteArray(dataBytes, 'e'));
            burst.append(encodeFrame(OpEvent, 0, event.data()));
        }
        const qsizetype frameSize = burst.size() / events;
        ScriptedDevice flooding([&burst](ScriptedDevice &device) {
            // The burst starts once the client has its event callback and reception (its
            // heartbeat tells).
            Frame frame;
            bool reading = device.read(frame);
            while (reading && frame.op != OpHeartbeat)
                reading = device.answer(frame, ResultOk) && device.read(frame);
            if (reading && device.answer(frame, ResultOk) && device.send(burst))
                device.drain();
        });
        Context context({ flooding.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        EventCounter counter;
        DisconnectAtEnd disconnect { context.get() };
        QCOMPARE(DtSetEventCallback(context.get(), &EventCounter::event, &counter), 0);
        QCOMPARE(DtEvent(context.get()), 0);
        QCOMPARE(DtStartEvent(context.get()), 0);
        MariskTest_TakeReadAheadPeak();
        const long long droppedBefore = Marisk_DroppedDeliveries();

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(DtSendHeartbeat(context.get()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            counter.count.load() + (Marisk_DroppedDeliveries() - droppedBefore), events, 30000);
        QVERIFY(counter.count > 0);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(counter.inOrder);
        QCOMPARE(counter.largestData.load(), qsizetype(dataBytes));
        const long long peak = MariskTest_TakeReadAheadPeak();
        QVERIFY2(peak <= std::max<qsizetype>(MARISK_READ_AHEAD_BYTES, frameSize),
            qPrintable(QString::number(peak)));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
    }

    void deviceFramesAreChecked_data()
    {
        using TestSupport::RoguePeer;
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("reception");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("malformed");
        QTest::addColumn<int>("dropped");
        const QByteArray motion = RoguePeer::eventFrame(4, 2, "motion");
        QTest::newRow("an event while reception is started") << motion << true << 1 << 0 << 0;
        QTest::newRow("an event without reception") << motion << false << 0 << 0 << 1;
        QTest::newRow("an empty event") << RoguePeer::eventFrame(4, 2, "") << true << 1 << 0 << 0;
        QTest::newRow("a negative size")
            << RoguePeer::eventFrame(4, 2, -1, "") << true << 0 << 1 << 0;
        QTest::newRow("a size past the frame")
            << RoguePeer::eventFrame(4, 2, 100, "motion") << true << 0 << 1 << 0;
        QTest::newRow("bytes after the event")
            << RoguePeer::eventFrame(4, 2, 2, "motion") << true << 0 << 1 << 0;
        QTest::newRow("a device event of the SDK's player-message kind, short")
            << RoguePeer::eventFrame(1, 1, QByteArray("\x05\x00", 2)) << true << 0 << 1 << 0;
        QTest::newRow("a device event of the SDK's player-message kind, full size")
            << RoguePeer::eventFrame(1, 1, QByteArray(8, '\x05')) << true << 0 << 1 << 0;
        QTest::newRow("a short alarm")
            << encodeFrame(OpAlarm, 0, Writer().i32(1).i32(2).data()) << true << 0 << 1 << 0;
    }

    // Alarms and events are taken as the protocol has them: an event reaches the callback only
    // while event reception is started; a frame whose sizes do not add up, or an event posing
    // as the SDK's own player message, is dropped and counted, and the link goes on (the alarm
    // sent after it arrives).
    void deviceFramesAreChecked()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, reception);
        QFETCH(int, delivered);
        QFETCH(int, malformed);
        QFETCH(int, dropped);
        TestSupport::RoguePeer peer;
        Context context({ peer.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        Recorder &events = recorders.make();
        Recorder &alarms = recorders.make();
        DisconnectAtEnd disconnect { context.get() };
        QCOMPARE(DtLoginDevice(context.get()), 0);
        QCOMPARE(DtSetEventCallback(context.get(), &Recorder::event, &events), 0);
        QCOMPARE(DtSetAlarmCallback(context.get(), &alarm, &alarms), 0);
        QCOMPARE(DtAlarm(context.get()), 0);
        QCOMPARE(DtStartAlarm(context.get()), 0);
        QCOMPARE(DtEvent(context.get()), 0);
        if (reception) {
            QCOMPARE(DtStartEvent(context.get()), 0);
        } else {
            // Started and stopped again: reception is over.
            QCOMPARE(DtStartEvent(context.get()), 0);
            QCOMPARE(DtStopEvent(context.get()), 0);
        }
        const long long malformedBefore = Marisk_MalformedFrames();
        const long long droppedBefore = Marisk_DroppedDeliveries();

        peer.send(frame + TestSupport::RoguePeer::alarmFrame(7, 8, 9));
        // One callback thread runs both callbacks in the order the frames came.
        QVERIFY(alarms.waitFor(1));
        QCOMPARE(alarms.calls().first().value, 7);
        QCOMPARE(events.count(), delivered);
        if (delivered > 0) {
            QCOMPARE(events.calls().first().value, 4);
            QCOMPARE(events.calls().first().type, 2);
            QCOMPARE(events.calls().first().record, frame.mid(HeaderSize + 12));
        }
        QCOMPARE(Marisk_MalformedFrames() - malformedBefore, malformed);
        QCOMPARE(Marisk_DroppedDeliveries() - droppedBefore, dropped);
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
        QVERIFY(peer.waitForLinkEnd(5000));
    }

private:
    static int alarm(int a, int b, int c, void *user)
    {
        Recorder::alarm(a, b, c, user);
        return 0;
    }

    Recorders recorders;
};

QTEST_GUILESS_MAIN(TestMariskLink)
#include "tst_marisklink.moc"
