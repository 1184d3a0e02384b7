// Alarm and event reception, PTZ and manual-record commands, playback control and picture
// downloads through the SDK's exports, against simulated devices over loopback.

#include "sdknetworkfixture.h"
#include "testmain.h"
#include "tracerecorder.h"

#include "ctaskobject.h"
#include "mariskprotocol.h"
#include "mediaclip.h"
#include "mutexobject.h"
#include "plevane.h"
#include "residentmemory.h"
#include "roguepeer.h"
#include "stopduringcall.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace SdkNetwork;
using ClientSDK::CReferenceHolder;
using ClientSDK::CTaskObject;
using ClientSDK::TraceStream;

namespace {

intptr_t pathArgument(const QByteArray &path)
{
    return reinterpret_cast<intptr_t>(path.constData());
}

DT_PLAYBACK_CONTROL controlRecord(const QByteArray &key, int command = DT_PLAYBACK_PAUSE)
{
    DT_PLAYBACK_CONTROL control {};
    std::memcpy(control.key, key.constData(), size_t(qMin<qsizetype>(key.size(), 72)));
    control.command = command;
    return control;
}

int frameIgnored(int, DT_FRAME_INFO *, void *)
{
    return 0;
}

// A playback of the device's first recorded file of channel 0, opened straight on the
// connection's network context under `key`: the device then takes controls for that key.
class DevicePlayback
{
public:
    DevicePlayback(int connection, const DevSim &sim, const QByteArray &key)
        : m_context(sdk().FindConnection(connection)->GetContext())
        , m_files(sim.recordFiles(0, 0))
    {
        m_channel = Alloc_CHANNEL_CONTEXT(m_context->deviceWord, 0, 1);
        DT_PLAYBACK_REQUEST request {};
        std::memcpy(request.key, key.constData(), size_t(qMin<qsizetype>(key.size(), 71)));
        request.count = 1;
        request.files = m_files.constData();
        m_result = DtPlaybackRecord(m_context.get(), m_channel, &request, &frameIgnored, nullptr);
    }
    ~DevicePlayback()
    {
        DtPlaybackStop(m_context.get(), m_channel);
        Free_CHANNEL_CONTEXT(m_channel);
    }
    DevicePlayback(const DevicePlayback &) = delete;
    DevicePlayback &operator=(const DevicePlayback &) = delete;

    int result() const { return m_result; }

private:
    ClientSDK::CConnection::Context m_context;
    QList<DT_RECORD_FILE> m_files;
    CHANNEL_CONTEXT *m_channel = nullptr;
    int m_result = -1;
};

// A playback task of the SDK under `key`, holding a decoder or not, as a running playback holds
// them. Its handle leaves the registry with removeTask().
CReferenceHolder<CTaskObject> localPlayback(const QByteArray &key, bool withDecoder)
{
    CReferenceHolder<CTaskObject> task = sdk().CreateTask(CTaskObject::TypePlayback);
    ThreadLib::MutexObject lock(task->m_mutex);
    std::memcpy(task->m_request.key, key.constData(), size_t(qMin<qsizetype>(key.size(), 71)));
    if (withDecoder) {
        CODEC_CONTEXT *codec = Alloc_CODEC_CONTEXT();
        codec->displayModuleId = sdk().FindPlevanePlugin(0, 0);
        codec->mode = 2;
        codec->media[9] = char(0x60);
        if (DtOpenCodecObject(codec) != 0 || DtStartPlay(codec, nullptr) != 0)
            qFatal("decoder");
        task->m_codec = codec;
    }
    return task;
}

void removeTask(CReferenceHolder<CTaskObject> &task)
{
    const int handle = task->GetID();
    task.reset();
    sdk().RemoveTask(handle);
}

// A connection to the simulated device, logged in: its handle, or -1.
int loggedInTo(const DevSim &sim, int device = 0)
{
    const int connection = connectTo(sim, device);
    return connection >= 0 && DtSdkLoginDevice(connection) == 0 ? connection : -1;
}

// A simulated camera and a logged-in connection to it.
struct Camera
{
    Camera()
        : sim({ TestSupport::simulatedCamera("127.0.0.2") })
    {
        if (sim.start()) {
            connection = loggedInTo(sim);
            device = sim.deviceRecord(0);
        }
    }
    bool ready() const { return connection >= 0; }

