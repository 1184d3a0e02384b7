/*
 * Checks the services page, whose single row shows the state of the recording server and offers
 * buttons to act on it. A test sets the state in the ScriptedServiceControl and calls
 * getServiceStatus() itself, so nothing depends on when the row's timer fires. That poll sets the
 * label, the caption and the enabled buttons, and a later click on the action button acts
 * according to the polled state. The same poll looks for a marker file in the data folder and, on
 * finding one, stops the service and shows a box, so those tests work in a temporary folder.
 */
#include "core/cservices.h"
#include "core/cservicestable.h"
#include "scriptedservicecontrol.h"

#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

class TestCServices : public QObject
{
    Q_OBJECT
private slots:
    void beforeFirstPoll();
    void pollUpdatesRow_data();
    void pollUpdatesRow();
    void actionButton_data();
    void actionButton();
    void restartButton_data();
    void restartButton();
    void markerStopsServiceOnce();
    void undeletableMarkerActsOnce();
};

void TestCServices::beforeFirstPoll()
{
    ScriptedServiceControl control;
    CServices page;
    CServicesTable *row = page.row();
    QVERIFY(row->statusLabel()->text().isEmpty());
    QVERIFY(row->actionButton()->text().isEmpty());
    // The event loop does not run in this test, so the timer cannot poll before the checks are
    // done. portClashGivesOneBox derives its waiting time from this interval.
    QCOMPARE(row->pollTimer().interval(), 1000);
    QVERIFY(row->pollTimer().isActive());
    TestSupport::ModalResponder responder;
    // With no state known there is nothing to start or stop, so the click must neither send a
    // command nor open a box.
    row->actionButton()->click();
    QVERIFY(control.controlCalls().isEmpty());
    QCOMPARE(responder.seen().size(), 0);
}

void TestCServices::pollUpdatesRow_data()
{
    QTest::addColumn<int>("before"); // a state polled first, or -1
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("actionEnabled");
    QTest::addColumn<bool>("restartEnabled");
    QTest::newRow("running") << -1 << 3 << "Started"
                             << "Stop" << true << true;
    QTest::newRow("stopped") << -1 << 4 << "Stopped"
                             << "Start" << true << false;
    QTest::newRow("not installed") << -1 << 1 << "No Service"
                                   << "Registration Service" << true << false;
    // State 0 disables both buttons but leaves the caption of the poll before: after a 4 it still
    // reads "Start".
    QTest::newRow("error keeps the caption") << 4 << 0 << "Service Error"
                                             << "Start" << false << false;
    // State 2 leaves the whole row alone, so after a 3 the label, the caption and both buttons
    // stay as they were.
    QTest::newRow("2 changes nothing") << 3 << 2 << "Started"
                                       << "Stop" << true << true;
}

void TestCServices::pollUpdatesRow()
{
    QFETCH(int, before);
    QFETCH(int, state);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(bool, actionEnabled);
    QFETCH(bool, restartEnabled);
    TestSupport::TempDataRoot root;
    ScriptedServiceControl control;
    CServices page;
    CServicesTable *row = page.row();
    // The two rows about keeping something need an earlier poll to keep it from; -1 skips it, so
    // the state meets a new row.
    if (before >= 0) {
        control.state = before;
        row->getServiceStatus();
    }
    control.state = state;
    row->getServiceStatus();
    QCOMPARE(row->statusLabel()->text(), label);
    QCOMPARE(row->actionButton()->text(), caption);
    QCOMPARE(row->actionButton()->isEnabled(), actionEnabled);
    QCOMPARE(row->restartButton()->isEnabled(), restartEnabled);
    QCOMPARE(control.calls.last(), QByteArray("status Orvane_Server"));
}

// The polled state chooses the command: 3 leads to a stop and 4 to a start. A box appears only
// when the command fails.
void TestCServices::actionButton_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("works");
    QTest::addColumn<QList<QByteArray>>("calls");
    QTest::addColumn<QString>("box"); // empty: none
    QTest::newRow("stop") << 3 << true << QList<QByteArray> { "stop Orvane_Server" } << QString();
    QTest::newRow("stop fails") << 3 << false << QList<QByteArray> { "stop Orvane_Server" }
                                << "Stop Service Failed";
    QTest::newRow("start") << 4 << true << QList<QByteArray> { "start Orvane_Server" } << QString();
    QTest::newRow("start fails") << 4 << false << QList<QByteArray> { "start Orvane_Server" }
                                 << "Start Service Failed";
}

