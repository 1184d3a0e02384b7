#include "cpasswordsettings.h"
#include "csqloperating.h"
#include "ctarvexdefaults.h"
#include "databaseaccount.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QSettings>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

namespace {

QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A tool stand-in: a shell script with the given body.
QString writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Every row of every table, each value in a form that shows every byte.
QStringList snapshot(const QSqlDatabase &db)
{
    QStringList rows;
    for (const QString &table : db.tables(QSql::Tables)) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            rows << table + QStringLiteral(": ") + query.lastError().text();
        while (query.next()) {
            QStringList values;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) {
                const QVariant value = record.value(i);
                values << (value.isNull() ? QStringLiteral("NULL")
                                          : QString::fromLatin1(value.toByteArray().toHex()));
            }
            rows << table + QLatin1Char('|') + values.join(QLatin1Char(','));
        }
    }
    rows.sort();
    return rows;
}

// Fills `access` from the test server's description (serverAccess), or ends the test function:
// it fails when ORVANE_REQUIRE_MYSQL asks for a server, else it is skipped.
#define REQUIRE_TEST_SERVER(access)                                                                \
    do {                                                                                           \
        if (!serverAccess(&access)) {                                                              \
            if (qEnvironmentVariableIntValue("ORVANE_REQUIRE_MYSQL"))                              \
                QFAIL("ORVANE_REQUIRE_MYSQL is set but no test server is described");              \
            QSKIP("no MariaDB test server (scripts/test starts one)");                             \
        }                                                                                          \
    } while (false)

// A database name of `prefix` and 12 random hex digits.
QString uniqueName(const QString &prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

bool runOperation(CSQLOperating &operation, int waitMs = 60000)
{
    QSignalSpy done(&operation, &CSQLOperating::done);
    operation.start();
    if (!operation.wait(waitMs))
        return false;
    return done.count() == 1 && done.first().first().toBool();
}

struct ServerAccess
{
    QString host;
    int port = 0;
    QString user;
    QString password;
};

QSqlDatabase openAdmin(const ServerAccess &access, const QString &connection)
{
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
    admin.setHostName(access.host);
    admin.setPort(access.port);
    admin.setUserName(access.user);
    admin.setPassword(access.password);
    admin.open();
    return admin;
}

// The account the database installer makes for the console, made on the test server for the
// database `name` by the installer's own statements and dropped again at the end: the console's
// import runs as this account, not as the test server's all-powerful one. `earlierInstall` first
// makes the account as earlier installers did, with the name as an unescaped pattern.
class InstalledAccount
{
public:
    InstalledAccount(const ServerAccess &admin, const QString &name, bool earlierInstall = false)
        : m_admin(admin)
    {
        m_access = admin;
        m_access.user
            = QStringLiteral("acct_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        m_access.password = QUuid::createUuid().toString(QUuid::Id128);
        const QByteArray hash = DatabaseAccount::passwordHash(m_access.password.toUtf8());
        m_error = run([&](QSqlQuery &query) {
            for (const char *host : { "127.0.0.1", "localhost" }) {
                const QByteArray account = "'" + m_access.user.toUtf8() + "'@'" + host + "'";
                QList<QByteArray> statements;
                if (earlierInstall)
                    statements << "CREATE USER " + account
                               << "GRANT ALL PRIVILEGES ON `" + name.toUtf8() + "`.* TO " + account;
                statements << DatabaseAccount::statements(
                    m_access.user.toUtf8(), host, name.toUtf8(), hash);
                for (const QByteArray &statement : std::as_const(statements)) {
                    if (!query.exec(QString::fromUtf8(statement)))
                        return QString::fromUtf8(statement) + QStringLiteral(": ")
                            + query.lastError().text();
                }
            }
            return QString();
        });
    }
    ~InstalledAccount()
    {
        run([&](QSqlQuery &query) {
            query.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'127.0.0.1', '%1'@'localhost'")
                           .arg(m_access.user));
            return QString();
        });
    }
    // Empty when the account was made.
    QString error() const { return m_error; }
    const ServerAccess &access() const { return m_access; }

private:
    QString run(const std::function<QString(QSqlQuery &)> &work)
    {
        QString result;
        {
            QSqlDatabase db = openAdmin(m_admin, m_connection);
            if (db.isOpen()) {
                QSqlQuery query(db);
                result = work(query);
            } else {
                result = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(m_connection);
        return result;
    }

    const QString m_connection = QStringLiteral("installed-account");
    ServerAccess m_admin;
    ServerAccess m_access;
    QString m_error;
};

CSQLOperating::Database serverTarget(const ServerAccess &access, const QString &name)
{
    CSQLOperating::Database target;
    target.engine = QStringLiteral("mysql");
    target.host = access.host;
    target.port = access.port;
    target.user = access.user;
    target.password = access.password;
    target.name = name;
    return target;
}

} // namespace

class TestCSQLOperating : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void findProgram_data();
    void findProgram();

    void databaseFromSettings_data();
    void databaseFromSettings();
    void sqliteRoundTrip();
    void exportFailureKeepsOldFile_data();
    void exportFailureKeepsOldFile();
    void importFailureKeepsDatabase_data();
    void importFailureKeepsDatabase();
    void importOfEmptyFileChangesNothing();
    void importNeverWritesTheChosenFile();
    void serverPasswordStaysOffCommandLine();

    void mariadbRoundTrip();
    void mariadbFailedLoadKeepsDatabase();
    void installedAccountReachesOnlyItsDatabases_data();
    void installedAccountReachesOnlyItsDatabases();

private:
    void createSqliteDatabase(const QString &path);
    bool serverAccess(ServerAccess *access);

    QTemporaryDir m_dir;
    QString m_sqlite3;
    QString m_dbFile;
    QString m_connection;
};

void TestCSQLOperating::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sqlite3
        = CSQLOperating::findProgram({ QStringLiteral("sqlite3") }, qEnvironmentVariable("PATH"));
    QVERIFY2(!m_sqlite3.isEmpty(), "the sqlite3 tool is needed (packages/debian.txt)");
    g_previousHandler = qInstallMessageHandler(captureMessage);
}

