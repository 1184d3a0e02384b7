/*
 * Drives the start-up checks of CMonitoringService, one for the database service and one for the
 * server service, and compares the service calls, message boxes and installer arguments they leave
 * behind. A table row scripts the reported state, the result of a start and the installer's exit
 * code. Fixture turns that into folders, settings and a fake backend, and its run() queues the
 * button presses, runs one check and returns an Outcome. The backend and the current directory
 * belong to the whole process, so a Fixture swaps both and puts them back when it ends. The last
 * test uses a real ServiceSupervisor and a small program instead.
 */
#include "startup/cmonitoringservice.h"

#include "servicesupervisor.h"

#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A service backend answering from the test's script and recording what it was asked.
class FakeSupervisor : public Obrill::ServiceControl
{
public:
    // A service without a scripted state reads as running. Asking never changes the state, so the
    // answer stays the same for a whole run.
    int status(const QByteArray &name) override
    {
        calls << "status " + name;
        return states.value(name, OBRILL_STATUS_RUNNING);
    }
    bool start(const QByteArray &name) override
    {
        calls << "start " + name;
        // A start leaves `states` as it is: a service scripted as stopped still reads as stopped
        // afterwards, even when the start succeeds.
        return startWorks;
    }
    bool stop(const QByteArray &name) override
    {
        calls << "stop " + name;
        // Stopping reports success in every run; only starting has a scripted failure.
        return true;
    }
    QHash<QByteArray, int> states;
    bool startWorks = true;
    QList<QByteArray> calls;
};

// The texts of the boxes shown, in order; a box with another caption shows up as such.
QStringList boxTexts(const TestSupport::ModalResponder &responder)
{
    QStringList texts;
    for (const auto &seen : responder.seen()) {
        // A box with caption "Warning" and text "x" becomes "<caption Warning> x", which equals no
        // expected text, so a wrong caption fails the comparison. The two-argument arg() fills
        // both places in one pass, so a "%2" inside the caption would stay as it is.
        texts << (seen.caption == QStringLiteral("Quillmar")
                ? seen.text
                : QStringLiteral("<caption %1> %2").arg(seen.caption, seen.text));
    }
    return texts;
}

// What one check did: the service calls, the boxes shown and the boxes nobody expected.
struct Outcome
{
    QStringList calls;
    QStringList boxes;
    int unexpected = 0;
};

// The console's database port in the fixture's TarvexConfig.ini.
constexpr int SettingsPort = 34177;

// The program folder with installer stand-ins, a working folder with TarvexConfig.ini, and a data
// root of its own.
class Fixture
{
public:
    // `fake` is declared before m_previousControl and so is already built when its address goes to
    // setServiceControl(). Keep that member order.
    Fixture(bool databaseServer)
        : m_previous(QDir::currentPath())
        , m_previousControl(Obrill::setServiceControl(&fake))
    {
        // The ini name below is relative, so the move to the working folder has to come first;
        // otherwise the settings would land in the folder the test was started from.
        QDir::setCurrent(working.path());
        // QSettings writes its values out at the latest when this local object is destroyed, at
        // the end of the constructor, so the file is complete before run() starts a check.
        QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        settings.setValue(
            QStringLiteral("/SQL/ENGINE"), databaseServer ? QStringLiteral("mysql") : QString());
        settings.setValue(QStringLiteral("/SQL/PORT"), QString::number(SettingsPort));
    }
    // The body runs before the members are destroyed, so the backend pointer is taken back while
    // `fake` still exists, and the process leaves the working folder before that folder is
    // removed.
    ~Fixture()
    {
        Obrill::setServiceControl(m_previousControl);
        QDir::setCurrent(m_previous);
    }

