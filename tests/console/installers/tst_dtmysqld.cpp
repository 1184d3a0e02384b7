/*
 * Runs the database installer as a separate process and checks what it leaves behind: the service
 * entry, the data folder and the database accounts. Each test makes a temporary data root and a
 * working folder, writes TarvexConfig.ini there, runs the installer and reads the outcome from its
 * exit code and the service supervisor. Refused runs must leave neither a service nor data. The
 * successful run goes on to start the service, log in with real connections, stop it, and install
 * a second time with another password.
 */
#include "backup/csqloperating.h"
#include "cpasswordsettings.h"
#include "servicesupervisor.h"

#include "freeport.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

int freePort()
{
    return TestSupport::portForAServer();
}

// Starts the database service; when it does not come up, the supervisor's and the server's own
// logs go with the failure.
bool startDatabase(const TestSupport::TempDataRoot &root)
{
    if (StartSevice("DTMYSQL"))
        return true;
    for (const char *log : { "log/DTMYSQL.log", "Database/error.log" }) {
        QFile file(root.filePath(QLatin1String(log)));
        // The end of a log holds its latest messages, so only the last 4000 bytes are printed; a
        // log that cannot be opened shows as (none).
        qWarning("%s:\n%s", log,
            file.open(QIODevice::ReadOnly) ? file.readAll().right(4000).constData() : "(none)");
    }
    return false;
}

// Runs the installer as the console does: from a working directory holding TarvexConfig.ini.
int runInstaller(const QString &workingFolder, const QStringList &arguments)
{
    QProcess installer;
    installer.setWorkingDirectory(workingFolder);
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    installer.start(QStringLiteral(DTMYSQLD_PATH), arguments);
    // The wait ends after three minutes, and it also fails when the program could not be started,
    // so -100 stands for both cases.
    if (!installer.waitForFinished(180000)) {
        installer.kill();
        installer.waitForFinished();
        return -100;
    }
    // A crash gives -101. Both own codes are negative, so they cannot be taken for the exit codes
    // 0, 2 and 3 that the tests expect.
    return installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -101;
}

// Connects to `database` (none when empty) and runs `statements`: empty when all of it worked,
// else the first error.
QString connectAs(int port, const QString &user, const QString &password,
    const QStringList &statements = {}, const QString &database = QStringLiteral("velmora"))
{
    QString error;
    {
        // The connection name is fixed, so one call has to finish with it before the next begins.
        // The inner block destroys the handle and its queries before removeDatabase, which needs
        // the connection to be out of use.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("probe"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        db.setDatabaseName(database);
        if (!db.open())
            error = db.lastError().text();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // Once there is an error, from opening or from a statement, the remaining statements
            // are skipped and the first error is kept.
            if (error.isEmpty() && !query.exec(statement))
                error = statement + QStringLiteral(": ") + query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return error;
}

} // namespace

class TestDtmysqld : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedWithoutInstalling_data();
    void refusedWithoutInstalling();
    void installsAServiceTheConsoleCanUse();
};

void TestDtmysqld::initTestCase()
{
    // Skipping here skips every test of the class. With ORVANE_REQUIRE_MYSQL set to 1 the tests
    // run even without the server, so its absence shows as failures.
    if (!QFileInfo(QStringLiteral("/usr/sbin/mariadbd")).isExecutable()
        && qEnvironmentVariable("ORVANE_REQUIRE_MYSQL") != QLatin1String("1"))
        QSKIP("no MariaDB server installed");
}

void TestDtmysqld::refusedWithoutInstalling_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("exitCode");
    // Each row has one reason for refusal: bad arguments with a usable user name end in 2, good
    // arguments with an unusable name in 3.
    QTest::newRow("no arguments") << QStringList() << "Kavrin" << 2;
    QTest::newRow("other option") << QStringList { "-remove", "DTMYSQL" } << "Kavrin" << 2;
    QTest::newRow("user name with a quote")
        << QStringList { "-install", "DTMYSQL" } << "Kav'rin" << 3;
    QTest::newRow("user name with a blank")
        << QStringList { "-install", "DTMYSQL" } << "Kav rin" << 3;
}

void TestDtmysqld::refusedWithoutInstalling()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, user);
    QFETCH(int, exitCode);
    TestSupport::TempDataRoot root;
    QTemporaryDir working;
    // The temporary QSettings object is destroyed at the end of this statement, which writes the
    // file before the installer reads it.
    QSettings(working.filePath(QStringLiteral("TarvexConfig.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("/SQL/USER"), user);
    QCOMPARE(runInstaller(working.path(), arguments), exitCode);
    QCOMPARE(Obrill::ServiceSupervisor().status("DTMYSQL"), OBRILL_STATUS_NOT_INSTALLED);
    // The missing data folder shows that the refusal came before any database was set up.
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("Database/data"))));
}