void TestCSQLOperating::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void TestCSQLOperating::init()
{
    g_messages.clear();
    m_dbFile = m_dir.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db"));
    createSqliteDatabase(m_dbFile);
}

void TestCSQLOperating::createSqliteDatabase(const QString &path)
{
    m_connection = QStringLiteral("fixture");
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.close();
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE device(seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "k BLOB NOT NULL UNIQUE, name TEXT, rest BLOB)")));
    QVERIFY(query.exec(QStringLiteral("CREATE INDEX device_name ON device(name)")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE server(k BLOB PRIMARY KEY, port INTEGER)")));
    query.prepare(QStringLiteral("INSERT INTO device(k, name, rest) VALUES(?, ?, ?)"));
    const QList<QByteArray> keys { QByteArray("A1\0\x01", 4), QByteArray("a1 ", 3),
        QByteArray(48, '\xff') };
    const QStringList names { QStringLiteral("Cam 'one'; DROP TABLE x;--"),
        QStringLiteral("Kamera \"zwei\" \u00e4\u4e2d"), QStringLiteral("line\nbreak") };
    for (int i = 0; i < keys.size(); ++i) {
        query.addBindValue(keys.at(i));
        query.addBindValue(names.at(i));
        QByteArray rest(1432, '\0');
        for (int b = 0; b < rest.size(); ++b)
            rest[b] = char((b * 7 + i) & 0xff);
        query.addBindValue(rest);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    QVERIFY(query.exec(QStringLiteral("INSERT INTO server VALUES(x'0102', 8685)")));
}

bool TestCSQLOperating::serverAccess(ServerAccess *access)
{
    access->host = qEnvironmentVariable("ORVANE_TEST_MYSQL_HOST");
    access->port = qEnvironmentVariableIntValue("ORVANE_TEST_MYSQL_PORT");
    access->user = qEnvironmentVariable("ORVANE_TEST_MYSQL_USER");
    access->password = qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD");
    return !access->host.isEmpty() && access->port > 0;
}

void TestCSQLOperating::findProgram_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute folder")
        << QStringLiteral("%1/a") << QStringList { "tool" } << QStringLiteral("%1/a/tool");
    QTest::newRow("relative folders are skipped")
        << QStringLiteral(".:a:%1/b") << QStringList { "tool" } << QStringLiteral("%1/b/tool");
    QTest::newRow("first name wins over folder order") << QStringLiteral(
        "%1/a:%1/b") << QStringList { "other", "tool" } << QStringLiteral("%1/b/other");
    QTest::newRow("not executable is skipped")
        << QStringLiteral("%1/c:%1/b") << QStringList { "tool" } << QStringLiteral("%1/b/tool");
    QTest::newRow("nothing found")
        << QStringLiteral("%1/c") << QStringList { "missing" } << QString();
}

void TestCSQLOperating::findProgram()
{
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    QTemporaryDir folders;
    QVERIFY(!writeScript(folders.filePath("a/tool"), "exit 0").isEmpty());
    QVERIFY(!writeScript(folders.filePath("b/tool"), "exit 0").isEmpty());
    QVERIFY(!writeScript(folders.filePath("b/other"), "exit 0").isEmpty());
    writeFile(folders.filePath("c/tool"), "not a program");
    // The working directory holds a tool of the same name, which must never be taken.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folders.filePath("a"));
    const QString found = CSQLOperating::findProgram(names, path.arg(folders.path()));
    QDir::setCurrent(previous);
    QCOMPARE(found, expected.isEmpty() ? QString() : expected.arg(folders.path()));
}

void TestCSQLOperating::databaseFromSettings_data()
{
    // Settings written to TarvexConfig.ini; "-" leaves the key out. Expected values; "*" means the
    // shipped default.
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("port");
    QTest::newRow("nothing set") << QStringList { "-", "-", "-", "-", "-", "-" }
                                 << QStringList { "*", "*", "*", "*", "*" } << -1;
    QTest::newRow("empty values") << QStringList { "", "", "", "", "", "" }
                                  << QStringList { "*", "*", "*", "*", "*" } << -1;
    QTest::newRow("server") << QStringList { "mysql", "db.local", "backup", "pw:'\"", "conf",
        "3307" } << QStringList { "mysql", "db.local", "backup", "pw:'\"", "conf" }
                            << 3307;
    QTest::newRow("port not a number") << QStringList { "-", "-", "-", "-", "-", "abc" }
                                       << QStringList { "*", "*", "*", "*", "*" } << 0;
    QTest::newRow("name not plain") << QStringList { "-", "-", "-", "-", "../x", "-" }
                                    << QStringList { "*", "*", "*", "*", "../x" } << -1;
}

void TestCSQLOperating::databaseFromSettings()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, expected);
    QFETCH(int, port);
    TestSupport::TempDataRoot root;
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    {
        QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        const QStringList keys { "ENGINE", "HOST", "USER", "PASS", "NAME", "PORT" };
        for (int i = 0; i < keys.size(); ++i) {
            if (written.at(i) == QLatin1String("-"))
                continue;
            if (keys.at(i) == QLatin1String("PASS"))
                QVERIFY(CPasswordSettings::write(settings, "SQL/PASS", written.at(i)));
            else
                settings.setValue("SQL/" + keys.at(i), written.at(i));
        }
    }
    const CSQLOperating::Database database = CSQLOperating::databaseFromSettings();
    QDir::setCurrent(previous);

    const CTarvexDefaults defaults;
    QVERIFY(defaults.isLoaded());
    auto value = [&](int i, const QString &fallback) {
        return expected.at(i) == QLatin1String("*") ? fallback : expected.at(i);
    };
    QCOMPARE(database.engine, value(0, defaults.sqlEngine()));
    QCOMPARE(database.host, value(1, defaults.sqlHost()));
    QCOMPARE(database.user, value(2, defaults.sqlUser()));
    QCOMPARE(database.password, value(3, defaults.sqlPassword()));
    QCOMPARE(database.name, value(4, defaults.sqlName()));
    QCOMPARE(database.port, port < 0 ? defaults.sqlPort() : port);
    if (database.name == QLatin1String("../x"))
        QVERIFY(database.sqliteFile.isEmpty());
    else
        QCOMPARE(database.sqliteFile, root.filePath(database.name + ".db"));
}

