/*
 * Starts real child processes through Obrill::ServiceSupervisor and checks what status, start and
 * stop report about them. Apart from the last test, each one makes a TempDataRoot first and the
 * supervisor after it, because the supervisor finds its services.ini, pid files and logs under
 * that root. An entry built by tiny() is then added, started, looked at through /proc, a port or
 * the recorded lines, and stopped. Status 1 stands for no entry, 4 for installed but stopped, 3
 * for running and 0 for a request that is refused. The last test swaps in a scripted backend and
 * checks the exported C calls alone.
 */
#include "servicesupervisor.h"

#include "freeport.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

// Running and not a zombie: what a user would call "the process is still there".
bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No stat file means that the pid is gone altogether. An ended child that nobody has waited
    // for still has one, so the state has to be read too.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or a ')', so the search is
    // for the last one. In "42 (a) b) S 1" that is index 8, and 8 + 2 skips the bracket and the
    // space to reach the "S".
    const QByteArray state = text.mid(text.lastIndexOf(')') + 2, 1);
    return state != "Z" && state != "X";
}

int freePort()
{
    return TestSupport::portForAServer();
}

// True when something accepts a loopback connection within 500 ms. It doesn't tell which process
// is listening, so tests with two candidates need a further check.
bool portAnswers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(500);
}

// A file that can't be opened gives an empty list, the same as an empty file. Skipping empty parts
// drops the piece after the final newline, so "a\nb\n" gives two entries and size() is the number
// of lines written.
QStringList recordedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Leaves the ready port and both timeouts at the defaults of ServiceEntry; a test that depends on
// one of them sets it on the returned copy.
Obrill::ServiceEntry tiny(const QStringList &arguments, const QString &folder = QString())
{
    Obrill::ServiceEntry entry;
    entry.program = QStringLiteral(TINYSERVICE_PATH);
    entry.arguments = arguments;
    entry.workingDirectory = folder;
    return entry;
}

// A backend that answers from a table, to check what the exported calls pass through.
class ScriptedControl : public Obrill::ServiceControl
{
public:
    int status(const QByteArray &name) override
    {
        calls << "status " + name;
        return 4;
    }
    bool start(const QByteArray &name) override
    {
        calls << "start " + name;
        return true;
    }
    // Answers false where start answers true, so the test can see both results turned into 0 and 1
    // by the exported calls.
    bool stop(const QByteArray &name) override
    {
        calls << "stop " + name;
        return false;
    }
    // Every call in order of arrival, with its name argument; a call that is missing here never
    // reached the backend.
    QList<QByteArray> calls;
};

} // namespace

class TestServiceSupervisor : public QObject
{
    Q_OBJECT
private slots:
    void statusWithoutRunning_data();
    void statusWithoutRunning();
    void startStatusStopLifeCycle();
    void startThatFailsLeavesNothingRunning_data();
    void startThatFailsLeavesNothingRunning();
    void startWaitsForReadyPort();
    void startOnATakenPort_data();
    void startOnATakenPort();
    void stalePidFileIsNotTakenForTheService();
    void stopEndsAServiceThatIgnoresTerm();
    void exportedCallsUseTheChosenBackend();
};

void TestServiceSupervisor::statusWithoutRunning_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("iniText");
    QTest::addColumn<int>("expected");
    QTest::newRow("no file") << QByteArray("Orvane_Server") << QString() << 1;
    QTest::newRow("no entry") << QByteArray("Orvane_Server")
                              << QStringLiteral("[DTMYSQL]\nProgram=/bin/true\n") << 1;
    QTest::newRow("installed, not started")
        << QByteArray("Orvane_Server") << QStringLiteral("[Orvane_Server]\nProgram=/bin/true\n")
        << 4;
    // A section without a Program is a broken entry and gives 0, which keeps it apart from a
    // missing section (1) and a usable one (4).
    QTest::newRow("entry without program")
        << QByteArray("Orvane_Server") << QStringLiteral("[Orvane_Server]\nArguments=x\n") << 0;
    // These three rows have no ini file, just like the first row, yet expect 0 instead of 1: the
    // name itself is refused, whatever the file holds.
    QTest::newRow("name with a slash") << QByteArray("a/b") << QString() << 0;
    QTest::newRow("name going up") << QByteArray("..") << QString() << 0;
    QTest::newRow("empty name") << QByteArray() << QString() << 0;
}

