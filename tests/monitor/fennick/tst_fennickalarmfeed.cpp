// The alarm feed of a session through the real SDK and network layer: simulated cameras stored
// on the embedded database raise alarms, which arrive on the GUI thread as alarmReceived when the
// user may receive them; the end of the session closes every task and link and lets nothing more
// through.

#include "brisaro.h"
#include "cclient.h"
#include "corvath.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"
#include "freeport.h"
#include "mariskdevice.h"
#include "mariskmodules.h"
#include "simdevices.h"
#include "torvane.h"

#include "keptmessages.h"
#include "silentpeer.h"
#include "storeddevice.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Devices 0 and 1 answer, device 2 refuses the log-in; a fourth stored device has no one
// listening at its address.
enum { Answering = 2, Refusing = 2, Stored = 4 };

// The SDK's connect and answer time-outs for the cameras' module in this test.
constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 1500;

QByteArray deviceKey(int device)
{
    return QByteArrayLiteral("DEV-") + QByteArray::number(device);
}

// Device 0's second stored camera. devsim's device has four channels; the first stored camera is
// channel 0, the second channel 1; channels 2 and 3 are not stored.
const QByteArray kSecondCamera = deviceKey(0) + "-CH2";

// Every alarm the signal delivered, copied during the emission.
struct AlarmRecorder
{
    explicit AlarmRecorder(Fennick *fennick)
    {
        connection = QObject::connect(fennick, &Fennick::alarmReceived, fennick,
            [this](const DT_ALARM_DATA &alarm) { alarms.push_back(alarm); });
    }
    ~AlarmRecorder() { QObject::disconnect(connection); }
    int count() const { return int(alarms.size()); }

    std::vector<DT_ALARM_DATA> alarms;
    QMetaObject::Connection connection;
};

} // namespace

class TestFennickAlarmFeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempDataRoot> root;
    std::unique_ptr<QTemporaryDir> logFolder;
    std::unique_ptr<DevSim> sim;

    QByteArray log() const
    {
        QFile file(logFolder->filePath(QStringLiteral("Pelvano.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The simulated cameras and an unreachable one, stored as devices of the local server with
    // one camera each on channel 0; device 0 has a second camera on channel 1.
    bool storeDevices()
    {
        CSystemInfo *system = CSystemInfo::GetInstence();
        for (int device = 0; device < Stored; ++device) {
            DT_DEVICE_PARAM record {};
            if (device < sim->deviceCount()) {
                record = sim->deviceRecord(device);
            } else {
                record = sim->deviceRecord(0);
                DtText::set(record.address, QStringLiteral("127.0.0.9"));
                record.port = TestSupport::portForAServer();
            }
            DtText::setBytes(record.guid, deviceKey(device));
            DtText::set(record.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
            DtText::set(record.name, QStringLiteral("Gate %1").arg(device));
            DT_CHANNEL_PARAM channels[2] {};
            record.channelCount = device == 0 ? 2 : 1;
            for (int c = 0; c < record.channelCount; ++c) {
                DT_CHANNEL_PARAM &channel = channels[c];
                DtText::setBytes(channel.key, c == 0 ? deviceKey(device) + "-CH" : kSecondCamera);
                DtText::setBytes(channel.deviceKey, deviceKey(device));
                DtText::set(channel.name, QStringLiteral("Gate %1 camera %2").arg(device).arg(c));
                channel.index = c;
                channel.kind = DT_CHANNEL_KIND_CAMERA;
            }
            if (system->SetDeviceParam(DT_REQ_DEVICE_ADD, &record, 1, channels, record.channelCount)
                < 0)
                return false;
        }
        return true;
    }

    static DT_USER_INFO superUser()
    {
        DT_USER_INFO user {};
        DtText::set(user.guid, QStringLiteral("U-SUPER"));
        DtText::set(user.accessGuid, QStringLiteral("U-SUPER"));
        DtText::set(user.name, QStringLiteral("root"));
        user.userType = DT_USER_SUPER;
        return user;
    }

    bool allAlarmLinks(int expected) const
    {
        for (int device = 0; device < Answering; ++device)
            if (sim->alarmLinks(device) != expected)
                return false;
        return true;
    }

    // Nothing of the feed is left: no task, no link, no context of the network layer.
    void verifyNothingOpen()
    {
        for (int device = 0; device < sim->deviceCount(); ++device) {
            QTRY_COMPARE(sim->alarmLinks(device), 0);
            QTRY_COMPARE(sim->openLinks(device), 0);
        }
        QCOMPARE(Marisk_OpenLinks(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(MariskTest_CallCount("DtStopAlarm"), MariskTest_CallCount("DtAlarm"));
    }

private slots:
    void initTestCase() { TestSupport::KeptMessages::install(); }

    void init()
    {
        TestSupport::KeptMessages::clear();
        root = std::make_unique<TestSupport::TempDataRoot>();
        logFolder = std::make_unique<QTemporaryDir>();
        Kw_Set_Log_File(logFolder->filePath(QStringLiteral("Pelvano.log")).toUtf8().constData(),
            1 << 20, 2, "");
        Kw_Set_Log_Level(KW_LOG_ERROR);

        sim = std::make_unique<DevSim>(QList<DevSimDevice> {
            TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3"),
            TestSupport::simulatedCamera("127.0.0.4") });
        QVERIFY(sim->start());
        sim->setRefuseLogin(Refusing, true);

        QCOMPARE(DtInitClientSDK(), 1);
        QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), 1);
        DT_DEVICE_PARAM camera {};
        camera.vendor = 13;
        camera.deviceType = 201;
        QCOMPARE(DtSdkSetWaitTime(&camera, ConnectTimeoutMs, AnswerTimeoutMs, 400), 0);
        MariskTest_Reset();

        CSystemInfo *system = CSystemInfo::CreateInstence();
        QVERIFY(system);
        system->SetEngine("");
        QCOMPARE(system->ConnectDatabase("", 0, "", "", ""), 0);
        QVERIFY(system->LoadSystemInfo() >= 0);
        QVERIFY(storeDevices());
    }

    void cleanup()
    {
        Fennick::instance()->endSession();
        QCOMPARE(BrisaroCleanup(), 1);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QCOMPARE(Marisk_LiveThreads(), 0);
        CSystemInfo::DestroyInstence();
        sim.reset();
        Kw_Close_Log();
        const QByteArray written = log();
        logFolder.reset();
        root.reset();
        // The devices' password (simulatedCamera's) is written nowhere.
        QVERIFY(!written.contains("s3cret"));
        for (const QString &line : TestSupport::KeptMessages::all())
            QVERIFY2(!line.contains(QStringLiteral("s3cret")), qPrintable(line));
    }

    void alarmsOfStoredDevicesArrive();
    void alarmOnItsWayWhenSessionEnds();
    void secondSessionReplacesTheFirst();
    void basicUserFeedsOnlyVisibleDevices();
    void alarmsFollowTheUsersRights_data();
    void alarmsFollowTheUsersRights();
    void reloadReadsTheRightsAgain();
    void endSessionWhileTheFeedOpens_data();
    void endSessionWhileTheFeedOpens();
};

// Each answering device's alarms arrive with its key and name, the callback's three values and
// a fresh alarm key; the refusing and the unreachable device are logged and left out. After the
// end nothing is open and nothing arrives.
void TestFennickAlarmFeed::alarmsOfStoredDevicesArrive()
{
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QSignalSpy opened(fennick, &Fennick::alarmFeedOpened);
    QVERIFY(fennick->startSession(superUser()));
    QTRY_VERIFY(!fennick->alarmFeedOpening());
    QCOMPARE(fennick->alarmFeedDeviceCount(), Answering);
    QCOMPARE(fennick->alarmFeedUnreachableCount(), 1);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.front(), (QVariantList { Answering, 1 }));
    QTRY_VERIFY(allAlarmLinks(1));
    QCOMPARE(sim->alarmLinks(Refusing), 0);
    QVERIFY(sim->loginAttempts(Refusing) >= 1);
    QVERIFY(log().contains("Alarm feed: device DEV-2 refused the log-in"));
    QVERIFY(log().contains("Alarm feed: device DEV-3 cannot be reached"));

    struct Raised
    {
        int device, type, channel, value3;
    };
    const Raised raised[] = { { 0, 7, 2, 9 }, { 1, 3, 0, -1 }, { 0, 5, 3, 0 } };
    for (const Raised &alarm : raised) {
        const int count = recorder.count();
        sim->raiseAlarm(alarm.device, alarm.type, alarm.channel, alarm.value3);
        QTRY_COMPARE(recorder.count(), count + 1);
    }
    const QRegularExpression keyForm(QStringLiteral("^[0-9A-F-]{36}$"));
    QSet<QByteArray> keys;
    for (int i = 0; i < recorder.count(); ++i) {
        const DT_ALARM_DATA &alarm = recorder.alarms[size_t(i)];
        QCOMPARE(DtText::bytes(alarm.deviceGuid), deviceKey(raised[i].device));
        QCOMPARE(DtText::get(alarm.deviceName), QStringLiteral("Gate %1").arg(raised[i].device));
        QCOMPARE(alarm.alarmType, raised[i].type);
        QCOMPARE(alarm.channel, raised[i].channel);
        QCOMPARE(alarm.value3, raised[i].value3);
        QVERIFY(alarm.time >= before && alarm.time <= QDateTime::currentSecsSinceEpoch());
        const QByteArray key = DtText::bytes(alarm.guid);
        QVERIFY2(keyForm.match(QString::fromLatin1(key)).hasMatch(), key.constData());
        keys.insert(key);
    }
    QCOMPARE(keys.size(), recorder.count());

    fennick->endSession();
    QCOMPARE(fennick->alarmFeedDeviceCount(), 0);
    verifyNothingOpen();
    const int sent = sim->alarmsSent(0);
    sim->raiseAlarm(0, 1, 1, 1);
    QTest::qWait(200);
    QCOMPARE(sim->alarmsSent(0), sent);
    QCOMPARE(recorder.count(), 3);
}

// An alarm whose callback has already run when the session ends is dropped: it belonged to the
// ended session's devices.
void TestFennickAlarmFeed::alarmOnItsWayWhenSessionEnds()
{
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QVERIFY(fennick->startSession(superUser()));
    QTRY_VERIFY(allAlarmLinks(1));

    sim->raiseAlarm(0, 4, 1, 0);
    // Wait without running the GUI thread's events, so that the posted alarm stays queued.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sim->alarmsSent(0) < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCOMPARE(sim->alarmsSent(0), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    fennick->endSession();
    QTest::qWait(200);
    QCOMPARE(recorder.count(), 0);
    verifyNothingOpen();
}

// A session started while one runs ends the first: one alarm link per device, one alarm per
// raise.
void TestFennickAlarmFeed::secondSessionReplacesTheFirst()
{
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QVERIFY(fennick->startSession(superUser()));
    QTRY_VERIFY(allAlarmLinks(1));
    QVERIFY(fennick->startSession(superUser()));
    QTRY_VERIFY(!fennick->alarmFeedOpening());
    QCOMPARE(fennick->alarmFeedDeviceCount(), Answering);
    QTRY_VERIFY(allAlarmLinks(1));
    QTRY_COMPARE(sim->openLinks(0), 1);

    sim->raiseAlarm(1, 6, 0, 0);
    QTRY_COMPARE(recorder.count(), 1);
    QTest::qWait(100);
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(DtText::bytes(recorder.alarms.front().deviceGuid), deviceKey(1));

    fennick->endSession();
    verifyNothingOpen();
}

namespace {

// One user's rights record on a camera; nothing is stored when both flags are off.
struct CameraRights
{
    bool camera;
    bool subscribe;
};

bool storeRights(const QByteArray &channelKey, const QString &userKey, CameraRights wanted)
{
    if (!wanted.camera && !wanted.subscribe)
        return true;
    DT_USER_CHANNEL_RIGHTS rights {};
    DtText::setBytes(rights.key, "R-" + channelKey);
    DtText::setBytes(rights.channelGuid, channelKey);
    DtText::set(rights.userGuid, userKey);
    rights.cameraAccess = wanted.camera ? 1 : 0;
    rights.alarms = wanted.subscribe ? 1 : 0;
    // Every other right on, so that only the two under test decide.
    rights.aviExport = rights.liveView = rights.playback = rights.ptzControl = 1;
    rights.manualRecord = 1;
    return CSystemInfo::GetInstence()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, &rights, 1) >= 0;
}

DT_USER_INFO userOfType(int type)
{
    DT_USER_INFO user {};
    DtText::set(user.guid, QStringLiteral("U-ALICE"));
    DtText::set(user.accessGuid, QStringLiteral("U-ALICE"));
    DtText::set(user.name, QStringLiteral("alice"));
    user.userType = type;
    return user;
}

// The channels of the alarms delivered, in order.
QList<int> channelsOf(const AlarmRecorder &recorder)
{
    QList<int> channels;
    for (const DT_ALARM_DATA &alarm : recorder.alarms)
        channels << alarm.channel;
    return channels;
}

} // namespace

// A basic user's tree holds only the devices with a camera he may see: the others are not
// connected, and their alarms never reach him.
void TestFennickAlarmFeed::basicUserFeedsOnlyVisibleDevices()
{
    DT_USER_CHANNEL_RIGHTS rights {};
    DtText::set(rights.key, QStringLiteral("R-1"));
    DtText::setBytes(rights.channelGuid, deviceKey(1) + "-CH");
    DtText::set(rights.userGuid, QStringLiteral("U-BASIC"));
    rights.cameraAccess = 1;
    rights.alarms = 1;
    QVERIFY(CSystemInfo::GetInstence()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, &rights, 1) >= 0);
    DT_USER_INFO user {};
    DtText::set(user.guid, QStringLiteral("U-BASIC"));
    DtText::set(user.accessGuid, QStringLiteral("U-BASIC"));
    DtText::set(user.name, QStringLiteral("bob"));
    user.userType = DT_USER_BASIC;

    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QVERIFY(fennick->startSession(user));
    QTRY_VERIFY(!fennick->alarmFeedOpening());
    QCOMPARE(fennick->alarmFeedDeviceCount(), 1);
    QTRY_COMPARE(sim->alarmLinks(1), 1);
    QCOMPARE(sim->linksOpened(0), 0);

    sim->raiseAlarm(0, 2, 0, 0);
    sim->raiseAlarm(1, 8, 0, 0);
    QTRY_COMPARE(recorder.count(), 1);
    QTest::qWait(100);
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(DtText::bytes(recorder.alarms.front().deviceGuid), deviceKey(1));
    QCOMPARE(recorder.alarms.front().alarmType, 8);

    fennick->endSession();
    verifyNothingOpen();
}

// Device 0 with two stored cameras raises an alarm on each (channels 0 and 1), one on a channel
// that is not stored (2) and a device-level one (-1). Only a camera on which the user holds
// camera access and "subscribe alarm" passes; a super user gets every alarm, whatever her rights
// records say.
void TestFennickAlarmFeed::alarmsFollowTheUsersRights_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<bool>("firstCamera");
    QTest::addColumn<bool>("firstSubscribe");
    QTest::addColumn<bool>("secondCamera");
    QTest::addColumn<bool>("secondSubscribe");
    QTest::addColumn<QList<int>>("delivered");

    const int basic = DT_USER_BASIC;
    // No record on the second camera: the user has no access to it at all.
    QTest::newRow("basic: both rights on the first, none on the second")
        << basic << true << true << false << false << QList<int> { 0 };
    QTest::newRow("basic: camera, no subscribe on the first")
        << basic << true << false << true << true << QList<int> { 1 };
    QTest::newRow("basic: subscribe, no camera on the first")
        << basic << false << true << true << true << QList<int> { 1 };
    QTest::newRow("basic: neither on the first")
        << basic << false << false << true << true << QList<int> { 1 };
    QTest::newRow("basic: camera on both, subscribe on neither")
        << basic << true << false << true << false << QList<int> {};
    QTest::newRow("basic: both rights on both")
        << basic << true << true << true << true << QList<int> { 0, 1 };
    QTest::newRow("administrator: as a basic user")
        << int(DT_USER_ADMIN) << true << false << true << true << QList<int> { 1 };
    QTest::newRow("super user without records")
        << int(DT_USER_SUPER) << false << false << false << false << QList<int> { 0, 1, 2, -1 };
    QTest::newRow("super user, subscribe off")
        << int(DT_USER_SUPER) << true << false << true << false << QList<int> { 0, 1, 2, -1 };
}