    // An installer that writes its arguments, one a line, and ends with `exitCode`.
    void addInstaller(const QString &relativePath, int exitCode)
    {
        const QString path = program.filePath(relativePath);
        // "Database/bin/dtmysqld.exe" needs two folders made first; "Wexmoor.exe" lies directly in
        // the program folder, where nothing is left to make.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile script(path);
        // QVERIFY returns from this function only: a failure is recorded, but run() carries on.
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The redirection belongs to the whole loop, so the record file appears even when there
        // are no arguments. That keeps "run without arguments" (an empty list) apart from "<not
        // run>" (no file).
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                                    " > '%1'\nexit %2\n")
                         .arg(record(), QString::number(exitCode))
                         .toUtf8());
        // The script has to be closed before the check runs it: the text may still be buffered,
        // and Linux refuses to execute a file that is open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    // Runs the check of `service` in `state`, the installer present unless `installerExit` < 0,
    // answering the boxes with `answers`.
    Outcome run(const QByteArray &service, int state, bool startWorks, const QString &installer,
        int installerExit, const QStringList &answers)
    {
        // The script of the backend is set before the check. `calls` is only appended to and not
        // cleared here, so a Fixture is meant for a single run.
        fake.states[service] = state;
        fake.startWorks = startWorks;
        if (installerExit >= 0)
            addInstaller(installer, installerExit);
        TestSupport::ModalResponder responder;
        // The answers are queued before the check, because a modal box holds up its caller until a
        // button is pressed. The first answer is for the first box.
        for (const QString &answer : answers)
            responder.pressButton(answer);
        CMonitoringService monitor(program.path());
        // The service name picks the check: "DTMYSQL" runs MysqlStatus(), any other name runs
        // checkServerService().
        if (service == "DTMYSQL")
            monitor.MysqlStatus();
        else
            monitor.checkServerService();
        Outcome outcome;
        for (const QByteArray &call : std::as_const(fake.calls))
            outcome.calls << QString::fromLatin1(call);
        outcome.boxes = boxTexts(responder);
        outcome.unexpected = responder.unexpected();
        return outcome;
    }
    // The record lies in this fixture's own new folder, so a record found there can only come from
    // this run.
    QString record() const { return working.filePath(QStringLiteral("installer-args.txt")); }
    QStringList installerArguments() const
    {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return { QStringLiteral("<not run>") };
        // The script ends each argument with a line feed, so "-install\nDTMYSQL\n" splits into two
        // arguments and an empty rest, which is skipped.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TestSupport::TempDataRoot root;
    FakeSupervisor fake;
    QTemporaryDir program;
    QTemporaryDir working;

private:
    QString m_previous;
    Obrill::ServiceControl *m_previousControl;
};

} // namespace

class TestCMonitoringService : public QObject
{
    Q_OBJECT
private slots:
    void databaseCheck_data();
    void databaseCheck();
    void serverCheck_data();
    void serverCheck();
    void realSupervisorStartsStoppedServer();
};