void TestCSQLOperating::sqliteRoundTrip()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    const QStringList before = snapshot(db);
    QCOMPARE(before.size(), 5); // with the AUTOINCREMENT counter

    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    const QString backup = m_dir.filePath(QStringLiteral("BackupData.sql"));
    writeFile(backup, "an older backup");
    CSQLOperating exporter(m_sqlite3, backup, CSQLOperating::Export, target);
    QVERIFY(runOperation(exporter));
    QVERIFY(readAll(backup).contains("CREATE TABLE device"));

    // Change, add and remove data; the import brings back exactly what was exported.
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("UPDATE device SET name = 'changed', rest = x'00'")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM server")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO device(k, name) VALUES(x'99', 'new')")));
    QVERIFY(snapshot(db) != before);

    CSQLOperating importer(m_sqlite3, backup, CSQLOperating::Import, target);
    QVERIFY(runOperation(importer));
    QCOMPARE(snapshot(db), before);
    // The index and the AUTOINCREMENT counter came back with the table.
    QVERIFY(query.exec(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'device_name'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(query.exec(QStringLiteral("INSERT INTO device(k) VALUES(x'77')")));
    QCOMPARE(query.lastInsertId().toInt(), 4);
}

void TestCSQLOperating::exportFailureKeepsOldFile_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("exit code 3 after partial output")
        << QByteArray("echo 'CREATE TABLE half'; exit 3") << 30000;
    QTest::newRow("missing tool") << QByteArray() << 30000;
    QTest::newRow("crash") << QByteArray("echo partial; kill -SEGV $$") << 30000;
    QTest::newRow("slower than the bound") << QByteArray("echo partial; exec sleep 20") << 500;
}