void TestCServices::actionButton()
{
    QFETCH(int, state);
    QFETCH(bool, works);
    QFETCH(QList<QByteArray>, calls);
    QFETCH(QString, box);
    TestSupport::TempDataRoot root;
    ScriptedServiceControl control;
    control.state = state;
    // One flag serves both commands, since each row sends only one of them.
    control.startWorks = control.stopWorks = works;
    CServices page;
    // Needed before the click: until the first poll the button does nothing, as beforeFirstPoll
    // shows.
    page.row()->getServiceStatus();
    TestSupport::ModalResponder responder;
    if (!box.isEmpty())
        responder.pressButton("OK");
    page.row()->actionButton()->click();
    QCOMPARE(control.controlCalls(), calls);
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(responder.seen().first().text, box);
        QCOMPARE(responder.seen().first().caption, QStringLiteral("Quillmar"));
    }
}

// A box appears only on success here, unlike the action button, which reports failures. A failed
// stop leaves one call, because the start is not tried after it, whatever startWorks says.
void TestCServices::restartButton_data()
{
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("box");
    QTest::newRow("both work") << true << true << 2 << true;
    QTest::newRow("start fails") << true << false << 2 << false;
    QTest::newRow("stop fails") << false << true << 1 << false;
    QTest::newRow("both fail") << false << false << 1 << false;
}

void TestCServices::restartButton()
{
    QFETCH(bool, stopWorks);
    QFETCH(bool, startWorks);
    QFETCH(int, calls);
    QFETCH(bool, box);
    TestSupport::TempDataRoot root;
    ScriptedServiceControl control;
    control.stopWorks = stopWorks;
    control.startWorks = startWorks;
    CServices page;
    // Qt ignores a click on a disabled button, so the poll has to enable Restart first.
    page.row()->getServiceStatus();
    TestSupport::ModalResponder responder;
    if (box)
        responder.pressButton("OK");
    page.row()->restartButton()->click();
    // Checked before first() is used below, which must not be called on an empty list.
    QCOMPARE(control.controlCalls().size(), calls);
    QCOMPARE(control.controlCalls().first(), QByteArray("stop Orvane_Server"));
    QCOMPARE(responder.seen().size(), box ? 1 : 0);
    if (box)
        QCOMPARE(responder.seen().first().text, QStringLiteral("Restart Service successfully"));
    QCOMPARE(responder.unexpected(), 0);
}

void TestCServices::markerStopsServiceOnce()
{
    TestSupport::TempDataRoot root;
    ScriptedServiceControl control;
    CServices page;
    // An empty file is enough, as its existence alone is the signal. It is closed before the poll,
    // so that an open handle cannot get in the way of its deletion.
    QFile marker(root.filePath(QStringLiteral("ServerPortExists.txt")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // Ties the name written here to the path the row looks at; if they differed, the rest of the
    // test would miss its target.
    QCOMPARE(CServicesTable::markerPath(), marker.fileName());

    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    page.row()->getServiceStatus();
    QCOMPARE(control.controlCalls(), QList<QByteArray> { "stop Orvane_Server" });
    QVERIFY(!marker.exists());
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        QStringLiteral("Service failed to start, modify the service port"));

    // The marker is gone, so this poll must add nothing: the counts stay at one stop and one box.
    page.row()->getServiceStatus();
    QCOMPARE(control.controlCalls().size(), 1);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.unexpected(), 0);
}

void TestCServices::undeletableMarkerActsOnce()
{
    // A marker that cannot be deleted (here a folder of that name, which no account can remove
    // with a file deletion): one stop and one box, then nothing on later polls until it changes.
    TestSupport::TempDataRoot root;
    ScriptedServiceControl control;
    CServices page;
    const QString markerPath = root.filePath(QStringLiteral("ServerPortExists.txt"));
    // The folder inside keeps the marker folder from being empty, so a plain folder removal would
    // fail as well.
    QVERIFY(QDir().mkpath(markerPath + QStringLiteral("/inside")));

    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    // The marker is still there on all three polls, so the row has to remember that it has already
    // acted.
    for (int poll = 0; poll < 3; ++poll)
        page.row()->getServiceStatus();
    QCOMPARE(control.controlCalls().size(), 1);
    QCOMPARE(responder.seen().size(), 1);

    // Gone and back: acted on again.
    QVERIFY(QDir(markerPath).removeRecursively());
    // This poll finds no marker, which is what lets the next one count as new.
    page.row()->getServiceStatus();
    QFile marker(markerPath);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The first answer was used up by the first box, so the second one needs its own.
    responder.pressButton("OK");
    page.row()->getServiceStatus();
    QCOMPARE(control.controlCalls().size(), 2);
    QCOMPARE(responder.seen().size(), 2);
    // The second marker is an ordinary file, so this time it is deleted after the stop.
    QVERIFY(!QFile::exists(markerPath));
    QCOMPARE(responder.unexpected(), 0);
}

ORVANE_TEST_MAIN(TestCServices)
#include "tst_cservices.moc"