    DevSim sim;
    int connection = -1;
    DT_DEVICE_PARAM device {};
};

// The camera with a playback running on the device under `key` (see DevicePlayback).
struct CameraPlayback : Camera
{
    explicit CameraPlayback(const QByteArray &key)
    {
        if (Camera::ready())
            remote = std::make_unique<DevicePlayback>(connection, sim, key);
    }
    bool ready() const { return remote && remote->result() == 0; }
    // Sends a playback control for `key` through the SDK.
    int control(const QByteArray &key, int command = DT_PLAYBACK_PAUSE) const
    {
        const DT_PLAYBACK_CONTROL record = controlRecord(key, command);
        return DtSdkPlaybackControl(connection, &device, 0, 0, &record);
    }

    std::unique_ptr<DevicePlayback> remote;
};

// A playback through the SDK of the camera's first recorded file of channel 0 under `key`,
// decoding: a decoded-frame callback counts the pictures.
struct SdkPlayback
{
    SdkPlayback(const Camera &camera, const QByteArray &key)
        : key(key)
        , files(camera.sim.recordFiles(0, 0))
    {
        DT_PLAYBACK_REQUEST request {};
        std::memcpy(request.key, key.constData(), size_t(qMin<qsizetype>(key.size(), 71)));
        request.count = 1;
        request.files = files.constData();
        task = DtSdkPlayback(camera.connection, 0, &request);
        started = task >= 0
            && DtSdkSetCodecCallback(task, 0, 0, 0, &SdkPlayback::picture, this) == 1
            && DtSdkStartPlayback(task) >= 0;
    }
    ~SdkPlayback() { DtSdkStopPlayback(task); }
    SdkPlayback(const SdkPlayback &) = delete;
    SdkPlayback &operator=(const SdkPlayback &) = delete;

    int control(const Camera &camera, int command) const
    {
        const DT_PLAYBACK_CONTROL record = controlRecord(key, command);
        return DtSdkPlaybackControl(camera.connection, &camera.device, 0, 0, &record);
    }
    static void picture(int, intptr_t, void *user) { ++static_cast<SdkPlayback *>(user)->pictures; }

    const QByteArray key;
    const QList<DT_RECORD_FILE> files;
    int task = -1;
    bool started = false;
    std::atomic<int> pictures { 0 };
};

// Alarms and events taken by a caller that needs 5 ms for each.
struct SlowCaller
{
    std::atomic<int> count { 0 };

    static void take(void *user)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++static_cast<SlowCaller *>(user)->count;
    }
    static void alarm(int, int, int, void *user) { take(user); }
    static void event(const void *, int, int, void *user) { take(user); }
};

int countOf(const QStringList &lines, const QString &line)
{
    return int(lines.count(line));
}

} // namespace

class TestSdkDeviceTasks : public QObject
{
    Q_OBJECT

