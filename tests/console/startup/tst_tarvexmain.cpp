#include "csysteminfo.h"
#include "ctarvexdefaults.h"
#include "obrill.h"
#include "servicesupervisor.h"

#include "freeport.h"
#include "probelog.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// The events of one process, joined with " | ", so that a failure shows them all.
QString eventsOf(const QList<QPair<QString, QString>> &all, const QString &pid)
{
    QStringList list;
    for (const auto &event : all) {
        if (event.first == pid)
            list << event.second;
    }
    return list.join(QStringLiteral(" | "));
}

int freePort()
{
    return TestSupport::portForAServer();
}

// A new database (no user yet) whose recording server listens on a free port, so that nothing
// else on this machine holds it; and the recording server stopped again when the test ends.
class FreshSystem
{
public:
    FreshSystem()
    {
        CSystemInfo *system = CSystemInfo::CreateInstence();
        system->SetEngine("");
        system->ConnectDatabase("", 0, "", "", "velmora");
        if (system->LoadSystemInfo() >= 0) {
            DT_SERVER_INFO_LIST *servers
                = system->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
            if (servers && servers->count > 0) {
                DT_SERVER_INFO record = servers->items[0];
                record.localPort = freePort();
                system->SetServerParam(DT_REQ_SERVER_MODIFY, &record, 1);
            }
            system->ReleaseServerParamList(servers);
        }
        CSystemInfo::DestroyInstence();
    }
    ~FreshSystem() { StopSevice("Orvane_Server"); }

private:
    TestSupport::TempDataRoot m_root;
};

// A working folder, a private runtime folder and the probe's log for console runs in the current
// data root; start() runs a console there with the probe's settings.
class ConsoleRuns
{
public:
    QString log() const { return working.filePath(QStringLiteral("probe.log")); }

    void start(QProcess &console, const QStringList &arguments,
        const QHash<QString, QString> &probeSettings)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("ORVANE_DATA_ROOT"), qEnvironmentVariable("ORVANE_DATA_ROOT"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()); // 0700
        environment.insert(QStringLiteral("PROBE_LOG"), log());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (auto setting = probeSettings.cbegin(); setting != probeSettings.cend(); ++setting)
            environment.insert(setting.key(), setting.value());
        console.setProcessEnvironment(environment);
        console.setWorkingDirectory(working.path());
        // A restarted console inherits these; a pipe would break when the QProcess goes.
        console.setStandardOutputFile(QProcess::nullDevice());
        console.setStandardErrorFile(QProcess::nullDevice());
        console.start(QStringLiteral(CONSOLEPROBE_PATH), arguments);
    }

    // Runs a console with `probeSettings` to its end: the events of that process.
    QString runToEnd(const QHash<QString, QString> &probeSettings)
    {
        QProcess console;
        start(console, {}, probeSettings);
        if (!console.waitForStarted())
            return QStringLiteral("<not started>");
        const QString pid = QString::number(console.processId());
        if (!console.waitForFinished(180000))
            return QStringLiteral("<still running>");
        return eventsOf(TestSupport::probeEvents(log()), pid);
    }

    QTemporaryDir working;
    QTemporaryDir runtime;
};

