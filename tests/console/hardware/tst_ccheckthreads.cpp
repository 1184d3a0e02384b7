// Quitting while a device check hangs on a slow device: the console's SDK clean-up stops the
// check and waits for it, so after BrisaroCleanup no check, thread, link or context of the SDK
// is left; a check that starts once the clean-up has begun makes no SDK call.

#include "devsim.h"
#include "dttextfield.h"
#include "hardware/cautocheckthread.h"
#include "hardware/ccheckthreads.h"
#include "hardware/cconnetthread.h"
#include "hardwaretestcase.h"
#include "marisk.h"
#include "simdevices.h"
#include "startup/clientsdkscope.h"
#include "testmain.h"
#include "torvane.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

namespace {

enum Kind { ConnectionCheck, DefaultCredentialCheck };

// Each answer of the device waits this long, so a check is inside the SDK for a while.
constexpr int SlowAnswerMs = 400;

// What a check reported, from its own thread.
struct Outcome
{
    std::atomic<int> reports { 0 };
    std::atomic<int> lastState { 0 }; // connection checks only
};

// A check of the camera of `sim` as its owner makes one: it deletes itself when it ends.
struct Check
{
    QObject *object = nullptr;
    std::function<void()> start;
};

Check makeCheck(Kind kind, const DevSim &sim, Outcome &outcome)
{
    if (kind == ConnectionCheck) {
        Manual_Device_Info entry {};
        DtText::set(entry.address, sim.address(0));
        entry.port = sim.port(0);
        DtText::setBytes(entry.user, sim.deviceRecord(0).user);
        DtText::setBytes(entry.password, sim.deviceRecord(0).password);
        entry.driverIndex = 0;
        entry.channelCount = 4;
        auto *check = new CConnetThread(entry);
        QObject::connect(check, &CConnetThread::connectState, [&outcome](int state) {
            outcome.lastState = state;
            ++outcome.reports;
        });
        QObject::connect(check, &QThread::finished, check, &QObject::deleteLater);
        return { check, [check] { check->start(); } };
    }
    DT_DEVICE_PARAM device = sim.deviceRecord(0);
    DtText::set(device.user, QString());
    DtText::set(device.password, QString());
    auto *check = new CAutoCheckThread(device);
    QObject::connect(
        check, &CAutoCheckThread::cnnStatus, [&outcome](DT_DEVICE_PARAM) { ++outcome.reports; });
    return { check, [check] { check->start(); } };
}

} // namespace

class TestCheckThreads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_workDir;
    std::unique_ptr<DevSim> m_sim;

private slots:
    void initTestCase()
    {
        QVERIFY(m_workDir.isValid());
        // The default-credential check reads its pairs from TarvexConfig.ini here.
        QVERIFY(QDir::setCurrent(m_workDir.path()));
        const DevSimDevice camera = TestSupport::simulatedCamera("127.0.0.2");
        writeDefaultPairs(
            { { QString::fromUtf8(camera.user), QString::fromUtf8(camera.password), true } });
    }

    void init()
    {
        initClientSdk();
        m_sim = std::make_unique<DevSim>(
            QList<DevSimDevice> { TestSupport::simulatedCamera("127.0.0.2") });
        QVERIFY(m_sim->start());
        m_sim->setAnswerDelay(0, SlowAnswerMs);
    }

    void cleanup()
    {
        cleanupClientSdk();
        m_sim.reset();
    }

    void quitWhileCheckHangs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("logins");
        // The attempt under way completes, logs in and reports; the stop flag ends the rest.
        QTest::newRow("connection check") << int(ConnectionCheck) << 1 << 1003 << 1;
        // Interrupted between its connect and its log-in: an aborted check reports nothing.
        QTest::newRow("default-credential check") << int(DefaultCredentialCheck) << 0 << 0 << 0;
    }

    void quitWhileCheckHangs()
    {
        QFETCH(int, kind);
        QFETCH(int, reports);
        QFETCH(int, state);
        QFETCH(int, logins);
        Outcome outcome;
        const Check check = makeCheck(Kind(kind), *m_sim, outcome);
        QSignalSpy destroyed(check.object, &QObject::destroyed);
        check.start();
        // The check is inside the SDK: the device has its greeting and holds the answer back.
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim->greetings(0).isEmpty(), 10000);
        QCOMPARE(CCheckThreads::liveCount(), 1);

        cleanupClientSdk();
        // Everything the check did, it did before the SDK went.
        QCOMPARE(CCheckThreads::liveCount(), 0);
        QCOMPARE(outcome.reports.load(), reports);
        QCOMPARE(outcome.lastState.load(), state);
        QCOMPARE(m_sim->loginAttempts(0), logins);
        QCOMPARE(m_sim->greetings(0).size(), 1);
        QCOMPARE(Marisk_OpenLinks(), 0);
        QCOMPARE(Marisk_LiveThreads(), 0);
        QCOMPARE(Torvane_LiveContexts(), 0);
        QVERIFY(destroyed.wait(10000));
        QCOMPARE(outcome.reports.load(), reports);
        initClientSdk(); // for cleanup()
    }

    void checkAfterCleanupMakesNoCall_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("state");
        QTest::newRow("connection check") << int(ConnectionCheck) << 1 << 1001;
        QTest::newRow("default-credential check") << int(DefaultCredentialCheck) << 0 << 0;
    }

    // A check that starts while (or after) the SDK is cleaned up reports itself stopped.
    void checkAfterCleanupMakesNoCall()
    {
        QFETCH(int, kind);
        QFETCH(int, reports);
        QFETCH(int, state);
        cleanupClientSdk();
        Outcome outcome;
        const Check check = makeCheck(Kind(kind), *m_sim, outcome);
        QSignalSpy destroyed(check.object, &QObject::destroyed);
        check.start();
        QVERIFY(destroyed.wait(10000));
        QCOMPARE(outcome.reports.load(), reports);
        QCOMPARE(outcome.lastState.load(), state);
        QCOMPARE(m_sim->linksOpened(0), 0);
        initClientSdk(); // admits checks again
        QCOMPARE(CCheckThreads::liveCount(), 0);
    }
};

ORVANE_TEST_MAIN(TestCheckThreads)
#include "tst_ccheckthreads.moc"