void TestServiceSupervisor::statusWithoutRunning()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, iniText);
    QFETCH(int, expected);
    TestSupport::TempDataRoot root;
    // An empty text leaves the file absent, which is the case the "no file" row needs; writing it
    // would test an empty file instead.
    if (!iniText.isEmpty()) {
        QFile ini(root.filePath(QStringLiteral("services.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(iniText.toUtf8());
    }
    Obrill::ServiceSupervisor supervisor;
    QCOMPARE(supervisor.status(name), expected);
}

void TestServiceSupervisor::startStatusStopLifeCycle()
{
    TestSupport::TempDataRoot root;
    const QString record = root.filePath(QStringLiteral("record.txt"));
    Obrill::ServiceSupervisor supervisor;
    QVERIFY(supervisor.addService(
        "Orvane_Server", tiny({ QStringLiteral("--record"), record }, root.path())));
    // Masks out the read bits of group and others and expects none left: the ini file that
    // addService wrote must not be readable by them.
    QCOMPARE(QFile::permissions(supervisor.iniPath()) & (QFile::ReadOther | QFile::ReadGroup),
        QFile::Permissions());
    QCOMPARE(supervisor.status("Orvane_Server"), 4);

    QVERIFY(supervisor.start("Orvane_Server"));
    QCOMPARE(supervisor.status("Orvane_Server"), 3);
    const qint64 pid = supervisor.runningPid("Orvane_Server");
    QVERIFY(pid > 0);
    QVERIFY(processRuns(pid));
    // tinyservice writes its working folder and its arguments joined by '|'. With the root /tmp/r
    // the line is "/tmp/r|--record|/tmp/r/record.txt", so one comparison covers both the folder
    // and the arguments.
    QCOMPARE(
        recordedLines(record), QStringList { root.path() + QStringLiteral("|--record|") + record });

    // A second supervisor (another process in real life) sees the same service; a second start
    // starts nothing new.
    Obrill::ServiceSupervisor other(supervisor.iniPath());
    QCOMPARE(other.status("Orvane_Server"), 3);
    QVERIFY(other.start("Orvane_Server"));
    QCOMPARE(other.runningPid("Orvane_Server"), pid);
    // The record file is opened for appending, so a second instance would have added a second
    // line.
    QCOMPARE(recordedLines(record).size(), 1);

    QVERIFY(supervisor.stop("Orvane_Server"));
    QCOMPARE(supervisor.status("Orvane_Server"), 4);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pid), 5000);
    QVERIFY(supervisor.stop("Orvane_Server")); // stopped already: still "stopped afterwards"

    // Removing the entry moves the status from 4 (stopped) to 1 (no entry), and a start by that
    // name must then fail.
    QVERIFY(supervisor.removeService("Orvane_Server"));
    QCOMPARE(supervisor.status("Orvane_Server"), 1);
    QVERIFY(!supervisor.start("Orvane_Server"));
}

// The two rows fail at different points: one program runs and ends with 1, the other can't be
// executed at all. Both must leave the same state behind.
void TestServiceSupervisor::startThatFailsLeavesNothingRunning_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("ends at once") << QStringLiteral(TINYSERVICE_PATH)
                                  << QStringList { QStringLiteral("--exit"), QStringLiteral("1") };
    QTest::newRow("no such program") << QStringLiteral("/nonexistent/service") << QStringList();
}

void TestServiceSupervisor::startThatFailsLeavesNothingRunning()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    TestSupport::TempDataRoot root;
    Obrill::ServiceSupervisor supervisor;
    Obrill::ServiceEntry entry = tiny(arguments);
    entry.program = program;
    QVERIFY(supervisor.addService("DTMYSQL", entry));
    QVERIFY(!supervisor.start("DTMYSQL"));
    QCOMPARE(supervisor.status("DTMYSQL"), 4);
    QVERIFY(!QFile::exists(supervisor.entry("DTMYSQL")->pidFile));
    // The log line is looked for only where the program could run; the row with the missing
    // program skips it. value(0) gives an empty string for an empty log, so that case fails the
    // check and not the list access.
    if (QFileInfo(program).isExecutable())
        QVERIFY(recordedLines(root.filePath(QStringLiteral("log/DTMYSQL.log")))
                    .value(0)
                    .endsWith(QStringLiteral("supervisor: DTMYSQL did not start: it ended")));
}