void TestCSQLOperating::exportFailureKeepsOldFile()
{
    QFETCH(QByteArray, script);
    QFETCH(int, timeoutMs);
    QTemporaryDir folder;
    const QString tool = script.isEmpty() ? folder.filePath(QStringLiteral("absent"))
                                          : writeScript(folder.filePath("dump"), script);
    const QString backup = folder.filePath(QStringLiteral("BackupData.sql"));
    writeFile(backup, "an older backup");

    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    CSQLOperating exporter(tool, backup, CSQLOperating::Export, target);
    exporter.setTimeout(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runOperation(exporter));
    QVERIFY(clock.elapsed() < timeoutMs + 5000);
    QCOMPARE(readAll(backup), QByteArray("an older backup"));
    // No temporary dump is left behind.
    QStringList expectedFiles { QStringLiteral("BackupData.sql") };
    if (!script.isEmpty())
        expectedFiles << QStringLiteral("dump");
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
}

void TestCSQLOperating::importFailureKeepsDatabase_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("timeoutMs");
    const QByteArray realTool("<sqlite3>");
    QTest::newRow("exit code 3") << QByteArray("cat > /dev/null; exit 3") << QByteArray("x")
                                 << 30000;
    QTest::newRow("missing tool") << QByteArray() << QByteArray("x") << 30000;
    QTest::newRow("slower than the bound") << QByteArray("exec sleep 20") << QByteArray("x") << 500;
    QTest::newRow("error in the middle of the file")
        << realTool
        << QByteArray("DROP TABLE IF EXISTS device;\nCREATE TABLE device(k BLOB);\n"
                      "INSERT INTO device VALUES(x'01');\nnot sql at all;\n"
                      "DROP TABLE IF EXISTS server;\nCREATE TABLE server(k BLOB);\n")
        << 30000;
    QTest::newRow("client command") << realTool
                                    << QByteArray("CREATE TABLE device(k BLOB);\n"
                                                  ".shell touch %MARKER%\n")
                                    << 30000;
}