void TestDtmysqld::installsAServiceTheConsoleCanUse()
{
    TestSupport::TempDataRoot root;
    QTemporaryDir working;
    const int port = freePort();
    // The quotes, the backslash and the blank have a meaning in SQL or on command lines, so a
    // quoting mistake on the way to the account would make the login below fail.
    const QString password = QStringLiteral("pa'ss\\word \"1\"");
    {
        QSettings config(
            working.filePath(QStringLiteral("TarvexConfig.ini")), QSettings::IniFormat);
        // No user is set, so the logins below as Kavrin also check the name the installer falls
        // back to.
        config.setValue(QStringLiteral("/SQL/ENGINE"), QStringLiteral("mysql"));
        config.setValue(QStringLiteral("/SQL/PORT"), QString::number(port));
        QVERIFY(CPasswordSettings::write(config, QStringLiteral("/SQL/PASS"), password));
    }
    QCOMPARE(
        runInstaller(working.path(), { QStringLiteral("-install"), QStringLiteral("DTMYSQL") }), 0);
    Obrill::ServiceSupervisor supervisor;
    // Installing only registers the service; starting it is a separate step.
    QCOMPARE(supervisor.status("DTMYSQL"), OBRILL_STATUS_STOPPED);
    // The arguments are joined so that the password is found in whichever of them it stands, and
    // its first characters are enough to find it.
    QVERIFY(supervisor.entry("DTMYSQL")->arguments.join(' ').indexOf(QStringLiteral("pa'ss")) < 0);
    // Its temporary tables stay in the data root: a server starting with a shared /tmp deletes
    // the tables of every other server there.
    QVERIFY(supervisor.entry("DTMYSQL")->arguments.contains(
        QStringLiteral("--tmpdir=") + root.filePath(QStringLiteral("Database/tmp"))));

    QVERIFY(startDatabase(root));
    QCOMPARE(connectAs(port, QStringLiteral("Kavrin"), password), QString());
    QVERIFY(!connectAs(port, QStringLiteral("Kavrin"), QStringLiteral("wrong")).isEmpty());
    // The account may make the databases a configuration import works in, and no other.
    QCOMPARE(connectAs(port, QStringLiteral("Kavrin"), password,
                 { QStringLiteral("CREATE DATABASE velmora_import"),
                     QStringLiteral("DROP DATABASE velmora_import"),
                     QStringLiteral("CREATE DATABASE velmora_previous"),
                     QStringLiteral("DROP DATABASE velmora_previous") }),
        QString());
    // In a grant, an unescaped underscore in a database name matches any one character. This name
    // differs from velmora_import only there, so it would be allowed if the underscore were not
    // escaped.
    QVERIFY(!connectAs(port, QStringLiteral("Kavrin"), password,
        { QStringLiteral("CREATE DATABASE velmoraximport") })
                 .isEmpty());
    // The import's load account, with the password worked out from the console's, may make the
    // database a file is loaded into and reaches no other.
    const QString load = CSQLOperating::loadUserName(QStringLiteral("Kavrin"));
    // The last argument is empty because this account may not open velmora, the default, and the
    // login itself would fail.
    QCOMPARE(connectAs(port, load, CSQLOperating::loadPassword(password),
                 { QStringLiteral("CREATE DATABASE velmora_import"),
                     QStringLiteral("DROP DATABASE velmora_import") },
                 QString()),
        QString());
    QVERIFY(!connectAs(port, load, CSQLOperating::loadPassword(password)).isEmpty());
    QVERIFY(!connectAs(port, load, CSQLOperating::loadPassword(password),
        { QStringLiteral("CREATE DATABASE velmora_previous") }, QString())
                 .isEmpty());
    // No database is named, so the password is the only reason left for the refusal: the console's
    // own does not open the load account.
    QVERIFY(!connectAs(port, load, password, {}, QString()).isEmpty());
    QVERIFY(StopSevice("DTMYSQL"));

    // Run again after a password change: the same data, the account brought up to date.
    {
        QSettings config(
            working.filePath(QStringLiteral("TarvexConfig.ini")), QSettings::IniFormat);
        // Only the password changes; the port stays as first written, so the connections below use
        // the same one.
        QVERIFY(
            CPasswordSettings::write(config, QStringLiteral("/SQL/PASS"), QStringLiteral("new")));
    }
    QCOMPARE(
        runInstaller(working.path(), { QStringLiteral("-install"), QStringLiteral("DTMYSQL") }), 0);
    QVERIFY(startDatabase(root));
    // This login opens velmora by default, so it also shows that the database is still there after
    // the second install.
    QCOMPARE(connectAs(port, QStringLiteral("Kavrin"), QStringLiteral("new")), QString());
    QCOMPARE(
        connectAs(port, load, CSQLOperating::loadPassword(QStringLiteral("new")), {}, QString()),
        QString());
    QVERIFY(StopSevice("DTMYSQL"));
}

ORVANE_TEST_MAIN(TestDtmysqld)
#include "tst_dtmysqld.moc"