// Runs `statements` as the console's database account on `port`: the first column of the last
// statement's rows, or the error as the one element "error: ...".
QStringList askDatabase(int port, const QStringList &statements)
{
    QStringList rows;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("check"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QStringLiteral("Kavrin"));
        db.setPassword(CTarvexDefaults(QStringLiteral(DEFAULTS_FILE)).sqlPassword());
        db.setDatabaseName(QStringLiteral("velmora"));
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
        if (!db.open())
            rows << QStringLiteral("error: ") + db.lastError().text();
        for (const QString &statement : statements) {
            if (!rows.isEmpty() && rows.first().startsWith(QLatin1String("error: ")))
                break;
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                rows = QStringList { QStringLiteral("error: ") + query.lastError().text() };
                break;
            }
            rows.clear();
            while (query.next())
                rows << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return rows;
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTarvexMain : public QObject
{
    Q_OBJECT
private slots:
    void firstRunLoginRestartAndCancel();
    void secondStartEndsUnlessRestart();
    void databaseServerIsInstalledStartedAndUsed();
};

void TestTarvexMain::firstRunLoginRestartAndCancel()
{
    FreshSystem system;
    ConsoleRuns runs;
    const QString probeLog = runs.log();
    const QByteArray password = "s3cret-Pw!";

    QProcess console;
    runs.start(
        console, {}, { { QStringLiteral("PROBE_USER"), QStringLiteral("admin:") + password } });
    QVERIFY(console.waitForFinished(90000));
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    QCOMPARE(console.exitCode(), 0); // a restart ends the old console with 0

    // The new console, started detached with "Restart", ends by itself after the cancelled login.
    QTRY_VERIFY_WITH_TIMEOUT(fileText(probeLog).contains("exit -1"), 60000);
    const auto all = TestSupport::probeEvents(probeLog);
    QVERIFY(!all.isEmpty());
    const QString firstPid = all.first().first;
    QString secondPid;
    for (const auto &event : all) {
        if (event.first != firstPid)
            secondPid = event.first;
    }
    QVERIFY(!secondPid.isEmpty());

    // The first start: first-run login, main window, restart; the SDK cleaned up only after the
    // main window is gone.
    QCOMPARE(eventsOf(all, firstPid),
        QStringLiteral("start [] | login shown | login first run | main window shown | main window "
                       "destroyed | sdk cleaned up | exit 0"));
    // The restarted console: login mode (the account exists now), cancelled: -1.
    QCOMPARE(eventsOf(all, secondPid),
        QStringLiteral("start [Restart] | login shown | login mode | sdk cleaned up | exit -1"));

    // The account was created by the first-run dialog.
    CSystemInfo *data = CSystemInfo::CreateInstence();
    data->SetEngine("");
    data->ConnectDatabase("", 0, "", "", "velmora");
    QVERIFY(data->LoadSystemInfo() >= 0);
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    QCOMPARE(data->VerifyUser("admin", password.constData(), &user), 1);
    CSystemInfo::DestroyInstence();

    // The log names the database but holds no password; the logging library has its own file.
    const QByteArray log = fileText(runs.working.filePath(QStringLiteral("Tarvex.log")));
    QVERIFY(log.contains(" LINK SQL  127.0.0.1 34176 Kavrin velmora "));
    QVERIFY(!log.contains(password));
    QVERIFY(!log.contains(CTarvexDefaults(QStringLiteral(DEFAULTS_FILE)).sqlPassword().toUtf8()));
    QVERIFY(QFile::exists(runs.working.filePath(QStringLiteral("TarvexCorvath.log"))));
    // One writer, one format: every line of Tarvex.log is a message-handler line.
    static const QRegularExpression handlerLine(
        QStringLiteral(R"(^<\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+> <[A-Za-z]*:?> .* \r$)"));
    const QList<QByteArray> lines = log.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(
            handlerLine.match(QString::fromUtf8(lines.at(i))).hasMatch(), lines.at(i).constData());

    // The recording server was installed by the watchdog at the first start and still runs.
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_RUNNING);
}

void TestTarvexMain::secondStartEndsUnlessRestart()
{
    FreshSystem system;
    ConsoleRuns runs;
    const QString probeLog = runs.log();
    const QString hold = runs.working.filePath(QStringLiteral("hold"));
    QFile(hold).open(QIODevice::WriteOnly);
    const auto start = [&](QProcess &console, const QStringList &arguments, bool holding) {
        QHash<QString, QString> settings { { QStringLiteral("PROBE_LOGIN"),
            QStringLiteral("cancel") } };
        if (holding)
            settings.insert(QStringLiteral("PROBE_HOLD"), hold);
        runs.start(console, arguments, settings);
    };

    // The first console waits at its login dialog.
    QProcess first;
    start(first, {}, true);
    QTRY_VERIFY_WITH_TIMEOUT(fileText(probeLog).contains("login shown"), 60000);

    // A second start is told and ends with -1 before it checks any service or shows a login.
    QProcess second;
    start(second, {}, false);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 255);

    // A start with "Restart" is told as well, then goes on to its own login.
    QProcess restarted;
    start(restarted, { QStringLiteral("Restart") }, false);
    QVERIFY(restarted.waitForFinished(30000));
    QCOMPARE(restarted.exitCode(), 255); // its login was cancelled

    QFile::remove(hold);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 255);

    const auto all = TestSupport::probeEvents(probeLog);
    QStringList pids;
    for (const auto &event : all) {
        if (!pids.contains(event.first))
            pids << event.first;
    }
    QCOMPARE(pids.size(), 3);
    QCOMPARE(eventsOf(all, pids.at(0)),
        QStringLiteral(
            "start [] | login shown | login first run, cancelled | sdk cleaned up | exit -1"));
    QCOMPARE(eventsOf(all, pids.at(1)),
        QStringLiteral("start [] | box The program is already running | exit -1"));
    QCOMPARE(eventsOf(all, pids.at(2)),
        QStringLiteral("start [Restart] | box The program is already running | login shown | login "
                       "first run, cancelled | sdk cleaned up | exit -1"));
}