void TestFennickAlarmFeed::alarmsFollowTheUsersRights()
{
    QFETCH(int, userType);
    QFETCH(bool, firstCamera);
    QFETCH(bool, firstSubscribe);
    QFETCH(bool, secondCamera);
    QFETCH(bool, secondSubscribe);
    QFETCH(QList<int>, delivered);

    const DT_USER_INFO user = userOfType(userType);
    QVERIFY(storeRights(deviceKey(0) + "-CH", QStringLiteral("U-ALICE"),
        CameraRights { firstCamera, firstSubscribe }));
    QVERIFY(storeRights(
        kSecondCamera, QStringLiteral("U-ALICE"), CameraRights { secondCamera, secondSubscribe }));
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QVERIFY(fennick->startSession(user));
    QTRY_COMPARE(sim->alarmLinks(0), 1);

    // Those not for the user first: when the last expected one is in, the others had their turn.
    const int raised[] = { -1, 2, 1, 0 };
    for (const int channel : raised)
        sim->raiseAlarm(0, 40 + channel, channel, 0);
    QTRY_COMPARE(sim->alarmsSent(0), 4);
    QTRY_COMPARE(recorder.count(), int(delivered.size()));
    QTest::qWait(200);
    QList<int> expected = delivered;
    std::sort(expected.begin(), expected.end());
    QList<int> got = channelsOf(recorder);
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expected);
    for (const DT_ALARM_DATA &alarm : recorder.alarms) {
        QCOMPARE(DtText::bytes(alarm.deviceGuid), deviceKey(0));
        QCOMPARE(alarm.alarmType, 40 + alarm.channel);
    }

    fennick->endSession();
    verifyNothingOpen();
}

