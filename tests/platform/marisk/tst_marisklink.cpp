// One connection's link against peers that misbehave on purpose: a link that breaks before its
// status callback is registered, and a device that sends faster than the reader hands frames on.

#include "mariskfixture.h"

#include "loopbackpeer.h"
#include "mariskprotocol.h"

#include <QElapsedTimer>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <thread>

using namespace MariskTest;
using namespace MariskProtocol;

namespace {

// A device on 127.0.0.1 for one connection: it answers the greeting and then runs its script on
// the socket, on a thread of its own, and closes the link when the script returns.
class ScriptedDevice
{
public:
    using Script = std::function<void(ScriptedDevice &device)>;

    explicit ScriptedDevice(Script script)
        : m_script(std::move(script))
    {
        m_listener = TestSupport::listenOnLoopback("127.0.0.1", m_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Ends the script's waits (also when a failed test never closed its side) and joins.
    ~ScriptedDevice()
    {
        ::shutdown(m_listener, SHUT_RDWR); // ends a wait in accept()
        {
            std::lock_guard<std::mutex> lock(m_fdMutex);
            if (m_fd >= 0)
                ::shutdown(m_fd, SHUT_RDWR);
        }
        m_thread.join();
        ::close(m_listener);
    }

    DT_DEVICE_PARAM record() const
    {
        return TestSupport::loopbackRecord("127.0.0.1", m_port, 13, 201);
    }

    // The next frame from the client; false when the link ended.
    bool read(Frame &frame)
    {
        char buffer[4096];
        for (;;) {
            bool broken = false;
            if (m_frames.next(frame, broken))
                return true;
            if (broken)
                return false;
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            m_frames.append(buffer, got);
        }
    }
    bool answer(const Frame &request, qint32 result)
    {
        Writer out;
        out.i32(result);
        return send(encodeFrame(OpAnswer, request.seq, out.data()));
    }
    bool send(const QByteArray &bytes)
    {
        return TestSupport::sendAll(m_fd, bytes.constData(), size_t(bytes.size()));
    }
    // Reads until the client has closed its side.
    void drain()
    {
        Frame frame;
        while (read(frame)) { }
    }

private:
    void serve()
    {
        {
            std::lock_guard<std::mutex> lock(m_fdMutex);
            m_fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (m_fd < 0)
                return;
        }
        Frame hello;
        if (read(hello) && hello.op == OpHello && answer(hello, ResultOk))
            m_script(*this);
        std::lock_guard<std::mutex> lock(m_fdMutex);
        ::close(m_fd);
        m_fd = -1;
    }

    Script m_script;
    int m_listener = -1;
    std::mutex m_fdMutex; // guards m_fd against the destructor's shutdown
    int m_fd = -1;
    int m_port = 0;
    FrameReader m_frames;
    std::thread m_thread;
};

// Disconnects when the test function ends, also after a failed check, so that no callback of
// the link reaches a recorder that the test function has left behind.
struct DisconnectAtEnd
{
    DEVICE_CONTEXT *context;
    ~DisconnectAtEnd() { DtDisConnectDevice(context); }
};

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