void TestTarvexMain::databaseServerIsInstalledStartedAndUsed()
{
    if (!QFileInfo(QStringLiteral("/usr/sbin/mariadbd")).isExecutable()
        && qEnvironmentVariable("ORVANE_REQUIRE_MYSQL") != QLatin1String("1"))
        QSKIP("no MariaDB server installed");
    TestSupport::TempDataRoot root;
    ConsoleRuns runs;
    const QString probeLog = runs.log();
    const int port = freePort();
    {
        QSettings config(
            runs.working.filePath(QStringLiteral("TarvexConfig.ini")), QSettings::IniFormat);
        config.setValue(QStringLiteral("/SQL/ENGINE"), QStringLiteral("mysql"));
        config.setValue(QStringLiteral("/SQL/PORT"), QString::number(port));
    }
    // A recording server of our own, installed and stopped: the console asks to start it.
    Obrill::ServiceEntry tiny;
    tiny.program = QStringLiteral(TINYSERVICE_PATH);
    QVERIFY(Obrill::ServiceSupervisor().addService("Orvane_Server", tiny));
    struct StopAll
    {
        ~StopAll()
        {
            StopSevice("DTMYSQL");
            StopSevice("Orvane_Server");
        }
    } stopAll;

    QProcess console;
    runs.start(console, {}, { { QStringLiteral("PROBE_LOGIN"), QStringLiteral("cancel") } });
    QVERIFY(console.waitForFinished(180000));
    QCOMPARE(console.exitCode(), 255);

    // No database box: the installer ran, the service started and the connection worked.
    const auto all = TestSupport::probeEvents(probeLog);
    QVERIFY(!all.isEmpty());
    const QString expected
        = QStringLiteral("start [] | box Orvane Service is stopped,whether to open service? | "
                         "login shown | login first run, cancelled | sdk cleaned up | exit -1");
    if (eventsOf(all, all.first().first) != expected) {
        // The installer's, the supervisor's and the server's own words say why; show them with
        // the failure.
        for (const char *log : { "Database/install.log", "Database/bootstrap.log",
                 "Database/error.log", "log/DTMYSQL.log" })
            qWarning("%s:\n%s", log,
                fileText(root.path() + QLatin1Char('/') + QLatin1String(log)).constData());
    }
    QCOMPARE(eventsOf(all, all.first().first), expected);
    QCOMPARE(CheckServiceStatus("DTMYSQL"), OBRILL_STATUS_RUNNING);
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_RUNNING);

    // The console's account reaches its database, which the data layer has set up; a record of
    // it must survive the moves below.
    QCOMPARE(askDatabase(port,
                 { QStringLiteral("CREATE TABLE kept(v INT)"),
                     QStringLiteral("INSERT INTO kept VALUES(7)"),
                     QStringLiteral("SHOW TABLES LIKE 'users'") }),
        QStringList { QStringLiteral("users") });

    // The port is changed in the settings while the service runs: the next console moves the
    // service there and finds its data.
    const int movedPort = freePort();
    QSettings(runs.working.filePath(QStringLiteral("TarvexConfig.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("/SQL/PORT"), QString::number(movedPort));
    const QHash<QString, QString> cancel { { QStringLiteral("PROBE_LOGIN"),
        QStringLiteral("cancel") } };
    QCOMPARE(runs.runToEnd(cancel),
        QStringLiteral("start [] | login shown | login first run, cancelled | sdk cleaned up | "
                       "exit -1"));
    QCOMPARE(CheckServiceStatus("DTMYSQL"), OBRILL_STATUS_RUNNING);
    QCOMPARE(askDatabase(movedPort, { QStringLiteral("SELECT v FROM kept") }),
        QStringList { QStringLiteral("7") });
    QVERIFY(askDatabase(port, { QStringLiteral("SELECT 1") }).value(0).startsWith("error: "));

    // Another program holds the port when the service is to start: the start fails and says so,
    // and the other program is left alone.
    QVERIFY(StopSevice("DTMYSQL"));
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, static_cast<quint16>(movedPort)));
    QCOMPARE(runs.runToEnd(cancel),
        QStringLiteral("start [] | box Mysql service is stopped,Start Service Failed | "
                       "box Connect to the database fails | login shown | "
                       "login first run, cancelled | sdk cleaned up | exit -1"));
    QCOMPARE(CheckServiceStatus("DTMYSQL"), OBRILL_STATUS_STOPPED);
    QVERIFY(occupant.isListening());
    QVERIFY(
        fileText(root.filePath(QStringLiteral("log/DTMYSQL.log")))
            .contains("port " + QByteArray::number(movedPort) + " is served by another program"));
}

ORVANE_TEST_MAIN(TestTarvexMain)
#include "tst_tarvexmain.moc"