// The row names explain the state numbers: 0 is an error, 1 not installed, 3 running and 4
// stopped, while 7 is a state the check is expected to pass over in silence.
void TestCMonitoringService::databaseCheck_data()
{
    QTest::addColumn<bool>("databaseServer");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<int>("installerExit"); // -1: no installer file
    QTest::addColumn<int>("entryPort"); // the port of the service's entry; 0: no entry
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("installerArguments");

    // The same marker that installerArguments() returns when there is no record file.
    const QStringList notRun { QStringLiteral("<not run>") };
    const QStringList install { QStringLiteral("-install"), QStringLiteral("DTMYSQL") };
    const QStringList status { QStringLiteral("status DTMYSQL") };
    const QStringList statusStart { QStringLiteral("status DTMYSQL"),
        QStringLiteral("start DTMYSQL") };
    const QString stopped = QStringLiteral("Mysql service is stopped,Start Service Failed");

    // The state says "not installed" and a working installer is present, so only the engine
    // setting can keep the check from asking and installing.
    QTest::newRow("embedded database: nothing asked")
        << false << 1 << true << 0 << 0 << QStringList() << QStringList() << notRun;
    QTest::newRow("running") << true << 3 << true << -1 << 0 << status << QStringList() << notRun;
    QTest::newRow("unknown state")
        << true << 7 << true << -1 << 0 << status << QStringList() << notRun;
    QTest::newRow("stopped, starts")
        << true << 4 << true << -1 << 0 << statusStart << QStringList() << notRun;
    QTest::newRow("stopped, start fails")
        << true << 4 << false << -1 << 0 << statusStart << QStringList { stopped } << notRun;
    QTest::newRow("error") << true << 0 << true << -1 << 0 << status
                           << QStringList { QStringLiteral("Mysql service Error") } << notRun;
    QTest::newRow("not installed, no installer")
        << true << 1 << true << -1 << 0 << status
        << QStringList { QStringLiteral("Mysql service does not exist!") } << notRun;
    // A non-zero exit code has to end the check with one box; no start may follow.
    QTest::newRow("not installed, installer fails")
        << true << 1 << true << 1 << 0 << status
        << QStringList { QStringLiteral("Registration Mysql Service Failed") } << install;
    // The fake still reports state 1 after the install, and the expected calls hold a single
    // status query, so the start has to follow the installer without asking again.
    QTest::newRow("not installed, installed and started")
        << true << 1 << true << 0 << 0 << statusStart << QStringList() << install;
    QTest::newRow("not installed, installed, start fails")
        << true << 1 << false << 0 << 0 << statusStart << QStringList { stopped } << install;

    // The setting's port changed after the install: the installer rewrites the entry.
    const QStringList statusStopStart { QStringLiteral("status DTMYSQL"),
        QStringLiteral("stop DTMYSQL"), QStringLiteral("start DTMYSQL") };
    // An installer that would succeed is present, so a needless reinstall would show up in the
    // recorded arguments. Here 34177 equals 34177 and the entry stays.
    QTest::newRow("running on the setting's port")
        << true << 3 << true << 0 << SettingsPort << status << QStringList() << notRun;
    QTest::newRow("stopped on the setting's port")
        << true << 4 << true << 0 << SettingsPort << statusStart << QStringList() << notRun;
    // 34176 differs from 34177, so the running service is stopped, installed again and started.
    // The installer is recorded apart from the calls, so this row does not show when it ran
    // relative to the stop.
    QTest::newRow("running on another port: moved")
        << true << 3 << true << 0 << 34176 << statusStopStart << QStringList() << install;
    QTest::newRow("stopped on another port: moved")
        << true << 4 << true << 0 << 34176 << statusStart << QStringList() << install;
    QTest::newRow("stopped on another port, installer fails")
        << true << 4 << true << 1 << 34176 << status
        << QStringList { QStringLiteral("Registration Mysql Service Failed") } << install;
}

void TestCMonitoringService::databaseCheck()
{
    QFETCH(bool, databaseServer);
    QFETCH(int, state);
    QFETCH(bool, startWorks);
    QFETCH(int, installerExit);
    QFETCH(int, entryPort);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, installerArguments);

    Fixture fixture(databaseServer);
    // Done after the Fixture is built, so that its data root is in place for the entry. The fake
    // holds no entries, hence the real supervisor, a temporary one that is gone before the check
    // runs.
    if (entryPort > 0) {
        Obrill::ServiceEntry entry;
        // The fake records a start without running anything, so this path merely fills the entry.
        entry.program = QStringLiteral("/bin/true");
        entry.readyPort = entryPort;
        QVERIFY(Obrill::ServiceSupervisor().addService("DTMYSQL", entry));
    }
    // One "OK" is queued for each expected box: no boxes give an empty list, one box gives a
    // single press.
    const Outcome outcome
        = fixture.run("DTMYSQL", state, startWorks, QStringLiteral("Database/bin/dtmysqld.exe"),
            installerExit, QStringList(boxes.size(), QStringLiteral("OK")));
    QCOMPARE(outcome.calls, calls);
    QCOMPARE(outcome.boxes, boxes);
    QCOMPARE(outcome.unexpected, 0);
    QCOMPARE(fixture.installerArguments(), installerArguments);
}