void TestServiceSupervisor::startWaitsForReadyPort()
{
    TestSupport::TempDataRoot root;
    Obrill::ServiceSupervisor supervisor;
    const int port = freePort();
    // tinyservice sleeps 700 ms before it listens. A start that returned as soon as the process
    // was launched would miss both the time check and the port check below.
    Obrill::ServiceEntry slow = tiny({ QStringLiteral("--delay"), QStringLiteral("700"),
        QStringLiteral("--listen"), QString::number(port) });
    slow.readyPort = port;
    QVERIFY(supervisor.addService("DTMYSQL", slow));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(supervisor.start("DTMYSQL"));
    // The bound is 100 ms below the service's delay, to leave room for timer differences.
    QVERIFY(timer.elapsed() >= 600);
    QVERIFY(portAnswers(port));
    QVERIFY(supervisor.stop("DTMYSQL"));

    // Never ready within its time: the start fails and the process does not stay behind.
    Obrill::ServiceEntry deaf = tiny({});
    // Nothing ever listens on this port, as the service gets no --listen. The process itself keeps
    // running, so the start can fail only through its timeout, cut to 800 ms here.
    deaf.readyPort = freePort();
    deaf.startTimeoutMs = 800;
    QVERIFY(supervisor.addService("Deaf", deaf));
    QVERIFY(!supervisor.start("Deaf"));
    QCOMPARE(supervisor.status("Deaf"), 4);
}

void TestServiceSupervisor::startOnATakenPort_data()
{
    // Another program listens on the service's ready port when the start begins. The service
    // tries to listen there after `delay` ms; when it cannot, it ends after `linger` ms.
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("linger");
    QTest::addColumn<int>("occupantLeavesMs"); // -1: the other program stays
    QTest::addColumn<int>("startTimeoutMs");
    QTest::addColumn<bool>("started");
    // The service can't listen, lingers 1.5 s and ends with 3, far inside the 15 s limit. The port
    // answers all that time, but from the other program, so an answering port alone must not count
    // as started.
    QTest::newRow("service fails to listen and ends") << 0 << 1500 << -1 << 15000 << false;
    // Here the service would linger for 60 s, so the 1.5 s timeout has to end the start, and the
    // process with it.
    QTest::newRow("service fails to listen and stays") << 0 << 60000 << -1 << 1500 << false;
    // The other program is killed at about 300 ms and the service tries the port at about 1000 ms,
    // which leaves some 700 ms for the port to become free.
    QTest::newRow("other program leaves, service listens") << 1000 << 0 << 300 << 15000 << true;
}

void TestServiceSupervisor::startOnATakenPort()
{
    QFETCH(int, delay);
    QFETCH(int, linger);
    QFETCH(int, occupantLeavesMs);
    QFETCH(int, startTimeoutMs);
    QFETCH(bool, started);
    TestSupport::TempDataRoot root;
    const int port = freePort();
    QProcess occupant;
    occupant.start(
        QStringLiteral(TINYSERVICE_PATH), { QStringLiteral("--listen"), QString::number(port) });
    QVERIFY(occupant.waitForStarted());
    // waitForStarted tells only that the program was launched. The port must be served before the
    // supervisor starts, or the service could win it.
    QTRY_VERIFY_WITH_TIMEOUT(portAnswers(port), 5000);
    const qint64 occupantPid = occupant.processId();
    // start() blocks this thread, so the other program has to be ended from a second one. With -1
    // the thread does nothing.
    std::thread leave([occupantLeavesMs, occupantPid] {
        if (occupantLeavesMs >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(occupantLeavesMs));
            ::kill(static_cast<pid_t>(occupantPid), SIGKILL);
        }
    });

    Obrill::ServiceSupervisor supervisor;
    Obrill::ServiceEntry entry
        = tiny({ QStringLiteral("--delay"), QString::number(delay), QStringLiteral("--linger"),
            QString::number(linger), QStringLiteral("--listen"), QString::number(port) });
    entry.readyPort = port;
    entry.startTimeoutMs = startTimeoutMs;
    QVERIFY(supervisor.addService("DTMYSQL", entry));
    const bool result = supervisor.start("DTMYSQL");
    // Joined before the comparison, since a failing QCOMPARE returns from the function and
    // destroying a joinable std::thread ends the whole test program.
    leave.join();
    QCOMPARE(result, started);
    if (started) {
        QCOMPARE(supervisor.status("DTMYSQL"), OBRILL_STATUS_RUNNING);
        QVERIFY(supervisor.stop("DTMYSQL"));
    } else {
        // Nothing of the service stays behind, the other program is left alone, and the
        // service's log says why the start failed.
        QCOMPARE(supervisor.status("DTMYSQL"), OBRILL_STATUS_STOPPED);
        QVERIFY(!QFile::exists(supervisor.entry("DTMYSQL")->pidFile));
        QVERIFY(portAnswers(port));
        QVERIFY(processRuns(occupantPid));
        const QStringList log = recordedLines(root.filePath(QStringLiteral("log/DTMYSQL.log")));
        // The emptiness check comes first because last() must not be called on an empty list; the
        // message prints the whole log.
        QVERIFY2(!log.isEmpty()
                && log.last().endsWith(
                    QStringLiteral("port %1 is served by another program").arg(port)),
            qPrintable(log.join(QLatin1Char('\n'))));
    }
    occupant.kill();
    occupant.waitForFinished();
}