    CallbackRecorders recorders;
    SlowCaller slowCaller; // outlives every connection a failed check leaves to the cleanup

private slots:
    void init()
    {
        QVERIFY(startSdk());
        QVERIFY(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll") >= 0);
        PlevaneTest_Reset();
        MariskTest_Reset();
    }
    void cleanup()
    {
        stopSdk();
        QCOMPARE(Plevane_LiveThreads(), 0);
    }

    // Alarms reach the task's callback until the stop; one that still arrives for a stopped
    // task gives the log line and the trace only.
    void alarmsUntilStopped()
    {
        Camera camera;
        QVERIFY(camera.ready());
        CallbackRecorder &alarms = recorders.make();
        TraceRecorder traces;

        const int task = DtSdkAlarm(camera.connection);
        QVERIFY(task >= 0);
        QCOMPARE(DtSdkSetAlarmCallback(task, &CallbackRecorder::alarm, &alarms), 1);
        QCOMPARE(DtSdkAddAlarmParam(task, 1, 2, 3, 4), 0);
        QCOMPARE(DtSdkStartAlarm(task), 0);
        QTRY_COMPARE(camera.sim.alarmLinks(0), 1);
        camera.sim.raiseAlarm(0, 7, 8, 9);
        QVERIFY(alarms.waitFor(1));
        QCOMPARE(alarms.calls().first().value, 7);
        QCOMPARE(alarms.calls().first().type, 8);
        QCOMPARE(alarms.calls().first().tag, 9);
        const QString received = QStringLiteral("Receive Alarm From Plug-In ID = %1").arg(task);
        QCOMPARE(countOf(traces.texts(TraceStream::Log), received), 1);
        QCOMPARE(countOf(traces.texts(TraceStream::Log), QStringLiteral("Alarm Call Back")), 1);

        QCOMPARE(DtSdkStopAlarm(task), 0);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(camera.sim.alarmLinks(0), 0);
        QCOMPARE(traces.texts(TraceStream::Output).first(), QStringLiteral("@@@ DtSdkAlarm @@@\n"));

        // Reception opened again without a callback of its own: the link still names the stopped
        // task.
        const int again = DtSdkAlarm(camera.connection);
        QVERIFY(again >= 0);
        QCOMPARE(DtSdkStartAlarm(again), 0);
        camera.sim.raiseAlarm(0, 1, 1, 1);
        const QString late
            = QStringLiteral("Alarm data still arrive after task closed id=%1\n").arg(task);
        QTRY_COMPARE(countOf(traces.texts(TraceStream::Error), late), 1);
        QCOMPARE(countOf(traces.texts(TraceStream::Log), received), 2);
        QCOMPARE(alarms.count(), 1);
        QCOMPARE(DtSdkStopAlarm(again), 0);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
    }

    void floodIsBounded_data()
    {
        using TestSupport::RoguePeer;
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("events");
        QTest::addColumn<bool>("cleanUp"); // the flood ends with the SDK's clean-up
        const QByteArray alarm = RoguePeer::alarmFrame(1, 2, 3);
        QTest::newRow("alarms") << alarm << false << false;
        QTest::newRow("64 KiB events")
            << RoguePeer::eventFrame(4, 2, QByteArray(64 * 1024, 'e')) << true << false;
        QTest::newRow("alarms, ended by the clean-up") << alarm << false << true;
    }

    // A device floods alarms or events as fast as loopback carries them to a caller that takes
    // 5 ms for each: memory stays bounded, what the caller cannot take is dropped and counted,
    // and a disconnect (or the clean-up) in the middle of the flood waits for the callback that
    // runs, not for a queue to drain.
    void floodIsBounded()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, events);
        QFETCH(bool, cleanUp);
        TestSupport::RoguePeer peer;
        QVERIFY(peer.isListening());
        const DT_DEVICE_PARAM record = peer.record();
        const int connection = DtSdkConnectDevice(&record, 1);
        QVERIFY(connection >= 0);
        QCOMPARE(DtSdkLoginDevice(connection), 0);
        slowCaller.count = 0;
        if (events) {
            QCOMPARE(DtSdkSetEventCallback(connection, &SlowCaller::event, &slowCaller), 0);
            const int task = DtSdkEvent(connection);
            QVERIFY(task >= 0);
            QCOMPARE(DtSdkStartEvent(task), 0);
        } else {
            const int task = DtSdkAlarm(connection);
            QVERIFY(task >= 0);
            QCOMPARE(DtSdkSetAlarmCallback(task, &SlowCaller::alarm, &slowCaller), 1);
            QCOMPARE(DtSdkStartAlarm(task), 0);
        }
        const long long droppedBefore = Marisk_DroppedDeliveries();
        const qint64 startKiB = TestSupport::residentMemoryKiB();
        QVERIFY(startKiB > 0);
        qint64 peakKiB = startKiB;
        peer.flood(frame, 10000); // ended by the disconnect
        QElapsedTimer flooding;
        flooding.start();
        while (flooding.elapsed() < 2000) {
            QTest::qWait(25);
            peakKiB = std::max(peakKiB, TestSupport::residentMemoryKiB());
        }
        const long long flooded = peer.floodedFrames();

        QElapsedTimer closing;
        closing.start();
        if (cleanUp)
            QCOMPARE(BrisaroCleanup(), 1);
        else
            QCOMPARE(DtSdkDisConnectDevice(connection), 1);
        const qint64 closeMs = closing.elapsed();
        if (cleanUp)
            QVERIFY(startSdk()); // for the clean-up after the test
        peakKiB = std::max(peakKiB, TestSupport::residentMemoryKiB());