// Rights changed in the console reach a running session when it reads the user's data again.
void TestFennickAlarmFeed::reloadReadsTheRightsAgain()
{
    QVERIFY(
        storeRights(deviceKey(0) + "-CH", QStringLiteral("U-ALICE"), CameraRights { true, false }));
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QVERIFY(fennick->startSession(userOfType(DT_USER_BASIC)));
    QTRY_COMPARE(sim->alarmLinks(0), 1);
    sim->raiseAlarm(0, 1, 0, 0);
    QTRY_COMPARE(sim->alarmsSent(0), 1);
    QTest::qWait(200);
    QCOMPARE(recorder.count(), 0);

    DT_USER_CHANNEL_RIGHTS rights {};
    DtText::setBytes(rights.key, "R-" + deviceKey(0) + "-CH");
    DtText::setBytes(rights.channelGuid, deviceKey(0) + "-CH");
    DtText::set(rights.userGuid, QStringLiteral("U-ALICE"));
    rights.cameraAccess = 1;
    rights.alarms = 1;
    QVERIFY(
        CSystemInfo::GetInstence()->SetChannelRightsParam(DT_REQ_RIGHTS_MODIFY, &rights, 1) >= 0);
    fennick->reloadViewGroups();
    sim->raiseAlarm(0, 2, 0, 0);
    QTRY_COMPARE(recorder.count(), 1);
    QCOMPARE(recorder.alarms.front().alarmType, 2);

    fennick->endSession();
    verifyNothingOpen();
}