void TestCSQLOperating::importFailureKeepsDatabase()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, file);
    QFETCH(int, timeoutMs);
    QTemporaryDir folder;
    QString tool;
    if (script == "<sqlite3>")
        tool = m_sqlite3;
    else if (script.isEmpty())
        tool = folder.filePath(QStringLiteral("absent"));
    else
        tool = writeScript(folder.filePath("load"), script);
    const QString marker = folder.filePath(QStringLiteral("shell-ran"));
    file.replace("%MARKER%", marker.toUtf8());
    const QString backup = folder.filePath(QStringLiteral("BackupData.sql"));
    writeFile(backup, file);

    QSqlDatabase db = QSqlDatabase::database(m_connection);
    const QStringList before = snapshot(db);
    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    CSQLOperating importer(tool, backup, CSQLOperating::Import, target);
    importer.setTimeout(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runOperation(importer));
    QVERIFY(clock.elapsed() < timeoutMs + 5000);
    QCOMPARE(snapshot(db), before);
    QCOMPARE(readAll(backup), file);
    QVERIFY(!QFileInfo::exists(marker));
}

void TestCSQLOperating::importOfEmptyFileChangesNothing()
{
    const QString backup = m_dir.filePath(QStringLiteral("empty.sql"));
    writeFile(backup, QByteArray());
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    const QStringList before = snapshot(db);
    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    CSQLOperating importer(m_sqlite3, backup, CSQLOperating::Import, target);
    QVERIFY(runOperation(importer));
    QCOMPARE(snapshot(db), before);
}

void TestCSQLOperating::importNeverWritesTheChosenFile()
{
    // A load tool whose path names the dump tool is still fed the file, never written to it.
    QTemporaryDir folder;
    const QString tool = writeScript(
        folder.filePath("mysqldump/bin/mysqldump"), "cat > \"$(dirname \"$0\")/fed.sql\"; exit 0");
    const QString backup = folder.filePath(QStringLiteral("BackupData.sql"));
    writeFile(backup, "-- the backup\n");
    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    CSQLOperating importer(tool, backup, CSQLOperating::Import, target);
    runOperation(importer);
    QCOMPARE(readAll(backup), QByteArray("-- the backup\n"));
    QCOMPARE(readAll(folder.filePath("mysqldump/bin/fed.sql")), QByteArray("-- the backup\n"));
}

void TestCSQLOperating::serverPasswordStaysOffCommandLine()
{
    // The stand-in dump tool records its arguments, the option file it was given and that
    // file's permissions, then dumps one line.
    QTemporaryDir folder;
    const QString tool = writeScript(folder.filePath("mariadb-dump"),
        "out=\"$(dirname \"$0\")\"\n"
        "printf '%s\\n' \"$@\" > \"$out/argv\"\n"
        "file=\"${1#--defaults-file=}\"\n"
        "cp \"$file\" \"$out/options\"; stat -c %a \"$file\" > \"$out/mode\"\n"
        "echo \"$file\" > \"$out/optionpath\"\n"
        "echo '-- dump'");
    const QString backup = folder.filePath(QStringLiteral("BackupData.sql"));
    CSQLOperating::Database target;
    target.engine = QStringLiteral("mysql");
    target.host = QStringLiteral("127.0.0.1");
    target.port = 34176;
    target.user = QStringLiteral("Kavrin");
    target.password = QStringLiteral("s3cr\"et\\pa ss");
    target.name = QStringLiteral("velmora");
    CSQLOperating exporter(tool, backup, CSQLOperating::Export, target);
    QVERIFY(runOperation(exporter));

    const QByteArray argv = readAll(folder.filePath("argv"));
    QVERIFY(!argv.contains("s3cr"));
    QVERIFY(argv.startsWith("--defaults-file="));
    for (const QByteArray &expected :
        { QByteArray("--host=127.0.0.1\n"), QByteArray("--port=34176\n"),
            QByteArray("--user=Kavrin\n"), QByteArray("\nvelmora\n") })
        QVERIFY2(argv.contains(expected), expected.constData());
    QCOMPARE(readAll(folder.filePath("options")),
        QByteArray("[client]\npassword=\"s3cr\\\"et\\\\pa ss\"\n"));
    QCOMPARE(readAll(folder.filePath("mode")).trimmed(), QByteArray("600"));
    QVERIFY(
        !QFileInfo::exists(QString::fromUtf8(readAll(folder.filePath("optionpath")).trimmed())));
    QCOMPARE(readAll(backup), QByteArray("-- dump\n"));
    for (const QString &message : std::as_const(g_messages))
        QVERIFY2(!message.contains(QStringLiteral("s3cr")), qPrintable(message));
}

