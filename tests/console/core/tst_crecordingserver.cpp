// The one way the console restarts the recording server: a stop, and a start only after a stop
// that succeeded, with the caller's pause between the two.

#include "core/crecordingserver.h"
#include "scriptedservicecontrol.h"

#include "testmain.h"

// Each test creates a ScriptedServiceControl before it calls CRecordingServer. The control is
// never passed in, yet the commands land in its calls list, so it has to be alive while they run.
class TestCRecordingServer : public QObject
{
    Q_OBJECT
private slots:
    void restart_data();
    void restart();
    void singleCallsNameTheServer();
};

void TestCRecordingServer::restart_data()
{
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<QByteArray>>("calls");
    // "pause" is written by the test's own callback and not by the service control, which fixes
    // its place between stop and start.
    const QList<QByteArray> both { "stop Orvane_Server", "pause", "start Orvane_Server" };
    QTest::newRow("both work") << true << true << int(CRecordingServer::Restarted) << both;
    // The start is scripted to work here, so its absence from the list can only come from the
    // failed stop. The pause is absent as well.
    QTest::newRow("stop fails: nothing started")
        << false << true << int(CRecordingServer::StopFailed)
        << QList<QByteArray> { "stop Orvane_Server" };
    QTest::newRow("start fails") << true << false << int(CRecordingServer::StartFailed) << both;
}

void TestCRecordingServer::restart()
{
    QFETCH(bool, stopWorks);
    QFETCH(bool, startWorks);
    QFETCH(int, result);
    QFETCH(QList<QByteArray>, calls);
    ScriptedServiceControl control;
    control.stopWorks = stopWorks;
    control.startWorks = startWorks;
    // The callback appends to the same list as the commands, so one comparison checks both the
    // calls and their order.
    QCOMPARE(int(CRecordingServer::restart([&control] { control.calls << "pause"; })), result);
    QCOMPARE(control.calls, calls);

    // Without a pause the same rule holds.
    control.calls.clear();
    // The full sequence shrinks from three entries to two; the row with the failed stop holds no
    // pause and stays as it is.
    calls.removeAll("pause");
    QCOMPARE(int(CRecordingServer::restart()), result);
    QCOMPARE(control.calls, calls);
}

void TestCRecordingServer::singleCallsNameTheServer()
{
    ScriptedServiceControl control;
    control.state = 4;
    QCOMPARE(CRecordingServer::status(), 4);
    QVERIFY(CRecordingServer::stop());
    // Set only after the stop has succeeded; the failed start must return false and still be
    // recorded.
    control.startWorks = false;
    QVERIFY(!CRecordingServer::start());
    QCOMPARE(control.calls,
        (QList<QByteArray> {
            "status Orvane_Server", "stop Orvane_Server", "start Orvane_Server" }));
}

ORVANE_TEST_MAIN(TestCRecordingServer)
#include "tst_crecordingserver.moc"