namespace {

// Ten devices that accept TCP and never answer join the stored ones, after them in the tree.
std::vector<std::unique_ptr<TestSupport::SilentPeer>> storeSilentDevices(int count)
{
    std::vector<std::unique_ptr<TestSupport::SilentPeer>> peers;
    for (int i = 0; i < count; ++i) {
        const QByteArray address = "127.0.0." + QByteArray::number(20 + i);
        peers.push_back(std::make_unique<TestSupport::SilentPeer>(address.constData()));
        const QByteArray key = "SILENT-" + QByteArray::number(i);
        if (!peers.back()->isListening()
            || !TestSupport::storeOneCameraDevice(peers.back()->record(), key))
            return {};
    }
    return peers;
}

} // namespace

// The session ends while the silent devices still wait for their greeting: at once, or once
// the answering cameras are in. The end waits for the SDK calls that run (each within its
// time-out), starts no other, leaves nothing open and tells no one that the feed opened.
void TestFennickAlarmFeed::endSessionWhileTheFeedOpens_data()
{
    QTest::addColumn<bool>("camerasFirst");
    QTest::newRow("at once") << false;
    QTest::newRow("cameras in, silent devices connecting") << true;
}

void TestFennickAlarmFeed::endSessionWhileTheFeedOpens()
{
    QFETCH(bool, camerasFirst);
    const auto silent = storeSilentDevices(10);
    QCOMPARE(int(silent.size()), 10);
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QSignalSpy opened(fennick, &Fennick::alarmFeedOpened);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(fennick->startSession(superUser()));
    if (camerasFirst) {
        QTRY_VERIFY(allAlarmLinks(1));
        for (const auto &peer : silent)
            QVERIFY(peer->waitForAccepted(1, 5000));
    }
    fennick->endSession();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < ConnectTimeoutMs + AnswerTimeoutMs,
        qPrintable(QStringLiteral("the session took %1 ms to start and end").arg(elapsed)));
    QVERIFY(!fennick->alarmFeedOpening());
    QCOMPARE(fennick->alarmFeedDeviceCount(), 0);

    // Nothing is connected after the end, and nothing arrives.
    std::vector<int> accepted;
    for (const auto &peer : silent)
        accepted.push_back(peer->acceptedCount());
    QList<int> linksOpened;
    for (int device = 0; device < sim->deviceCount(); ++device)
        linksOpened << sim->linksOpened(device);
    sim->raiseAlarm(0, 1, 0, 0);
    QTest::qWait(300);
    for (size_t i = 0; i < silent.size(); ++i) {
        QCOMPARE(silent[i]->acceptedCount(), accepted[i]);
        QTRY_COMPARE(silent[i]->openCount(), 0);
    }
    for (int device = 0; device < sim->deviceCount(); ++device)
        QCOMPARE(sim->linksOpened(device), linksOpened[device]);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(recorder.count(), 0);
    verifyNothingOpen();
}

ORVANE_TEST_MAIN(TestFennickAlarmFeed)
#include "tst_fennickalarmfeed.moc"
