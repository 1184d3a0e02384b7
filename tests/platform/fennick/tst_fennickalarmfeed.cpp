// The alarm feed of a session through the real SDK and network layer: simulated cameras stored
// on the embedded database raise alarms, which arrive on the GUI thread as alarmReceived; the
// end of the session closes every task and link and lets nothing more through.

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
#include "tempdataroot.h"
#include "testmain.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Devices 0 and 1 answer, device 2 refuses the log-in; a fourth stored device has no one
// listening at its address.
enum { Answering = 2, Refusing = 2, Stored = 4 };

QByteArray deviceKey(int device)
{
    return QByteArrayLiteral("DEV-") + QByteArray::number(device);
}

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
    // one camera each.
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
            record.channelCount = 1;
            DT_CHANNEL_PARAM channel {};
            DtText::setBytes(channel.key, deviceKey(device) + "-CH");
            DtText::setBytes(channel.deviceKey, deviceKey(device));
            DtText::set(channel.name, QStringLiteral("Gate %1 camera").arg(device));
            channel.kind = DT_CHANNEL_KIND_CAMERA;
            if (system->SetDeviceParam(DT_REQ_DEVICE_ADD, &record, 1, &channel, 1) < 0)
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
        QCOMPARE(DtSdkSetWaitTime(&camera, 1000, 1500, 400), 0);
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
};

// Each answering device's alarms arrive with its key and name, the callback's three values and
// a fresh alarm key; the refusing and the unreachable device are logged and left out. After the
// end nothing is open and nothing arrives.
void TestFennickAlarmFeed::alarmsOfStoredDevicesArrive()
{
    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY(fennick->startSession(superUser()));
    QCOMPARE(fennick->alarmFeedDeviceCount(), Answering);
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

// A basic user's tree holds only the devices with a camera he may see: the others are not
// connected, and their alarms never reach him.
void TestFennickAlarmFeed::basicUserFeedsOnlyVisibleDevices()
{
    DT_USER_CHANNEL_RIGHTS rights {};
    DtText::set(rights.key, QStringLiteral("R-1"));
    DtText::setBytes(rights.channelGuid, deviceKey(1) + "-CH");
    DtText::set(rights.userGuid, QStringLiteral("U-BASIC"));
    rights.cameraAccess = 1;
    QVERIFY(CSystemInfo::GetInstence()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, &rights, 1) >= 0);
    DT_USER_INFO user {};
    DtText::set(user.guid, QStringLiteral("U-BASIC"));
    DtText::set(user.accessGuid, QStringLiteral("U-BASIC"));
    DtText::set(user.name, QStringLiteral("bob"));
    user.userType = DT_USER_BASIC;

    Fennick *fennick = Fennick::instance();
    AlarmRecorder recorder(fennick);
    QVERIFY(fennick->startSession(user));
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

ORVANE_TEST_MAIN(TestFennickAlarmFeed)
#include "tst_fennickalarmfeed.moc"