        QVERIFY(slowCaller.count > 0);
        QVERIFY2(closeMs < 1000, qPrintable(QStringLiteral("%1 ms").arg(closeMs)));
        if (TestSupport::residentGrowthIsMeasurable) {
            QVERIFY2(peakKiB - startKiB < 64 * 1024,
                qPrintable(QStringLiteral("%1 KiB more after %2 frames")
                               .arg(peakKiB - startKiB)
                               .arg(flooded)));
        }
        // What the caller could not take was dropped, not kept.
        QVERIFY(Marisk_DroppedDeliveries() > droppedBefore);
        QVERIFY(peer.waitForLinkEnd(5000));
    }

    // After a disconnect the task has no connection: add, start and stop answer -1 with their
    // traces, the delete still answers 1; stale handles answer -1.
    void alarmTaskAfterDisconnect()
    {
        Camera camera;
        QVERIFY(camera.ready());
        const int task = DtSdkAlarm(camera.connection);
        QVERIFY(task >= 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
        TraceRecorder traces;
        QCOMPARE(DtSdkDelAlarmParam(task, 1, 2, 3, 4), 1);
        QCOMPARE(DtSdkAddAlarmParam(task, 1, 2, 3, 4), -1);
        QCOMPARE(DtSdkSetAlarmCallback(task, &CallbackRecorder::alarm, nullptr), 1);
        QCOMPARE(DtSdkStartAlarm(task), -1);
        QCOMPARE(DtSdkStopAlarm(task), -1);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDelAlarmParam(task, 1, 2, 3, 4), -1);
        QCOMPARE(DtSdkSetAlarmCallback(task, &CallbackRecorder::alarm, nullptr), -1);
        QCOMPARE(traces.texts(TraceStream::Error),
            QStringList({ "DtSdkDelAlarmParam\n", "DtSdkAddAlarmParam\n", "DtSdkSetAlarmCallback\n",
                "DtSdkStartAlarm\n", "Cannot StartAlarm\n", "DtSdkStopAlarm\n",
                "Cannot StopAlarm\n", "DtSdkDelAlarmParam\n", "DtSdkSetAlarmCallback\n" }));

        traces.clear();
        QCOMPARE(DtSdkAlarm(camera.connection), -1);
        QCOMPARE(DtSdkEvent(12345), -1);
        QCOMPARE(traces.texts(TraceStream::Error),
            QStringList({ "Invalid Connection\n", "Invalid Connection\n" }));
        QCOMPARE(sdk().TaskCount(), 0);
    }

    // The caller's alarm callback may stop its own task: the call returns, nothing is left.
    void alarmCallbackStopsItsTask()
    {
        Camera camera;
        QVERIFY(camera.ready());
        struct Stopper
        {
            std::atomic<int> task { -1 };
            std::atomic<int> result { 99 };
            static void alarm(int, int, int, void *user)
            {
                auto *self = static_cast<Stopper *>(user);
                self->result = DtSdkStopAlarm(self->task);
            }
        };
        static Stopper stopper;
        stopper.task = DtSdkAlarm(camera.connection);
        QVERIFY(stopper.task >= 0);
        QCOMPARE(DtSdkSetAlarmCallback(stopper.task, &Stopper::alarm, &stopper), 1);
        QCOMPARE(DtSdkStartAlarm(stopper.task), 0);
        camera.sim.raiseAlarm(0, 1, 2, 3);
        QTRY_COMPARE(stopper.result.load(), 0);
        QCOMPARE(sdk().TaskCount(), 0);
        QTRY_COMPARE(camera.sim.alarmLinks(0), 0);
    }

    // Events reach the connection's event callback while an event reception is started, and
    // only then; a stopped reception starts again on the same task, which only the close removes.
    void events()
    {
        Camera camera;
        QVERIFY(camera.ready());
        CallbackRecorder &events = recorders.make();
        QCOMPARE(DtSdkSetEventCallback(camera.connection, &CallbackRecorder::event, &events), 0);
        // Each event is followed by a heartbeat: once its answer is back, the event before it
        // has been read.
        camera.sim.sendEvent(0, 4, 2, "before the reception");
        QCOMPARE(DtSdkSendHeartbeat(camera.connection), 0);
        TraceRecorder traces;
        const int task = DtSdkEvent(camera.connection);
        QVERIFY(task >= 0);
        camera.sim.sendEvent(0, 4, 2, "opened, not started");
        QCOMPARE(DtSdkSendHeartbeat(camera.connection), 0);
        QCOMPARE(DtSdkAddEventParam(task, 5, 6, 7, 8), 0);
        QCOMPARE(DtSdkStartEvent(task), 0);
        QCOMPARE(DtSdkStopEvent(task), 0);
        camera.sim.sendEvent(0, 4, 2, "stopped");
        QCOMPARE(DtSdkSendHeartbeat(camera.connection), 0);
        QCOMPARE(sdk().TaskCount(), 1);
        QCOMPARE(DtSdkStartEvent(task), 0);
        camera.sim.sendEvent(0, 4, 2, "motion");
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.calls().first().record, QByteArray("motion"));
        QCOMPARE(events.count(), 1);
        QCOMPARE(DtSdkDelEventParam(task, 5, 6, 7, 8), 1);
        QCOMPARE(DtSdkCloseEvent(task), 0);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkCloseEvent(task), -1);
        QCOMPARE(DtSdkStopEvent(task), -1);

        QList<int> actions;
        for (const DevSimSubscription &s : camera.sim.subscriptions(0)) {
            QCOMPARE(s.kind, MariskProtocol::SubscribeEvent);
            actions.append(s.action);
        }
        using namespace MariskProtocol;
        QCOMPARE(actions,
            QList<int>({ SubscriptionOpen, SubscriptionAdd, SubscriptionStart, SubscriptionStop,
                SubscriptionStart, SubscriptionDelete, SubscriptionClose }));
        QCOMPARE(camera.sim.subscriptions(0).at(1).values[3], qint64(8));
        QCOMPARE(traces.texts(TraceStream::Error),
            QStringList({ "DtSdkAddEventParam\n", "DtSdkStartEvent\n", "DtSdkStopEvent\n",
                "DtSdkStartEvent\n", "DtSdkDelEventParam\n", "DtSdkStopEvent\n" }));
        QCOMPARE(traces.texts(TraceStream::Output).first(), QStringLiteral("@@@ DtSdkEvent @@@\n"));
    }

    // A command goes over the connection that serves the device named by the record, whatever
    // connection handle came with it; a device no connection serves gets nothing.
    void deviceCommands_data()
    {
        QTest::addColumn<int>("op");
        QTest::newRow("PTZ") << int(MariskProtocol::OpPtz);
        QTest::newRow("manual record") << int(MariskProtocol::OpManualRecord);
    }
    void deviceCommands()
    {
        QFETCH(int, op);
        DevSim sim({ TestSupport::simulatedCamera("127.0.0.2"),
            TestSupport::simulatedCamera("127.0.0.3") });
        QVERIFY(sim.start());
        const int first = loggedInTo(sim, 0);
        QVERIFY(loggedInTo(sim, 1) >= 0);
        const auto command
            = [op](int connection, const DT_DEVICE_PARAM *device, int channel, int value) {
                  return op == MariskProtocol::OpPtz
                      ? DtSdkPtzControl(connection, device, 0, channel, value)
                      : DtSdkManualRecord(connection, device, 0, channel, value);
              };
        TraceRecorder traces;
        const DT_DEVICE_PARAM second = sim.deviceRecord(1);
        QCOMPARE(command(first, &second, 2, 21), 0);
        QCOMPARE(sim.commands(0).size(), 0);
        QCOMPARE(sim.commands(1).size(), 1);
        QCOMPARE(sim.commands(1).first().op, op);
        QCOMPARE(sim.commands(1).first().channel, 2);
        QCOMPARE(sim.commands(1).first().command, 21);
        QCOMPARE(traces.texts(TraceStream::Error), QStringList({ "Stop Control\n" }));
        QCOMPARE(sdk().TaskCount(), 0);

        // The device's refusal comes back as it is.
        QCOMPARE(command(first, &second, 9, 1), -1);

        const int contexts = Torvane_LiveContexts();
        DT_DEVICE_PARAM unknown = second;
        unknown.port = quint16(second.port + 1);
        QCOMPARE(command(first, &unknown, 0, 1), -1);
        QCOMPARE(command(first, nullptr, 0, 1), -1);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(Torvane_LiveContexts(), contexts);
        QCOMPARE(sim.commands(1).size(), 2);
    }

    // A control task lives from DtSdkControl to DtSdkStopControl and holds a channel context.
    void controlTask()
    {
        Camera camera;
        QVERIFY(camera.ready());
        const int contexts = Torvane_LiveContexts();
        const int task = DtSdkControl(12345, &camera.device, 0, 1);
        QVERIFY(task >= 0);
        QCOMPARE(Torvane_LiveContexts(), contexts + 1);
        QCOMPARE(sdk().FindTask(task)->m_type, int(CTaskObject::TypeControl));
        QCOMPARE(DtSdkStopControl(task), 1);
        QCOMPARE(DtSdkStopControl(task), -1);
        QCOMPARE(Torvane_LiveContexts(), contexts);
        QCOMPARE(sdk().TaskCount(), 0);
        QCOMPARE(DtSdkDisConnectDevice(camera.connection), 1);
        QCOMPARE(DtSdkControl(camera.connection, &camera.device, 0, 1), -1);
        QCOMPARE(sdk().TaskCount(), 0);
    }

    // The device takes the control first; the local player of the playback whose whole key it
    // names is controlled only then.
    void playbackControl_data()
    {
        QTest::addColumn<QByteArray>("localKey"); // empty: no local playback
        QTest::addColumn<bool>("localDecoder");
        QTest::addColumn<QByteArray>("controlKey");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("playerControls");
        QTest::newRow("no local playback") << QByteArray() << false << QByteArray("cam1") << 0 << 0;
        QTest::newRow("matched with decoder")
            << QByteArray("cam1") << true << QByteArray("cam1") << 0 << 1;
        QTest::newRow("matched without decoder")
            << QByteArray("cam1") << false << QByteArray("cam1") << -1 << 0;
        QTest::newRow("cam1 is not cam10")
            << QByteArray("cam10") << true << QByteArray("cam1") << 0 << 0;
        QTest::newRow("device refuses the key")
            << QByteArray("cam2") << true << QByteArray("cam2") << -1 << 0;
        QTest::newRow("unterminated key")
            << QByteArray(72, 'c') << true << QByteArray(72, 'c') << -1 << 0;
    }
    void playbackControl()
    {
        QFETCH(QByteArray, localKey);
        QFETCH(bool, localDecoder);
        QFETCH(QByteArray, controlKey);
        QFETCH(int, result);
        QFETCH(int, playerControls);
        CameraPlayback camera("cam1");
        QVERIFY(camera.ready());
        CReferenceHolder<CTaskObject> local;
        if (!localKey.isEmpty())
            local = localPlayback(localKey, localDecoder);
        TraceRecorder traces;
        QCOMPARE(camera.control(controlKey), result);
        QCOMPARE(PlevaneTest_CallCount("DtPlayerCtrl"), playerControls);
        QCOMPARE(countOf(traces.texts(TraceStream::Error), "Cannot KwPlaybackCtrl\n"),
            result < 0 ? 1 : 0);
        QCOMPARE(sdk().TaskCount(), local ? 1 : 0);
        if (local)
            removeTask(local);
        QCOMPARE(DtSdkPlaybackControl(camera.connection, &camera.device, 0, 0, nullptr), -1);
    }

    // Pause and resume of a playback of the SDK stop and restart the device's frames and reach
    // its decoder.
    void pauseAndResume()
    {
        Camera camera;
        QVERIFY(camera.ready());
        SdkPlayback playback(camera, "lobby");
        QVERIFY(playback.started);
        const auto framesSent = [&camera] { return camera.sim.streams(0).last().framesSent; };
        QTRY_VERIFY(playback.pictures.load() > 2);

        QCOMPARE(playback.control(camera, DT_PLAYBACK_PAUSE), 0);
        QVERIFY(camera.sim.streams(0).last().paused);
        const qint64 paused = framesSent();
        QTest::qWait(300);
        QCOMPARE(framesSent(), paused);

        QCOMPARE(playback.control(camera, DT_PLAYBACK_RESUME), 0);
        QVERIFY(!camera.sim.streams(0).last().paused);
        QTRY_VERIFY(framesSent() > paused);
        QCOMPARE(PlevaneTest_CallCount("DtPlayerCtrl"), 2);
        QCOMPARE(camera.sim.controls(0).size(), 2);
        const DT_PLAYBACK_CONTROL pause = controlRecord("lobby", DT_PLAYBACK_PAUSE);
        QCOMPARE(camera.sim.controls(0).first().record,
            QByteArray(reinterpret_cast<const char *>(&pause), sizeof pause));
    }

    // The empty key names no playback, although every task without a request has one.
    void playbackControlOfEmptyKey()
    {
        CameraPlayback camera("");
        QVERIFY(camera.ready());
        CReferenceHolder<CTaskObject> local = localPlayback("", true);
        QCOMPARE(camera.control(""), -1);
        QCOMPARE(PlevaneTest_CallCount("DtPlayerCtrl"), 0);
        QCOMPARE(camera.sim.controls(0).last().result, 0);
        removeTask(local);
    }

    // A stop of the playback racing its control: the control uses the decoder under the
    // playback task's mutex, so the stop (which frees the decoder) waits for it.
    void playbackControlRacesStop()
    {
        Camera camera;
        QVERIFY(camera.ready());
        SdkPlayback playback(camera, "race");
        QVERIFY(playback.started);
        QTRY_VERIFY(playback.pictures.load() > 0);
        {
            const int task = playback.task;
            StopDuringCall stop("DtPlayerCtrl", [task] { QCOMPARE(DtSdkStopPlayback(task), 1); });
            QCOMPARE(playback.control(camera, DT_PLAYBACK_PAUSE), 0);
            QVERIFY(stop.callSeen());
            QVERIFY(!stop.stoppedDuringCall());
        }
        QCOMPARE(playback.control(camera, DT_PLAYBACK_RESUME), -1);
        QCOMPARE(PlevaneTest_CallCount("DtPlayerCtrl"), 1);
        QCOMPARE(sdk().TaskCount(), 0);
    }

    // Pictures: the synchronous download writes the device's picture before it returns and
    // answers the handle of a task already gone; the other writes it when it arrives.
    void pictures()
    {
        Camera camera;
        QVERIFY(camera.ready());
        QFile pictureFile(MediaClip::picturePath());
        QVERIFY(pictureFile.open(QIODevice::ReadOnly));
        const QByteArray picture = pictureFile.readAll();
        QVERIFY(!picture.isEmpty());
        QTemporaryDir dir;
        const QByteArray now = QFile::encodeName(dir.filePath(QStringLiteral("now.png")));
        const QByteArray later = QFile::encodeName(dir.filePath(QStringLiteral("later.png")));

        const int done = DtSdkDownloadPicture2(camera.connection, 1, pathArgument(now));
        QVERIFY(done >= 0);
        QVERIFY(!sdk().FindTask(done));
        QCOMPARE(sdk().TaskCount(), 0);
        QFile written(QString::fromLocal8Bit(now));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), picture);
        // An existing file is never overwritten.
        QCOMPARE(DtSdkDownloadPicture2(camera.connection, 1, pathArgument(now)), -1);
        QCOMPARE(sdk().TaskCount(), 0);

        const int task = DtSdkDownloadPicture(camera.connection, 1, pathArgument(later), 0, 0);
        QVERIFY(task > done);
        QTRY_COMPARE(QFileInfo(QString::fromLocal8Bit(later)).size(), picture.size());
        QFile laterFile(QString::fromLocal8Bit(later));
        QVERIFY(laterFile.open(QIODevice::ReadOnly));
        QCOMPARE(laterFile.readAll(), picture);
        QCOMPARE(sdk().TaskCount(), 1);
        QCOMPARE(DtSdkStopDownloadPicture(task), 1);
        QCOMPARE(DtSdkStopDownloadPicture(task), -1);
        QCOMPARE(sdk().TaskCount(), 0);

        QCOMPARE(DtSdkDownloadPicture(camera.connection, 1, pathArgument(later), 0, 0), -1);
        QCOMPARE(DtSdkDownloadPicture(12345, 1, pathArgument(later), 0, 0), -1);
        QCOMPARE(DtSdkDownloadPicture2(12345, 1, pathArgument(later)), -1);
        QCOMPARE(sdk().TaskCount(), 0);
    }
};

ORVANE_TEST_MAIN(TestSdkDeviceTasks)
#include "tst_sdkdevicetasks.moc"