// Unlike the database check, a stopped server is started only after a question. The last column is
// a plain bool because the installer's argument is a path in a temporary folder that does not
// exist yet when the table is filled.
void TestCMonitoringService::serverCheck_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<int>("installerExit");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("installerRun");

    const QStringList status { QStringLiteral("status Orvane_Server") };
    const QStringList statusStart { QStringLiteral("status Orvane_Server"),
        QStringLiteral("start Orvane_Server") };
    const QString question = QStringLiteral("Orvane Service is stopped,whether to open service?");

    QTest::newRow("running") << 3 << "" << true << -1 << status << QStringList() << false;
    QTest::newRow("unknown state") << 9 << "" << true << -1 << status << QStringList() << false;
    QTest::newRow("stopped, yes, starts")
        << 4 << "Yes" << true << -1 << statusStart << QStringList { question } << false;
    // Two boxes in turn: the question takes "Yes", and the failure message after it takes "OK".
    QTest::newRow("stopped, yes, start fails")
        << 4 << "Yes" << false << -1 << statusStart
        << QStringList { question, QStringLiteral("Start Orvane Service Failed") } << false;
    QTest::newRow("stopped, no") << 4 << "No" << true << -1 << status << QStringList { question }
                                 << false;
    QTest::newRow("error") << 0 << "" << true << -1 << status
                           << QStringList { QStringLiteral("Orvane Service Error") } << false;
    // A successful install ends the check with the status query alone; the database check would go
    // on to a start here.
    QTest::newRow("not installed, watchdog installs")
        << 1 << "" << true << 0 << status << QStringList() << true;
    QTest::newRow("not installed, watchdog fails")
        << 1 << "" << true << 2 << status
        << QStringList { QStringLiteral("Registration Orvane Service Failed") } << true;
    QTest::newRow("not installed, no watchdog")
        << 1 << "" << true << -1 << status
        << QStringList { QStringLiteral("Orvane Service does not exist!") } << false;
}

void TestCMonitoringService::serverCheck()
{
    QFETCH(int, state);
    QFETCH(QString, answer);
    QFETCH(bool, startWorks);
    QFETCH(int, installerExit);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);
    QFETCH(bool, installerRun);

    Fixture fixture(false);
    // Every box gets "OK" except a question, which comes first: with two boxes and the answer
    // "Yes" the list is "Yes", "OK". A row with an answer must therefore expect at least one box,
    // or index 0 would not exist.
    QStringList answers(boxes.size(), QStringLiteral("OK"));
    if (!answer.isEmpty())
        answers[0] = answer;
    const Outcome outcome = fixture.run(
        "Orvane_Server", state, startWorks, QStringLiteral("Wexmoor.exe"), installerExit, answers);
    QCOMPARE(outcome.calls, calls);
    QCOMPARE(outcome.boxes, boxes);
    QCOMPARE(outcome.unexpected, 0);
    // The watchdog gets its own full path as its only argument.
    QCOMPARE(fixture.installerArguments(),
        installerRun ? QStringList { fixture.program.filePath(QStringLiteral("Wexmoor.exe")) }
                     : QStringList { QStringLiteral("<not run>") });
}

// No Fixture is used, so the fake is not installed and the calls go to the control that was in
// place before any Fixture.
void TestCMonitoringService::realSupervisorStartsStoppedServer()
{
    TestSupport::TempDataRoot root;
    Obrill::ServiceSupervisor supervisor;
    Obrill::ServiceEntry tiny;
    tiny.program = QStringLiteral(TINYSERVICE_PATH);
    QVERIFY(supervisor.addService("Orvane_Server", tiny));
    // A newly added service reads as stopped, which is what leads the check to its question.
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_STOPPED);

    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("Yes"));
    CMonitoringService monitor;
    monitor.checkServerService();
    QCOMPARE(boxTexts(responder),
        QStringList { QStringLiteral("Orvane Service is stopped,whether to open service?") });
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_RUNNING);

    // Running now: a second check asks nothing.
    monitor.checkServerService();
    // The responder keeps what it has seen, so the count of 1 is still the box from the first
    // check.
    QCOMPARE(responder.seen().size(), 1);
    // The start above launched a real program; it is stopped here so that it does not outlive the
    // test.
    QVERIFY(StopSevice("Orvane_Server"));
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_STOPPED);
}

ORVANE_TEST_MAIN(TestCMonitoringService)
#include "tst_cmonitoringservice.moc"
