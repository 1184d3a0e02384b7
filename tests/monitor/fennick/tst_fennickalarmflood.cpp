// The monitor under a flood of alarms: the monitor logic and the alarm page in one process, as
// the main frame joins them, with a device (a rogue peer on loopback) that sends ALARM frames as
// fast as the link takes them. For the length of the flood the process's memory and its debug
// log stay bounded, and the GUI thread keeps turning its event loop. The flood begins while the
// GUI thread is busy for 1.5 s (as it is while a login connects the next device of the feed),
// so whatever the network side hands over in that second must wait somewhere bounded.

#include "alarmdatamanager.h"
#include "brisaro.h"
#include "corvath.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"
#include "movrel.h"

#include "guistallmeter.h"
#include "keptmessages.h"
#include "residentmemory.h"
#include "roguepeer.h"
#include "storeddevice.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

constexpr int kFloodMs = 3000;
constexpr int kBusyGuiMs = 1500;
// The flood may cost this much resident memory above the start, whatever its length. Alarms
// queued one by one for the busy GUI thread cost about 50 MiB a second here.
constexpr qint64 kMaxGrowthKiB = 32 * 1024;
// A 10 ms timer of the GUI thread may wait this long at most: generous for a loaded two-core
// machine, far below what a GUI thread buried under queued alarms shows. A sanitizer build
// handing each batch to the page runs several times slower; there the memory bound is what
// tells a buried GUI thread.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr qint64 kMaxTimerGapMs = 1500;
#else
constexpr qint64 kMaxTimerGapMs = 500;
#endif

constexpr char kDeviceKey[] = "DEV-FLOOD";

int addAlarmLines()
{
    int lines = 0;
    for (const QString &line : TestSupport::KeptMessages::all())
        lines += line.startsWith(QLatin1String("addAlarm(),")) ? 1 : 0;
    return lines;
}

} // namespace

class TestFennickAlarmFlood : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempDataRoot> root;
    std::unique_ptr<QTemporaryDir> logFolder;

private slots:
    void initTestCase()
    {
        TestSupport::KeptMessages::install();
        root = std::make_unique<TestSupport::TempDataRoot>();
        logFolder = std::make_unique<QTemporaryDir>();
        Kw_Set_Log_File(logFolder->filePath(QStringLiteral("Pelvano.log")).toUtf8().constData(),
            1 << 20, 2, "");
        Kw_Set_Log_Level(KW_LOG_ERROR);
        QCOMPARE(DtInitClientSDK(), 1);
        QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), 1);
        CSystemInfo *system = CSystemInfo::CreateInstence();
        QVERIFY(system);
        system->SetEngine("");
        QCOMPARE(system->ConnectDatabase("", 0, "", "", ""), 0);
        QVERIFY(system->LoadSystemInfo() >= 0);
    }

    void cleanupTestCase()
    {
        Fennick::instance()->endSession();
        QCOMPARE(BrisaroCleanup(), 1);
        AlarmDataManager::ReleaseInstance();
        CSystemInfo::DestroyInstence();
        Kw_Close_Log();
    }

    void floodKeepsTheMonitorBounded();
};

void TestFennickAlarmFlood::floodKeepsTheMonitorBounded()
{
    TestSupport::RoguePeer peer("127.0.0.5");
    QVERIFY(peer.isListening());
    QVERIFY(TestSupport::storeOneCameraDevice(peer.record(), kDeviceKey));

    // The main frame's wiring: every alarm into the store, a visible page following it.
    Movrel page;
    page.resize(800, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QMetaObject::Connection toStore = connect(Fennick::instance(), &Fennick::alarmReceived,
        &page, [](const DT_ALARM_DATA &alarm) { AlarmDataManager::instance()->addAlarm(&alarm); });

    DT_USER_INFO user {};
    DtText::set(user.guid, QStringLiteral("U-SUPER"));
    DtText::set(user.name, QStringLiteral("root"));
    user.userType = DT_USER_SUPER;
    Fennick *fennick = Fennick::instance();
    QVERIFY(fennick->startSession(user));
    QTRY_VERIFY(!fennick->alarmFeedOpening());
    QCOMPARE(fennick->alarmFeedDeviceCount(), 1);
    // Alarm reception opened and started.
    QVERIFY(peer.waitForRequests(13, 2, 5000));

    // One alarm through, so that everything the path needs is allocated before the start value.
    peer.send(TestSupport::RoguePeer::alarmFrame(1, 0, 0));
    QTRY_COMPARE(AlarmDataManager::instance()->alarmDatas()->size(), 1);
    const qint64 startKiB = TestSupport::residentMemoryKiB();
    QVERIFY(startKiB > 0);
    TestSupport::KeptMessages::clear();

    const quint64 droppedBefore = fennick->droppedAlarms();
    QElapsedTimer clock;
    clock.start();
    peer.flood(TestSupport::RoguePeer::alarmFrame(2, 0, 7), kFloodMs);
    QTRY_VERIFY(peer.floodedFrames() > 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyGuiMs));
    qint64 peakKiB = qMax(startKiB, TestSupport::residentMemoryKiB());
    TestSupport::GuiStallMeter stalls;
    stalls.start();
    while (!peer.waitForFloodEnd(0) && clock.elapsed() < kFloodMs + 5000) {
        QTest::qWait(20);
        peakKiB = qMax(peakKiB, TestSupport::residentMemoryKiB());
    }
    const qint64 floodMs = clock.elapsed();
    QVERIFY(peer.waitForFloodEnd(0));
    // A few more turns of the loop for what is still on its way.
    QTest::qWait(200);
    peakKiB = qMax(peakKiB, TestSupport::residentMemoryKiB());
    const qint64 longestGapMs = stalls.longestGapMs();
    const int lines = addAlarmLines();
    qInfo("flood: %lld frames in %lld ms, %llu dropped by the monitor, %d addAlarm lines, "
          "resident %+lld KiB, longest timer gap %lld ms",
        peer.floodedFrames(), floodMs, static_cast<unsigned long long>(fennick->droppedAlarms()),
        lines, peakKiB - startKiB, longestGapMs);

    // It was a flood: far more alarms than a GUI thread shows one by one.
    QVERIFY2(peer.floodedFrames() > 20000, qPrintable(QString::number(peer.floodedFrames())));
    if (TestSupport::residentGrowthIsMeasurable) {
        QVERIFY2(peakKiB - startKiB < kMaxGrowthKiB,
            qPrintable(QStringLiteral("%1 KiB more").arg(peakKiB - startKiB)));
    }
    QVERIFY2(longestGapMs < kMaxTimerGapMs, qPrintable(QString::number(longestGapMs)));
    // The store's line: a burst of five, then four a second.
    QVERIFY2(lines <= 5 + 1 + int((floodMs + 200) * 4 / 1000), qPrintable(QString::number(lines)));
    QCOMPARE(AlarmDataManager::instance()->alarmDatas()->size(), 200);
    // What did not fit while the GUI thread was busy was dropped, not queued.
    QVERIFY(fennick->droppedAlarms() > droppedBefore);

    disconnect(toStore);
    QElapsedTimer ending;
    ending.start();
    fennick->endSession();
    QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
    // The program's log file took a few lines, not one per alarm.
    const QFileInfo logFile(logFolder->filePath(QStringLiteral("Pelvano.log")));
    QVERIFY2(logFile.size() < 64 * 1024, qPrintable(QString::number(logFile.size())));
}

ORVANE_TEST_MAIN(TestFennickAlarmFlood)
#include "tst_fennickalarmflood.moc"