void TestCSQLOperating::mariadbRoundTrip()
{
    ServerAccess access;
    REQUIRE_TEST_SERVER(access);
    const QString name = uniqueName(QStringLiteral("backup_"));
    QSqlDatabase admin = openAdmin(access, QStringLiteral("adm"));
    QVERIFY2(admin.isOpen(), qPrintable(admin.lastError().text()));
    QSqlQuery query(admin);
    QVERIFY(query.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name)));
    QVERIFY(query.exec(QStringLiteral("USE %1").arg(name)));
    QVERIFY(query.exec(QStringLiteral(
        "CREATE TABLE device(seq INT AUTO_INCREMENT PRIMARY KEY, k VARBINARY(48) NOT NULL UNIQUE, "
        "name VARCHAR(96), rest BLOB)")));
    QVERIFY(
        query.exec(QStringLiteral("CREATE TABLE server(k VARBINARY(48) PRIMARY KEY, port INT)")));
    query.prepare(QStringLiteral("INSERT INTO device(k, name, rest) VALUES(?, ?, ?)"));
    const QList<QByteArray> keys { QByteArray("A1\0\x01", 4), QByteArray("a1 ", 3),
        QByteArray(48, '\xff') };
    for (int i = 0; i < keys.size(); ++i) {
        query.addBindValue(keys.at(i));
        query.addBindValue(QStringLiteral("Kamera '%1'; \"\u00e4\u4e2d\"\n").arg(i));
        QByteArray rest(1432, '\0');
        for (int b = 0; b < rest.size(); ++b)
            rest[b] = char((b * 7 + i) & 0xff);
        query.addBindValue(rest);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    QVERIFY(query.exec(QStringLiteral("INSERT INTO server VALUES(x'0102', 8685)")));
    const QStringList before = snapshot(admin);
    QCOMPARE(before.size(), 4);

    const InstalledAccount account(access, name);
    QVERIFY2(account.error().isEmpty(), qPrintable(account.error()));
    const CSQLOperating::Database target = serverTarget(account.access(), name);
    const QString backup = m_dir.filePath(name + QStringLiteral(".sql"));
    CSQLOperating exporter(CSQLOperating::findTool(CSQLOperating::Export, target.engine), backup,
        CSQLOperating::Export, target);
    QVERIFY(runOperation(exporter));

    QVERIFY(query.exec(QStringLiteral("UPDATE device SET name = 'changed', rest = x'00'")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM server")));
    QVERIFY(snapshot(admin) != before);
    CSQLOperating importer(CSQLOperating::findTool(CSQLOperating::Import, target.engine), backup,
        CSQLOperating::Import, target);
    QVERIFY(runOperation(importer));
    QCOMPARE(snapshot(admin), before);
    // The scratch databases are gone again.
    QVERIFY(query.exec(QStringLiteral("SHOW DATABASES LIKE '%1\\_%'").arg(name)));
    QVERIFY(!query.next());
    for (const QString &message : std::as_const(g_messages))
        QVERIFY2(!message.contains(account.access().password), qPrintable(message));

    QVERIFY(query.exec(QStringLiteral("DROP DATABASE %1").arg(name)));
    query.finish();
    admin.close();
    admin = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("adm"));
}

void TestCSQLOperating::mariadbFailedLoadKeepsDatabase()
{
    ServerAccess access;
    REQUIRE_TEST_SERVER(access);
    const QString name = uniqueName(QStringLiteral("backup_"));
    {
        QSqlDatabase admin = openAdmin(access, QStringLiteral("adm2"));
        QVERIFY(admin.isOpen());
        QSqlQuery query(admin);
        QVERIFY(query.exec(QStringLiteral("CREATE DATABASE %1").arg(name)));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE %1.device(k VARBINARY(48))").arg(name)));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO %1.device VALUES(x'41')").arg(name)));

        // Drops and refills the table, then breaks off; and a file that switches to another
        // database and runs a client command.
        const QList<QByteArray> files {
            "DROP TABLE IF EXISTS device;\nCREATE TABLE device(k VARBINARY(48));\n"
            "INSERT INTO device VALUES(x'42');\nTHIS IS NOT SQL;\n",
            "\\! touch " + m_dir.filePath(QStringLiteral("shell-ran")).toUtf8()
                + "\nDROP TABLE IF EXISTS device;\n",
        };
        const InstalledAccount account(access, name);
        QVERIFY2(account.error().isEmpty(), qPrintable(account.error()));
        const CSQLOperating::Database target = serverTarget(account.access(), name);
        for (const QByteArray &file : files) {
            const QString backup = m_dir.filePath(QStringLiteral("broken.sql"));
            writeFile(backup, file);
            CSQLOperating importer(CSQLOperating::findTool(CSQLOperating::Import, target.engine),
                backup, CSQLOperating::Import, target);
            QVERIFY(!runOperation(importer));
            QSqlQuery check(admin);
            QVERIFY(check.exec(QStringLiteral("SELECT hex(k) FROM %1.device").arg(name)));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("41"));
            QVERIFY(!check.next());
        }
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("shell-ran"))));
        QVERIFY(query.exec(QStringLiteral("DROP DATABASE %1").arg(name)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("adm2"));
}

