/*
 * Runs the watchdog executable Wexmoor as a child process and checks what it leaves behind: its
 * exit code, the Orvane_Server entry kept by the supervisor, and the description handed to the
 * recording server. Two tests work with a copy in a temporary ProgramFolder, where a shell script
 * can take the place of the server; the last one runs the original program and connects to the
 * real server. Each test makes its own TempDataRoot first, and any server port or account settings
 * must be stored before the watchdog starts. The started service outlives the watchdog process, so
 * the tests that start one also stop it.
 */
#include "brisaro.h"
#include "cpasswordsettings.h"
#include "csysteminfo.h"
#include "ctarvexdefaults.h"
#include "servicesupervisor.h"

#include "dtshared.h"
#include "dttextfield.h"

#include "freeport.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// A program folder holding a copy of the watchdog, a defaults file and, when asked, a stand-in
// recording server that keeps the description it was given and then runs as a tiny service.
class ProgramFolder
{
public:
    // The constructor body fills the folder, which as a member already exists by then. The
    // defaults are written out when the local QSettings is destroyed, on the early return too.
    // Without the server the folder holds just the watchdog and the defaults.
    explicit ProgramFolder(bool withServer)
    {
        QFile::copy(QStringLiteral(WEXMOOR_PATH), watchdog());
        // The copy must be executable, or QProcess could not start it.
        QFile::setPermissions(watchdog(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings defaults(
            folder.filePath(QStringLiteral("TarvexDefaults.ini")), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("SERVER/USER"), QStringLiteral("Kavrinuser"));
        defaults.setValue(QStringLiteral("SERVER/PASS"), QStringLiteral("shipped-server-secret"));
        defaults.setValue(QStringLiteral("SQL/NAME"), QStringLiteral("velmora"));
        if (!withServer)
            return;
        QFile server(folder.filePath(QStringLiteral("devsim")));
        server.open(QIODevice::WriteOnly);
        // The script copies the file named by its first argument to description(), then exec puts
        // the tiny service in place of the shell under the same process id, so the process that
        // was started is the one that keeps running. Both paths go through one arg() call, so a
        // percent sign in the first is not taken for a placeholder.
        server.write(QStringLiteral("#!/bin/sh\ncp \"$1\" '%1'\nexec '%2'\n")
                         .arg(description(), QStringLiteral(TINYSERVICE_PATH))
                         .toUtf8());
        // Closing flushes the buffered script to disk, so it is complete before anything runs it.
        server.close();
        server.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString watchdog() const { return folder.filePath(QStringLiteral("Wexmoor.exe")); }
    QString description() const { return folder.filePath(QStringLiteral("seen.json")); }

    QTemporaryDir folder;
};

// Returns the watchdog's own exit code. Two negative values stand apart from it: -100 when it did
// not start or did not finish within 60 seconds, and -101 when it crashed. A test that compares
// with 0, 2 or 4 thus fails on either.
int runWatchdog(const ProgramFolder &program, const QString &working, const QStringList &arguments)
{
    QProcess watchdog;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The copy finds the suite's libraries beside the original.
    environment.insert(
        QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(QStringLiteral(WEXMOOR_PATH)).absolutePath());
    watchdog.setProcessEnvironment(environment);
    watchdog.setWorkingDirectory(working);
    watchdog.setProcessChannelMode(QProcess::ForwardedChannels);
    watchdog.start(program.watchdog(), arguments);
    if (!watchdog.waitForFinished(60000)) {
        watchdog.kill();
        // Waits again after the kill so that the process is gone before its QProcess is destroyed.
        watchdog.waitForFinished();
        return -100;
    }
    return watchdog.exitStatus() == QProcess::NormalExit ? watchdog.exitCode() : -101;
}

// Sets the local port of the database's server record (the console's server access page does it).
bool setServerPort(int port)
{
    // Every path reaches DestroyInstence() below, so the singleton and its connection do not
    // outlive this call and the watchdog is started without them.
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    system->ConnectDatabase("", 0, "", "", "velmora");
    bool done = false;
    if (system->LoadSystemInfo() >= 0) {
        DT_SERVER_INFO_LIST *servers
            = system->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
        if (servers && servers->count > 0) {
            // Takes a copy of the last record, so the change does not touch the list, which is
            // still released afterwards. The other fields go back as they were read.
            DT_SERVER_INFO record = servers->items[servers->count - 1];
            record.localPort = port;
            done = system->SetServerParam(DT_REQ_SERVER_MODIFY, &record, 1) >= 0;
        }
        system->ReleaseServerParamList(servers);
    }
    CSystemInfo::DestroyInstence();
    return done;
}

int freePort()
{
    return TestSupport::portForAServer();
}

// Connects to the recording server as the console's pushes do; the connection result.
int connectAsConsole(int port, const QString &user, const QString &password)
{
    // Each call opens and closes a whole SDK session, so repeated attempts do not depend on one
    // another. The connection is already closed on return: the result tells by its sign whether
    // the login worked and cannot be used as a handle.
    DtInitClientSDK();
    DtSdkRegisterMariskPlugin(DT_VENDOR_OWN, DT_DEVTYPE_RECORDING_SERVER, "Xandrel.dll");
    DT_DEVICE_PARAM server;
    // Clears the fields that are not set below, which would otherwise hold whatever was on the
    // stack.
    std::memset(&server, 0, sizeof server);
    server.vendor = DT_VENDOR_OWN;
    server.deviceType = DT_DEVTYPE_RECORDING_SERVER;
    DtText::set(server.address, QStringLiteral("127.0.0.1"));
    server.port = port;
    server.httpPort = port;
    DtText::set(server.user, user);
    DtText::set(server.password, password);
    const int connection = DtSdkConnectDevice(&server, 1);
    if (connection >= 0)
        DtSdkDisConnectDevice(connection);
    BrisaroCleanup();
    return connection;
}

// Gives the first entry of the "devices" array. A missing file, broken JSON or an empty array all
// end in an empty object, so the caller's comparisons fail on the values instead of crashing here.
QJsonObject describedServer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value("devices")
        .toArray()
        .first()
        .toObject();
}

} // namespace

// The first test is driven by data rows; the other two run once each.
class TestWexmoor : public QObject
{
    Q_OBJECT
private slots:
    void installsAndStartsTheServer_data();
    void installsAndStartsTheServer();
    void reportsAServerThatDoesNotStart();
    void realServerAcceptsTheConsoleAccount();
};

void TestWexmoor::installsAndStartsTheServer_data()
{
    QTest::addColumn<int>("recordPort");
    QTest::addColumn<QString>("configUser");
    QTest::addColumn<QString>("configPassword");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // A recordPort of 0 means that the server record is left alone. With empty account settings
    // the expected user and password are the ones ProgramFolder writes to its defaults file.
    QTest::newRow("fresh database, shipped account") << 0 << ""
                                                     << "" << 8685 << "Kavrinuser"
                                                     << "shipped-server-secret";
    // Here the values differ from the defaults, so the row passes only if the record's 9123 and
    // the configured account win over 8685 and the shipped account.
    QTest::newRow("port and account of the settings") << 9123 << "operator"
                                                      << "own-secret" << 9123 << "operator"
                                                      << "own-secret";
}

void TestWexmoor::installsAndStartsTheServer()
{
    QFETCH(int, recordPort);
    QFETCH(QString, configUser);
    QFETCH(QString, configPassword);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestSupport::TempDataRoot root;
    ProgramFolder program(true);
    QTemporaryDir working;
    {
        // The block ends the life of the QSettings object, which writes the file before the
        // watchdog is started in that folder.
        QSettings config(
            working.filePath(QStringLiteral("TarvexConfig.ini")), QSettings::IniFormat);
        config.setValue(QStringLiteral("/SERVER/USER"), configUser);
        QVERIFY(CPasswordSettings::write(config, QStringLiteral("/SERVER/PASS"), configPassword));
    }
    if (recordPort)
        QVERIFY(setServerPort(recordPort));

    // The watchdog gets its own path as the argument; without one it ends with 4, as the next test
    // checks.
    QCOMPARE(runWatchdog(program, working.path(), { program.watchdog() }), 0);

    Obrill::ServiceSupervisor supervisor;
    const auto entry = supervisor.entry("Orvane_Server");
    QVERIFY(entry);
    QCOMPARE(entry->program, program.watchdog());
    QCOMPARE(entry->arguments, QStringList { QStringLiteral("--serve") });
    QCOMPARE(entry->workingDirectory, working.path());
    QCOMPARE(supervisor.status("Orvane_Server"), OBRILL_STATUS_RUNNING);

    // The script writes this file in its own process, possibly after the watchdog has ended, so
    // the test polls for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program.description()), 5000);
    const QJsonObject server = describedServer(program.description());
    QCOMPARE(server.value("address").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(server.value("port").toInt(), port);
    QCOMPARE(server.value("vendor").toInt(), 13);
    QCOMPARE(server.value("type").toInt(), 902);
    QCOMPARE(server.value("user").toString(), user);
    QCOMPARE(server.value("password").toString(), password);
    // The kept service entry must be readable by neither the group nor others; the mask leaves the
    // owner's bits out of the comparison.
    const QString kept = root.filePath(QStringLiteral("run/Orvane_Server.json"));
    QCOMPARE(
        QFile::permissions(kept) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    QVERIFY(supervisor.stop("Orvane_Server"));
}

void TestWexmoor::reportsAServerThatDoesNotStart()
{
    TestSupport::TempDataRoot root;
    ProgramFolder program(false); // no recording server beside the watchdog
    QTemporaryDir working;
    // Exit code 2 reports that the server could not be started, and no running service may be left
    // behind.
    QCOMPARE(runWatchdog(program, working.path(), { program.watchdog() }), 2);
    QCOMPARE(Obrill::ServiceSupervisor().status("Orvane_Server"), OBRILL_STATUS_STOPPED);
    QCOMPARE(runWatchdog(program, working.path(), {}), 4);
}

void TestWexmoor::realServerAcceptsTheConsoleAccount()
{
    // The shipped watchdog, simulator and defaults of the program folder.
    TestSupport::TempDataRoot root;
    QTemporaryDir working;
    // The port is chosen and stored before the start, so that the server listens where
    // connectAsConsole() will look for it.
    const int port = freePort();
    QVERIFY(setServerPort(port));
    QProcess watchdog;
    watchdog.setWorkingDirectory(working.path());
    watchdog.start(QStringLiteral(WEXMOOR_PATH), { QStringLiteral(WEXMOOR_PATH) });
    QVERIFY(watchdog.waitForFinished(60000));
    QCOMPARE(watchdog.exitCode(), 0);
    QCOMPARE(CheckServiceStatus("Orvane_Server"), OBRILL_STATUS_RUNNING);

    const CTarvexDefaults defaults(QFileInfo(QStringLiteral(WEXMOOR_PATH)).absolutePath()
        + QStringLiteral("/TarvexDefaults.ini"));
    QVERIFY(defaults.isLoaded());
    // The server may still be opening its port right after the start.
    QTRY_VERIFY_WITH_TIMEOUT(
        connectAsConsole(port, defaults.serverUser(), defaults.serverPassword()) >= 0, 10000);
    // Tried only after a good login, so this refusal comes from the password and not from a port
    // that is still closed.
    QVERIFY(connectAsConsole(port, defaults.serverUser(), QStringLiteral("wrong")) < 0);
    QVERIFY(StopSevice("Orvane_Server"));
    // The same account must fail once the service is stopped, which shows that the earlier login
    // was answered by this service and not by another one on that port.
    QVERIFY(connectAsConsole(port, defaults.serverUser(), defaults.serverPassword()) < 0);
}

ORVANE_TEST_MAIN(TestWexmoor)
#include "tst_wexmoor.moc"
