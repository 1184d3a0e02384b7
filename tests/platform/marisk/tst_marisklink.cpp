// One connection's link against peers that misbehave on purpose: a link that breaks before its
// status callback is registered, and a device that sends faster than the reader hands frames on.

#include "mariskfixture.h"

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
    std::atomic<bool> inOrder { true };
    std::atomic<qsizetype> largestData { 0 };

    static void event(const void *, int a, int b, void *user)
    {
        auto *self = static_cast<EventCounter *>(user);
        if (a != self->count.load())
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
    // order, in bounded time, and the reader never holds more than the read-ahead bound (or one
    // frame, when a frame is larger) read ahead.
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
            // The burst starts once the client has its event callback (its heartbeat tells).
            Frame frame;
            bool reading = device.read(frame);
            while (reading && frame.op != OpHeartbeat)
                reading = device.read(frame);
            if (reading && device.answer(frame, ResultOk) && device.send(burst))
                device.drain();
        });
        Context context({ flooding.record() }, ModuleId);
        QCOMPARE(DtConnectDevice(context.get()), 0);
        EventCounter counter;
        DisconnectAtEnd disconnect { context.get() };
        QCOMPARE(DtSetEventCallback(context.get(), &EventCounter::event, &counter), 0);
        MariskTest_TakeReadAheadPeak();

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(DtSendHeartbeat(context.get()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(counter.count.load(), events, 30000);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(counter.inOrder);
        QCOMPARE(counter.largestData.load(), qsizetype(dataBytes));
        const long long peak = MariskTest_TakeReadAheadPeak();
        QVERIFY2(peak <= std::max<qsizetype>(MARISK_READ_AHEAD_BYTES, frameSize),
            qPrintable(QString::number(peak)));
        QCOMPARE(DtDisConnectDevice(context.get()), 0);
    }
};

QTEST_GUILESS_MAIN(TestMariskLink)
#include "tst_marisklink.moc"