void TestServiceSupervisor::stalePidFileIsNotTakenForTheService()
{
    TestSupport::TempDataRoot root;
    Obrill::ServiceSupervisor supervisor;
    QVERIFY(supervisor.addService("Orvane_Server", tiny({})));
    const QString pidFile = supervisor.entry("Orvane_Server")->pidFile;
    // No service has been started under this root yet, so the folder of the pid file may not
    // exist.
    QDir().mkpath(QFileInfo(pidFile).absolutePath());
    // A live pid (this test) with another start time: the service's pid was handed on.
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(::getpid()) + " 1\n");
    file.close();
    QCOMPARE(supervisor.status("Orvane_Server"), 4);
    QVERIFY(supervisor.start("Orvane_Server"));
    // The start has to launch a new process and replace the pid on file. If the stale pid were
    // believed, the stop below would be aimed at this test itself.
    QVERIFY(supervisor.runningPid("Orvane_Server") != ::getpid());
    QVERIFY(supervisor.stop("Orvane_Server"));
}

void TestServiceSupervisor::stopEndsAServiceThatIgnoresTerm()
{
    TestSupport::TempDataRoot root;
    Obrill::ServiceSupervisor supervisor;
    Obrill::ServiceEntry stubborn = tiny({ QStringLiteral("--ignore-term") });
    // How long the ignored SIGTERM may take before the stop goes further. SIGKILL can't be
    // ignored, so the service can still be ended.
    stubborn.stopTimeoutMs = 500;
    QVERIFY(supervisor.addService("Orvane_Server", stubborn));
    QVERIFY(supervisor.start("Orvane_Server"));
    const qint64 pid = supervisor.runningPid("Orvane_Server");
    QVERIFY(supervisor.stop("Orvane_Server"));
    // Checked without polling: when stop returns, the process must be gone already or be a zombie.
    QVERIFY(!processRuns(pid));
}

void TestServiceSupervisor::exportedCallsUseTheChosenBackend()
{
    ScriptedControl scripted;
    // The scripted backend lives on this function's stack, so the previous one is kept here and
    // put back at the end.
    Obrill::ServiceControl *previous = Obrill::setServiceControl(&scripted);
    QCOMPARE(CheckServiceStatus("DTMYSQL"), 4);
    QCOMPARE(StartSevice("Orvane_Server"), 1);
    QCOMPARE(StopSevice("Orvane_Server"), 0);
    // A null name gives 0 and isn't passed on: the list of calls below has three entries, not
    // four.
    QCOMPARE(CheckServiceStatus(nullptr), 0);
    QCOMPARE(scripted.calls,
        (QList<QByteArray> { "status DTMYSQL", "start Orvane_Server", "stop Orvane_Server" }));
    Obrill::setServiceControl(previous);
    QCOMPARE(Obrill::serviceControl(), previous);
}

ORVANE_TEST_MAIN(TestServiceSupervisor)
#include "tst_servicesupervisor.moc"