void TestCSQLOperating::installedAccountReachesOnlyItsDatabases_data()
{
    // "%1" is the console's database; a '_' in a granted name must not match other characters.
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("earlierInstall");
    QTest::newRow("its database") << "%1" << true << false;
    QTest::newRow("import scratch") << "%1_import" << true << false;
    QTest::newRow("previous scratch") << "%1_previous" << true << false;
    QTest::newRow("name like its database") << "%1" << false << false; // with its '_' changed
    QTest::newRow("name like the import scratch") << "%1ximport" << false << false;
    QTest::newRow("name like the previous scratch") << "%1xprevious" << false << false;
    QTest::newRow("other database beside it") << "%1_other" << false << false;
    QTest::newRow("reinstalled: import scratch") << "%1_import" << true << true;
    QTest::newRow("reinstalled: name like its database") << "%1" << false << true;
}

void TestCSQLOperating::installedAccountReachesOnlyItsDatabases()
{
    QFETCH(QString, database);
    QFETCH(bool, allowed);
    QFETCH(bool, earlierInstall);
    ServerAccess access;
    REQUIRE_TEST_SERVER(access);
    const QString name = uniqueName(QStringLiteral("acc_"));
    QString target = database.arg(name);
    if (!allowed && database == QLatin1String("%1"))
        target.replace(QLatin1Char('_'), QLatin1Char('x'));

    const InstalledAccount account(access, name, earlierInstall);
    QVERIFY2(account.error().isEmpty(), qPrintable(account.error()));
    bool created = false;
    QString error;
    {
        QSqlDatabase db = openAdmin(account.access(), QStringLiteral("acct"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        created = query.exec(QStringLiteral("CREATE DATABASE `%1`").arg(target));
        error = query.lastError().text();
        if (created)
            QVERIFY2(query.exec(QStringLiteral("DROP DATABASE `%1`").arg(target)),
                qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("acct"));
    {
        QSqlDatabase admin = openAdmin(access, QStringLiteral("adm3"));
        QSqlQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(target), admin);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("adm3"));
    QVERIFY2(created == allowed, qPrintable(target + QStringLiteral(": ") + error));
}

ORVANE_TEST_MAIN(TestCSQLOperating)
#include "tst_csqloperating.moc"
