// The monitor's log-in with devices that have gone quiet: ten silent peers (they accept TCP and
// never answer) and two simulated cameras in the user's tree, through the real SDK and network
// layer. From the accepted login dialog to the shown main window and after it, the GUI thread
// keeps turning its event loop; the cameras' alarms still reach the alarm page's store, the
// silent devices end in their log lines, and closing the window closes every connection.

#include "logindlg.h"
#include "mainwindow.h"

#include "alarmdatamanager.h"
#include "brisaro.h"
#include "corvath.h"
#include "csysteminfo.h"
#include "devsim.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"
#include "mariskdevice.h"
#include "service/cdeviceoperation.h"
#include "simdevices.h"

#include "guistallmeter.h"
#include "modalresponder.h"
#include "silentpeer.h"
#include "storeddevice.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString RootPassword = QStringLiteral("r00t-Pw!");
constexpr int SilentDevices = 10;
constexpr int Cameras = 2;
// The SDK's connect and answer time-outs for the cameras' module in this test.
constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 1500;
// A 10 ms timer of the GUI thread may wait this long at most. Unlike the other stall tests this
// one also measures the log-in and the first drawing of the main window, one stretch of GUI work:
// 50-75 ms on a quiet machine, over 100 ms on a busy one running the suite in parallel. A
// sanitizer build runs our code several times slower (the window alone then takes a few hundred
// ms); a GUI thread that waits on the silent devices stands still for ten connect time-outs
// (10 s) either way.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr qint64 MaxStallMs = 1000;
#else
constexpr qint64 MaxStallMs = 250;
#endif

QByteArray silentKey(int i)
{
    return QByteArrayLiteral("SILENT-") + QByteArray::number(i);
}

QByteArray cameraKey(int i)
{
    return QByteArrayLiteral("CAM-") + QByteArray::number(i);
}

} // namespace

class TestMainWindowFeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempDataRoot> root;
    std::unique_ptr<QTemporaryDir> logFolder;
    std::unique_ptr<DevSim> sim;
    std::vector<std::unique_ptr<TestSupport::SilentPeer>> silent;

    QByteArray log() const
    {
        QFile file(logFolder->filePath(QStringLiteral("Pelvano.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool silentDevicesLogged() const
    {
        const QByteArray written = log();
        for (int i = 0; i < SilentDevices; ++i) {
            if (!written.contains("Alarm feed: device " + silentKey(i) + " cannot be reached"))
                return false;
        }
        return true;
    }

private slots:
    void init()
    {
        root = std::make_unique<TestSupport::TempDataRoot>();
        logFolder = std::make_unique<QTemporaryDir>();
        Kw_Set_Log_File(logFolder->filePath(QStringLiteral("Pelvano.log")).toUtf8().constData(),
            1 << 20, 2, "");
        Kw_Set_Log_Level(KW_LOG_ERROR);

        sim = std::make_unique<DevSim>(QList<DevSimDevice> {
            TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3") });
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        for (int i = 0; i < SilentDevices; ++i) {
            const QByteArray address = "127.0.0." + QByteArray::number(10 + i);
            silent.push_back(std::make_unique<TestSupport::SilentPeer>(address.constData()));
            QVERIFY(silent.back()->isListening());
        }

        QCOMPARE(DtInitClientSDK(), 1);
        QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), 1);
        DT_DEVICE_PARAM camera {};
        camera.vendor = 13;
        camera.deviceType = 201;
        QCOMPARE(DtSdkSetWaitTime(&camera, ConnectTimeoutMs, AnswerTimeoutMs, 400), 0);

        CSystemInfo *system = CSystemInfo::CreateInstence();
        system->SetEngine("");
        QCOMPARE(system->ConnectDatabase("", 0, "", "", "velmora"), 0);
        QVERIFY(system->LoadSystemInfo() >= 0);
        DT_USER_INFO user;
        std::memset(&user, 0, sizeof user);
        DtText::set(user.name, QStringLiteral("root"));
        DtText::set(user.password, RootPassword);
        user.userType = DT_USER_SUPER;
        QCOMPARE(CDeviceOperation().addUser(&user), 0);
        // The silent devices first: a login that waits for each would wait for all of them
        // before the cameras.
        for (int i = 0; i < SilentDevices; ++i)
            QVERIFY(TestSupport::storeOneCameraDevice(silent[size_t(i)]->record(), silentKey(i)));
        for (int i = 0; i < Cameras; ++i)
            QVERIFY(TestSupport::storeOneCameraDevice(sim->deviceRecord(i), cameraKey(i)));
    }

    void cleanup()
    {
        Fennick::instance()->endSession();
        QCOMPARE(BrisaroCleanup(), 1);
        CSystemInfo::DestroyInstence();
        AlarmDataManager::ReleaseInstance();
        silent.clear();
        sim.reset();
        Kw_Close_Log();
        logFolder.reset();
        root.reset();
    }

    void loginWithSilentDevicesKeepsTheWindowTurning();
    void closingWhileTheFeedOpens();
};

// The password check (a deliberately slow hash in the local database) is not measured: the
// meter starts once Connect has been pressed and the user verified.
void TestMainWindowFeed::loginWithSilentDevicesKeepsTheWindowTurning()
{
    TestSupport::GuiStallMeter meter;
    TestSupport::ModalResponder responder;
    responder.handleWith([&meter](QWidget *modal) {
        auto *dialog = qobject_cast<LoginDlg *>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(QStringLiteral("loginPassword"))->setText(RootPassword);
        dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
        meter.start();
    });

    auto window = std::make_unique<MainWindow>();
    QCOMPARE(window->login(QStringLiteral("root")), 1);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The cameras' alarms reach the alarm page's store while the silent devices still connect.
    QTRY_VERIFY_WITH_TIMEOUT(sim->alarmLinks(0) == 1 && sim->alarmLinks(1) == 1, 10000);
    sim->raiseAlarm(0, 3, 0, 0);
    sim->raiseAlarm(1, 4, 0, 0);
    QTRY_COMPARE_WITH_TIMEOUT(
        int(AlarmDataManager::instance()->alarmDatas()->size()), Cameras, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(silentDevicesLogged(), 10 * (ConnectTimeoutMs + AnswerTimeoutMs));
    QCOMPARE(Fennick::instance()->alarmFeedDeviceCount(), Cameras);
    // Once every device was tried, the status bar counts those not reached (no translator here).
    QTRY_COMPARE(window->statusBar()->currentMessage(),
        QStringLiteral("%1 device(s) cannot be reached").arg(SilentDevices));
    QTest::qWait(100);
    meter.stop();
    qInfo("longest stall of the GUI thread: %lld ms", meter.longestGapMs());
    QVERIFY2(meter.longestGapMs() <= MaxStallMs,
        qPrintable(
            QStringLiteral("the GUI thread stood still for %1 ms").arg(meter.longestGapMs())));
    QVERIFY(meter.ticks() > 10);

    // Closing the window ends the session: every connection to the devices goes.
    window.reset();
    QCOMPARE(Fennick::instance()->alarmFeedDeviceCount(), 0);
    for (const auto &peer : silent)
        QTRY_COMPARE(peer->openCount(), 0);
    for (int i = 0; i < Cameras; ++i)
        QTRY_COMPARE(sim->openLinks(i), 0);
    QCOMPARE(Marisk_OpenLinks(), 0);
}

// Log-out or exit while the silent devices still wait for their greeting: the window goes within
// the SDK's time-outs, and every connection with it.
void TestMainWindowFeed::closingWhileTheFeedOpens()
{
    TestSupport::ModalResponder responder;
    responder.handleWith([](QWidget *modal) {
        auto *dialog = qobject_cast<LoginDlg *>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(QStringLiteral("loginPassword"))->setText(RootPassword);
        dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
    });
    auto window = std::make_unique<MainWindow>();
    QCOMPARE(window->login(QStringLiteral("root")), 1);
    window->show();
    // Each silent device's connect has begun and waits for its time-out.
    for (const auto &peer : silent)
        QVERIFY(peer->waitForAccepted(1, 5000));

    QElapsedTimer clock;
    clock.start();
    window.reset();
    QVERIFY2(clock.elapsed() < ConnectTimeoutMs + AnswerTimeoutMs,
        qPrintable(QStringLiteral("closing took %1 ms").arg(clock.elapsed())));
    QVERIFY(!Fennick::instance()->hasSession());
    for (const auto &peer : silent)
        QTRY_COMPARE(peer->openCount(), 0);
    for (int i = 0; i < Cameras; ++i)
        QTRY_COMPARE(sim->openLinks(i), 0);
    QCOMPARE(Marisk_OpenLinks(), 0);
}

ORVANE_TEST_MAIN(TestMainWindowFeed)
#include "tst_mainwindowfeed.moc"
