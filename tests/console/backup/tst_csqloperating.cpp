/*
 * Runs exports and imports with real and scripted tools and checks that a failed run leaves the
 * backup file or the database as it was. init() makes a small SQLite file for each test; tests on
 * the data layer's own tables call startLive(), which fills a database through populate() and sets
 * m_target. Operations go through runOperation(), with snapshot(), schemaOf() or liveState()
 * compared before and after. Log messages gather in g_messages, where tests look for the reason of
 * a failure and for passwords that must not appear. On MariaDB, InstalledAccount makes and drops
 * the accounts used.
 */
#include "backup/csqloperating.h"
#include "cpasswordsettings.h"
#include "ctarvexdefaults.h"
#include "databaseaccount.h"
#include "dtshared.h"
#include "ferrowinschema.h"
#include "tempdataroot.h"
#include "testdatabase.h"
#include "testmain.h"
#include "testrecords.h"

#include <QSettings>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

// Holds the messages since init() or a test last cleared it. Tests clear it just before an import
// so that the setup's own messages cannot satisfy a search for the reason.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// Records the message and hands it on to the handler that was there before, so the test's normal
// output is kept. The handler pointer is null when there was none.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker text keeps a missing file apart from an empty one, and it shows up in the output
    // of a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns from this helper only. The test is marked as failed, but its function goes
    // on after the call.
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
    // Closed before it is made executable, so the whole script is written out and no longer open
    // for writing when an operation starts it.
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
        // A table that cannot be read adds its error text as a row. The snapshot then differs from
        // a good one instead of silently lacking the table.
        if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            rows << table + QStringLiteral(": ") + query.lastError().text();
        while (query.next()) {
            QStringList values;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) {
                const QVariant value = record.value(i);
                // NULL and an empty value stay apart: the first gives the word NULL, the second an
                // empty field. The key bytes A, 1, 0 and 1 give 41310001, so a lost zero byte
                // would show.
                values << (value.isNull() ? QStringLiteral("NULL")
                                          : QString::fromLatin1(value.toByteArray().toHex()));
            }
            rows << table + QLatin1Char('|') + values.join(QLatin1Char(','));
        }
    }
    // Without ORDER BY the database may return rows in another order after an import. Sorting
    // makes two snapshots equal whenever their rows are.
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
    // Hex digits need no quoting in SQL, so the name can be put into statements as it is, and the
    // random part keeps runs on the same server apart.
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Returns true only when the operation ends within waitMs and has sent done exactly once with
// true. A timeout, a missing or repeated signal and a reported failure all give false.
bool runOperation(CSQLOperating &operation, int waitMs = 60000)
{
    // The spy has to listen before start(), or a quick operation could send its signal unseen.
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

// The connection is returned even when open() fails, so callers look at isOpen() or at the error
// of their first statement. They must let every copy and query go out of scope before removing the
// connection by name.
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
// import runs as this account, not as the test server's all-powerful one. The installer makes
// the import's load account beside it.
class InstalledAccount
{
public:
    enum Kind {
        Installed,
        // First made as earlier installers did, with the name as an unescaped pattern, and with a
        // load account that holds the console's database.
        EarlierInstall,
        // Without the load account, but allowed to manage accounts and to grant the scratch
        // database the file is loaded into, as an administrator's account may be.
        ManagesAccounts,
    };
    InstalledAccount(const ServerAccess &admin, const QString &name, Kind kind = Installed)
        : m_admin(admin)
    {
        // Takes over the server's host and port; user and password are replaced below by random
        // ones, so that accounts of different tests do not meet.
        m_access = admin;
        m_access.user
            = QStringLiteral("acct_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        m_access.password = QUuid::createUuid().toString(QUuid::Id128);
        const QByteArray hash = DatabaseAccount::passwordHash(m_access.password.toUtf8());
        const QByteArray loadHash = DatabaseAccount::loadPasswordHash(m_access.password);
        m_error = run([&](QSqlQuery &query) {
            // The server treats the same user name at two hosts as two accounts, so every
            // statement is made for both, whichever way the connection arrives.
            for (const char *host : { "127.0.0.1", "localhost" }) {
                const QByteArray account = "'" + m_access.user.toUtf8() + "'@'" + host + "'";
                QList<QByteArray> statements;
                const QByteArray load = "'" + loadAccess().user.toUtf8() + "'@'" + host + "'";
                // These statements run before the installer's own, so the test shows that
                // installing again takes the broader rights away. In the unescaped name acc_12 the
                // '_' is a pattern for any one character, so accx12 would be covered too.
                if (kind == EarlierInstall) {
                    statements << "CREATE USER " + account
                               << "GRANT ALL PRIVILEGES ON `" + name.toUtf8() + "`.* TO " + account
                               << "CREATE USER " + load
                               << "GRANT ALL PRIVILEGES ON `" + name.toUtf8() + "`.* TO " + load;
                }
                statements << DatabaseAccount::statements(
                    m_access.user.toUtf8(), host, name.toUtf8(), hash, loadHash);
                // Runs after the installer's statements, because the load account has to exist
                // before it can be dropped. The import then has to make it, which takes CREATE
                // USER and the grant option on the scratch database.
                if (kind == ManagesAccounts)
                    statements << "DROP USER " + load << "GRANT CREATE USER ON *.* TO " + account
                               << "GRANT ALL PRIVILEGES ON "
                            + DatabaseAccount::grantPattern(
                                CSQLOperating::importDatabaseName(name).toUtf8())
                            + ".* TO " + account + " WITH GRANT OPTION";
                // Stops at the first statement that fails and returns it with the server's error.
                // The constructor cannot fail itself, so tests check error() before they use the
                // account.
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
            // IF EXISTS is needed because the load account may be missing: one kind drops it, and
            // so does one test row. An account the import made under that name is removed here as
            // well.
            for (const QString &user : { m_access.user, loadAccess().user })
                query.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'127.0.0.1', '%1'@'localhost'")
                               .arg(user));
            return QString();
        });
    }
    // Empty when the account was made.
    QString error() const { return m_error; }
    const ServerAccess &access() const { return m_access; }
    // The import's load account made beside it.
    ServerAccess loadAccess() const
    {
        // Name and password are both derived from the console account's, by the same functions the
        // tests use for their expectations. The host and port stay the same.
        ServerAccess load = m_access;
        load.user = CSQLOperating::loadUserName(m_access.user);
        load.password = CSQLOperating::loadPassword(m_access.password);
        return load;
    }
    // Runs `statement` as the test server's account.
    QString runAsAdmin(const QString &statement)
    {
        return run([&](QSqlQuery &query) {
            return query.exec(statement) ? QString() : query.lastError().text();
        });
    }

private:
    // Opens a connection for this one piece of work and returns its error text, empty on success.
    // A failed login is reported in the same way as a failed statement.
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
        // Comes after the inner block because QSqlDatabase warns and breaks remaining queries when
        // a connection is removed while still in use. Removing it each time also lets two
        // InstalledAccount objects use the same connection name in turn.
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
    // sqliteFile stays unset, since a server target is described by its engine, address, account
    // and database name.
    CSQLOperating::Database target;
    target.engine = QStringLiteral("mysql");
    target.host = access.host;
    target.port = access.port;
    target.user = access.user;
    target.password = access.password;
    target.name = name;
    return target;
}

// Two devices with their channels, users with passwords and an archiving time, written through
// the data layer: every byte of the records patterned, the names with quotes, SQL and line breaks.
void populate(CSystemInfo *data)
{
    using namespace TestRecords;
    QList<DT_DEVICE_PARAM> devices;
    QList<DT_CHANNEL_PARAM> channels;
    const QStringList names { QStringLiteral("Cam 'one'; DROP TABLE users;--"),
        QStringLiteral("Kamera \"zwei\"\n\u00e4\u4e2d") };
    for (int i = 0; i < names.size(); ++i) {
        // The patterned bytes fill the whole record first; keys, name and count are then set over
        // them. Another order would let the pattern overwrite the keys that link a channel to its
        // device.
        DT_DEVICE_PARAM device = patterned<DT_DEVICE_PARAM>(10 + i);
        putKey(device.guid, "DEV-" + QByteArray::number(i));
        putKey(device.ownerGuid, QByteArray(DT_OWNER_SERVER_GUID));
        DtText::set(device.name, names.at(i));
        // One channel is made for each device below, so the count has to be 1.
        device.channelCount = 1;
        devices << device;
        DT_CHANNEL_PARAM channel = patterned<DT_CHANNEL_PARAM>(20 + i);
        putKey(channel.key, "CH-" + QByteArray::number(i));
        putKey(channel.deviceKey, "DEV-" + QByteArray::number(i));
        channels << channel;
    }
    // A failed check leaves only populate(). startLive() therefore asks currentTestFailed()
    // afterwards and does not declare the database ready.
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_ADD, devices.data(), int(devices.size()),
                channels.data(), int(channels.size()))
        >= 0);
    DT_USER_INFO account = patterned<DT_USER_INFO>(30);
    putKey(account.guid, "USER-1");
    DtText::set(account.name, QStringLiteral("o'brien"));
    DtText::set(account.password, QStringLiteral("secret"));
    account.userType = DT_USER_BASIC;
    QVERIFY(data->SetUserInfo(DT_REQ_USER_ADD, &account, 1) >= 0);
    DT_ARCHIVE_INFO time = archive("ARCH-1", "07:00:00");
    QVERIFY(data->SetArchiveParam(DT_REQ_ARCHIVE_ADD, &time, 1) >= 0);
}

// The definition of every table, index, view and trigger of the test's database. A table's next
// AUTO_INCREMENT value is left out: an import sets it from the rows it brings.
QStringList schemaOf(TestDatabase &db)
{
    QSqlDatabase sql = db.sql();
    QSqlQuery query(sql);
    QStringList schema;
    if (db.engine() == TestDatabase::Engine::Sqlite) {
        query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        while (query.next())
            schema << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString()
                    + QLatin1Char(' ') + query.value(2).toString();
        return schema;
    }
    // The names are collected first because the same query object runs the SHOW CREATE statements
    // below, which would discard a result still being read.
    QList<QPair<QString, QString>> objects;
    query.exec(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES "
                              "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    while (query.next())
        objects << qMakePair(query.value(0).toString(), query.value(1).toString());
    for (const auto &object : std::as_const(objects)) {
        const bool view = object.second == QLatin1String("VIEW");
        // The statement is in the second column for tables and views alike, so value(1) serves
        // both; only the keyword differs.
        query.exec(QStringLiteral("SHOW CREATE %1 `%2`")
                       .arg(view ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), object.first));
        query.next();
        schema << query.value(1).toString().remove(QRegularExpression(" AUTO_INCREMENT=\\d+"));
    }
    // SHOW CREATE TABLE does not mention triggers, so they are listed separately.
    query.exec(QStringLiteral("SELECT TRIGGER_NAME, ACTION_STATEMENT FROM "
                              "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"));
    while (query.next())
        schema << QStringLiteral("trigger ") + query.value(0).toString() + QLatin1Char(' ')
                + query.value(1).toString();
    return schema;
}

// What a failed import must leave as it was: on SQLite the file, byte for byte; on MariaDB every
// row and every definition.
QByteArray liveState(TestDatabase &db)
{
    // The hash covers only the main database file. Callers close the data layer first, so that
    // committed data is not still waiting in a file beside it when the state is taken.
    if (db.engine() == TestDatabase::Engine::Sqlite) {
        QFile file(db.sqliteFile());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }
    // A server has no single file to hash, so rows and definitions together stand for the state.
    return (snapshot(db.sql()) + schemaOf(db)).join(QLatin1Char('\n')).toUtf8();
}

} // namespace

// Holds two kinds of fixture. m_dbFile is a small hand-made SQLite file that init() renews for
// each test row, used where the tool or the failure matters. m_live is a database with the data
// layer's tables, made only by the tests that call startLive(), and cleanup() ends it together
// with its account.
class TestCSQLOperating : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void findProgram_data();
    void findProgram();

    void databaseFromSettings_data();
    void databaseFromSettings();
    void importOfTodaysExport_data();
    void importOfTodaysExport();
    void importRefusesWhatTheDataLayerDoesNotKeep_data();
    void importRefusesWhatTheDataLayerDoesNotKeep();
    void exportFailureKeepsOldFile_data();
    void exportFailureKeepsOldFile();
    void importFailureKeepsDatabase_data();
    void importFailureKeepsDatabase();
    void importOfEmptyFileChangesNothing();
    void importNeverWritesTheChosenFile();
    void serverPasswordStaysOffCommandLine();

    void mariadbFailedLoadKeepsDatabase();
    void importFileReachesOnlyTheImportDatabase_data();
    void importFileReachesOnlyTheImportDatabase();
    void installedAccountReachesOnlyItsDatabases_data();
    void installedAccountReachesOnlyItsDatabases();

private:
    void createSqliteDatabase(const QString &path);
    // Fills access from the environment and tells whether a test server is described. It has to
    // keep this name, because REQUIRE_TEST_SERVER calls it.
    bool serverAccess(ServerAccess *access);
    // A data-layer database of `engine` holding populate()'s records, and the target an import
    // into it uses: on MariaDB the account the database installer makes for it.
    void startLive(int engine);
    bool exportLive(const QString &file);

    std::unique_ptr<TestDatabase> m_live;
    // Tells callers of startLive() whether to go on. QSKIP and QFAIL leave only the function they
    // stand in, so without this flag a test would continue with no database.
    bool m_liveReady = false;
    // Set only on MariaDB, so tests also use it to ask whether the server's extra checks apply.
    std::unique_ptr<InstalledAccount> m_account;
    CSQLOperating::Database m_target;
    // Shared by all tests of the object, so files in it get random or database names unless every
    // use overwrites them first.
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
    // The previous handler is kept both for passing messages on and for putting it back in
    // cleanupTestCase().
    g_previousHandler = qInstallMessageHandler(captureMessage);
}

void TestCSQLOperating::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void TestCSQLOperating::init()
{
    g_messages.clear();
    // A new file name for each row means that no row sees what an earlier import did to its
    // database.
    m_dbFile = m_dir.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db"));
    createSqliteDatabase(m_dbFile);
}

void TestCSQLOperating::cleanup()
{
    // The account goes first, while the database it has rights on still exists; then the database
    // is closed and removed.
    m_account.reset();
    m_live.reset();
}

void TestCSQLOperating::createSqliteDatabase(const QString &path)
{
    m_connection = QStringLiteral("fixture");
    // Reuses the connection when an earlier row has already added it. The argument false keeps
    // database() from opening the old file again.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // A new file name takes effect only when the connection is opened, so the old file is closed
    // first.
    db.close();
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery query(db);
    // In WAL mode committed rows may still sit in a file beside the database. The connection also
    // stays open during the test, so an operation meets a database that is in use.
    QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE device(seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "k BLOB NOT NULL UNIQUE, name TEXT, rest BLOB)")));
    QVERIFY(query.exec(QStringLiteral("CREATE INDEX device_name ON device(name)")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE server(k BLOB PRIMARY KEY, port INTEGER)")));
    query.prepare(QStringLiteral("INSERT INTO device(k, name, rest) VALUES(?, ?, ?)"));
    // The lengths are given because the first key contains a zero byte, which would end it early.
    // Its neighbour differs in case and has a trailing blank, so any folding or trimming of keys
    // would change the snapshot.
    const QList<QByteArray> keys { QByteArray("A1\0\x01", 4), QByteArray("a1 ", 3),
        QByteArray(48, '\xff') };
    const QStringList names { QStringLiteral("Cam 'one'; DROP TABLE x;--"),
        QStringLiteral("Kamera \"zwei\" \u00e4\u4e2d"), QStringLiteral("line\nbreak") };
    for (int i = 0; i < keys.size(); ++i) {
        query.addBindValue(keys.at(i));
        query.addBindValue(names.at(i));
        // The pattern (b * 7 + i) & 0xff runs through all 256 byte values, since 7 is odd, and
        // starts one higher for each row. For row 0 and b = 37 it is 259 & 0xff = 3.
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
    // Host and port decide whether a server is described. A port that is unset or not a number
    // reads as 0 and counts as no server.
    return !access->host.isEmpty() && access->port > 0;
}

void TestCSQLOperating::findProgram_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute folder")
        << QStringLiteral("%1/a") << QStringList { "tool" } << QStringLiteral("%1/a/tool");
    // The test runs inside folder a, so both "." and "a" are relative entries, and "." would lead
    // straight to a tool. Only the absolute folder b may supply the result.
    QTest::newRow("relative folders are skipped")
        << QStringLiteral(".:a:%1/b") << QStringList { "tool" } << QStringLiteral("%1/b/tool");
    // Folder a comes first but has only "tool", while "other" is in b. The result shows that each
    // name is tried in all folders before the next name is.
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
    // Written without the execute permission, which is the only thing that rules this file out;
    // its name is the one searched for.
    writeFile(folders.filePath("c/tool"), "not a program");
    // The working directory holds a tool of the same name, which must never be taken.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folders.filePath("a"));
    const QString found = CSQLOperating::findProgram(names, path.arg(folders.path()));
    // The working folder is restored before the comparison, since a failing QCOMPARE returns at
    // once and would leave later tests in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    // An empty expectation is handled apart because arg() on a text without a place marker prints
    // a warning.
    QCOMPARE(found, expected.isEmpty() ? QString() : expected.arg(folders.path()));
}

void TestCSQLOperating::databaseFromSettings_data()
{
    // Settings written to TarvexConfig.ini; "-" leaves the key out. Expected values; "*" means the
    // shipped default.
    QTest::addColumn<QStringList>("written");
    // The values stand in the order engine, host, user, password, name and, only in what is
    // written, port. The expected port has its own column, where -1 means the shipped default.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("port");
    QTest::newRow("nothing set") << QStringList { "-", "-", "-", "-", "-", "-" }
                                 << QStringList { "*", "*", "*", "*", "*" } << -1;
    QTest::newRow("empty values") << QStringList { "", "", "", "", "", "" }
                                  << QStringList { "*", "*", "*", "*", "*" } << -1;
    QTest::newRow("server") << QStringList { "mysql", "db.local", "backup", "pw:'\"", "conf",
        "3307" } << QStringList { "mysql", "db.local", "backup", "pw:'\"", "conf" }
                            << 3307;
    // Text that is not a number gives port 0 instead of the default, so a mistyped port does not
    // lead to another server without notice.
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
    // databaseFromSettings() takes no path; the file is found through the working folder, which is
    // why the test changes it and writes the file there.
    QDir::setCurrent(work.path());
    {
        QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        const QStringList keys { "ENGINE", "HOST", "USER", "PASS", "NAME", "PORT" };
        for (int i = 0; i < keys.size(); ++i) {
            if (written.at(i) == QLatin1String("-"))
                continue;
            // The password goes through CPasswordSettings because it is stored in its own form;
            // the other values are plain entries.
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
    // The name is reported as it was written, but it gets no SQLite path, because "../x" would
    // lead out of the data folder. A plain name becomes a file name under the data root.
    if (database.name == QLatin1String("../x"))
        QVERIFY(database.sqliteFile.isEmpty());
    else
        QCOMPARE(database.sqliteFile, root.filePath(database.name + ".db"));
}

void TestCSQLOperating::startLive(int engine)
{
    // Cleared first and set only on the last line, so every early return, be it a skip, a failure
    // or a failed check, leaves it false.
    m_liveReady = false;
    m_account.reset();
    m_live.reset();
    QString reason;
    switch (TestDatabase::startCase(TestDatabase::Engine(engine), m_live, &reason)) {
    case TestDatabase::CaseStart::Opened:
        break;
    case TestDatabase::CaseStart::Skip:
        QSKIP(qPrintable(reason));
    case TestDatabase::CaseStart::Fail:
        QFAIL(qPrintable(reason));
    }
    populate(m_live->info());
    if (QTest::currentTestFailed())
        return;
    // Starts from an empty target so that nothing of the previous row's engine, account or file
    // remains.
    m_target = CSQLOperating::Database();
    if (m_live->engine() == TestDatabase::Engine::Sqlite) {
        m_target.sqliteFile = m_live->sqliteFile();
    } else {
        ServerAccess access;
        QVERIFY(serverAccess(&access));
        // Made after the database has its name, because the installer's statements grant rights on
        // exactly that name.
        m_account = std::make_unique<InstalledAccount>(access, m_live->name());
        QVERIFY2(m_account->error().isEmpty(), qPrintable(m_account->error()));
        m_target = serverTarget(m_account->access(), m_live->name());
    }
    m_liveReady = true;
}

bool TestCSQLOperating::exportLive(const QString &file)
{
    // The tool is chosen by the target's engine, so the same call serves SQLite and MariaDB. The
    // caller gets false when the tool is missing or fails.
    CSQLOperating exporter(CSQLOperating::findTool(CSQLOperating::Export, m_target.engine), file,
        CSQLOperating::Export, m_target);
    return runOperation(exporter);
}

void TestCSQLOperating::importOfTodaysExport_data()
{
    TestDatabase::addEngineRows();
}

// A file the console exported imports again: every row comes back byte for byte into the data
// layer's own tables, and the data layer reads it.
void TestCSQLOperating::importOfTodaysExport()
{
    QFETCH(int, engine);
    startLive(engine);
    if (!m_liveReady)
        return;
    const QStringList rows = snapshot(m_live->sql());
    const QStringList schema = schemaOf(*m_live);
    const QString backup = m_dir.filePath(m_live->name() + QStringLiteral(".sql"));
    QVERIFY(exportLive(backup));

    // Change, add and remove data; the import brings back exactly what was exported.
    CSystemInfo *data = m_live->info();
    // A delete needs only the key, so the rest of the record stays zero.
    DT_DEVICE_PARAM gone {};
    DtText::setBytes(gone.guid, "DEV-0");
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_DELETE, &gone, 1, nullptr, 0) >= 0);
    DT_ARCHIVE_INFO added = TestRecords::archive("ARCH-2", "03:00:00");
    QVERIFY(data->SetArchiveParam(DT_REQ_ARCHIVE_ADD, &added, 1) >= 0);
    // Proves that the changes reached the database. Without it, an import that did nothing would
    // pass the comparison below.
    QVERIFY(snapshot(m_live->sql()) != rows);

    CSQLOperating importer(CSQLOperating::findTool(CSQLOperating::Import, m_target.engine), backup,
        CSQLOperating::Import, m_target);
    QVERIFY(runOperation(importer));
    QCOMPARE(snapshot(m_live->sql()), rows);
    QCOMPARE(schemaOf(*m_live), schema);

    // The data layer loads it, the password hash came along, and new records follow the old.
    m_live->closeInstance();
    QString error;
    QVERIFY2(m_live->open(&error), qPrintable(error));
    DT_USER_INFO found {};
    QCOMPARE(m_live->info()->VerifyUser("o'brien", "secret", &found), 1);
    // The same record was added before the import, which must have removed it again, so adding it
    // once more succeeds.
    QVERIFY(m_live->info()->SetArchiveParam(DT_REQ_ARCHIVE_ADD, &added, 1) >= 0);

    if (m_account) {
        // The scratch databases are gone again, and no password reached the log, neither the
        // console's nor the load account's.
        QSqlQuery query(m_live->sql());
        // The backslash makes the '_' literal, so this finds names such as the database's own
        // followed by _import or _previous, but not the database itself.
        QVERIFY(query.exec(QStringLiteral("SHOW DATABASES LIKE '%1\\_%'").arg(m_live->name())));
        QVERIFY(!query.next());
        for (const QString &message : std::as_const(g_messages)) {
            QVERIFY2(!message.contains(m_account->access().password), qPrintable(message));
            QVERIFY2(!message.contains(m_account->loadAccess().password), qPrintable(message));
        }
    }
}

void TestCSQLOperating::importRefusesWhatTheDataLayerDoesNotKeep_data()
{
    // Each file is today's export with `tail` appended (or `tail` alone when `keepExport` is
    // false); `reason` is part of the logged reason. %DEVICES_PORT_TEXT% stands for the data
    // layer's own devices table with the port kept as text.
    struct Case
    {
        const char *name;
        QByteArray sqliteTail;
        QByteArray mariadbTail;
        bool keepExport;
        // When set, the test cuts the exported file before its last COMMIT; the row for MariaDB is
        // then left out.
        bool cutLastCommit; // only SQLite's dump is one transaction
        const char *reason;
    };
    // The table has the right name but not the columns, and its INSERT is valid SQL. The load tool
    // accepts the file, so only the check of the layout can refuse it.
    const QByteArray threeColumns(
        "DROP TABLE devices;\n"
        "CREATE TABLE devices (owner_key TEXT, name TEXT, vendor INTEGER);\n"
        "INSERT INTO devices VALUES ('o', 'n', 1);\n");
    const QByteArray portAsText("DROP TABLE devices;\n%DEVICES_PORT_TEXT%;\n");
    // The BEGIN has no COMMIT, and no statement is wrong in itself. The refusal has to come from
    // noticing that the file ends inside a transaction.
    const QByteArray openTransaction(
        "BEGIN;\nINSERT INTO archives (record_key, archive_time, record) "
        "VALUES (x'5A5A', '09:00:00', x'00');\n");
    const QByteArray view("CREATE VIEW everyone AS SELECT name FROM users;\n");
    const QByteArray extraTable(
        "CREATE TABLE notes (body TEXT);\nINSERT INTO notes VALUES ('x');\n");
    // Adds a higher version beside the one the export brings, so the tables look right and only
    // the recorded layout number gives the file away.
    const QByteArray laterLayout("INSERT INTO schema_version (version) VALUES (2);\n");
    const QByteArray missingTable("DROP TABLE view_cells;\n");
    const QByteArray noTables("-- a file without tables\n");
    const QList<Case> cases {
        { "devices with another layout of 3 columns", threeColumns, threeColumns, true, false,
            "the table devices: lacks the columns address" },
        { "devices with the port as text", portAsText, portAsText, true, false,
            "the table devices: the column port is \"text\"" },
        { "dump cut before its COMMIT", "", "", true, true, "exit code" },
        { "last transaction cut before its COMMIT", openTransaction, openTransaction, true, false,
            "exit code" },
        { "trigger deleting users on insert into archives",
            "CREATE TRIGGER wipe AFTER INSERT ON archives BEGIN DELETE FROM users; END;\n"
            "INSERT INTO archives (record_key, archive_time, record) "
            "VALUES (x'5A5A', '09:00:00', x'00');\n",
            "CREATE TRIGGER wipe AFTER INSERT ON archives FOR EACH ROW DELETE FROM users;\n"
            "INSERT INTO archives (record_key, archive_time, record) "
            "VALUES (x'5A5A', '09:00:00', x'00');\n",
            true, false, "trigger \"wipe\"" },
        { "view", view, view, true, false, "view \"everyone\"" },
        { "extra table", extraTable, extraTable, true, false, "\"notes\"" },
        { "missing table", missingTable, missingTable, true, false, "lacks the tables view_cells" },
        { "later layout version", laterLayout, laterLayout, true, false, "layout 2" },
        { "no tables", noTables, noTables, false, false, "no tables" },
    };
    QTest::addColumn<int>("engine");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("keepExport");
    QTest::addColumn<bool>("cutLastCommit");
    QTest::addColumn<QString>("reason");
    for (const auto &engine : { qMakePair(TestDatabase::Engine::Sqlite, "sqlite"),
             qMakePair(TestDatabase::Engine::MariaDb, "mariadb") }) {
        const bool sqlite = engine.first == TestDatabase::Engine::Sqlite;
        for (const Case &row : cases) {
            // Ten cases give ten rows for SQLite and nine for MariaDB.
            if (row.cutLastCommit && !sqlite)
                continue;
            QTest::addRow("%s: %s", engine.second, row.name)
                << int(engine.first) << (sqlite ? row.sqliteTail : row.mariadbTail)
                << row.keepExport << row.cutLastCommit << QString::fromLatin1(row.reason);
        }
    }
}

// A file that does not hold exactly the data layer's tables fails, says why in the log and
// leaves the live database as it was.
void TestCSQLOperating::importRefusesWhatTheDataLayerDoesNotKeep()
{
    QFETCH(int, engine);
    QFETCH(QByteArray, tail);
    QFETCH(bool, keepExport);
    QFETCH(bool, cutLastCommit);
    QFETCH(QString, reason);
    startLive(engine);
    if (!m_liveReady)
        return;
    const QString backup = m_dir.filePath(m_live->name() + QStringLiteral(".sql"));
    QVERIFY(exportLive(backup));
    QByteArray file = keepExport ? readAll(backup) : QByteArray();
    if (cutLastCommit) {
        const qsizetype commit = file.lastIndexOf("COMMIT;");
        // A position of 0 or -1 would mean that the export has changed its form, and the row would
        // no longer test a cut file.
        QVERIFY(commit > 0);
        file.truncate(commit);
    }
    if (tail.contains("%DEVICES_PORT_TEXT%")) {
        const auto engineOfSchema = m_live->engine() == TestDatabase::Engine::Sqlite
            ? FerrowinSchema::Engine::Sqlite
            : FerrowinSchema::Engine::MySql;
        for (const FerrowinSchema::Table &table : FerrowinSchema::tables(engineOfSchema)) {
            if (table.name != QLatin1String("devices"))
                continue;
            QString create = table.createStatements.first();
            // Confirms that the pattern still fits the schema. Otherwise the replacement would do
            // nothing and the file would hold a table that is in order.
            QVERIFY(create.contains(QRegularExpression(" port INT(EGER)?,")));
            // Turns " port INTEGER," on SQLite or " port INT," on MariaDB into " port TEXT,"; all
            // other columns stay as the data layer makes them, so the type of this one column is
            // the only difference.
            create.replace(QRegularExpression(" port INT(EGER)?,"), QStringLiteral(" port TEXT,"));
            tail.replace("%DEVICES_PORT_TEXT%", create.toUtf8());
        }
    }
    writeFile(backup, file + tail);
    // Sealed: the data layer's connection is closed, so the file holds every committed byte.
    m_live->closeInstance();
    const QByteArray before = liveState(*m_live);
    g_messages.clear();

    CSQLOperating importer(CSQLOperating::findTool(CSQLOperating::Import, m_target.engine), backup,
        CSQLOperating::Import, m_target);
    QVERIFY(!runOperation(importer));
    QCOMPARE(liveState(*m_live), before);
    // Only messages with "failed:" count as the reason, so the same words in an ordinary progress
    // message do not satisfy the check.
    const QString logged = g_messages.filter(QStringLiteral("failed:")).join(QLatin1Char('\n'));
    QVERIFY2(logged.contains(reason, Qt::CaseInsensitive), qPrintable(logged));
}

void TestCSQLOperating::exportFailureKeepsOldFile_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("exit code 3 after partial output")
        << QByteArray("echo 'CREATE TABLE half'; exit 3") << 30000;
    // An empty script stands for a tool that is not there: the test then passes a path at which no
    // file was made.
    QTest::newRow("missing tool") << QByteArray() << 30000;
    QTest::newRow("crash") << QByteArray("echo partial; kill -SEGV $$") << 30000;
    // exec puts sleep in the place of the shell, so ending the tool's process ends the wait itself
    // and leaves no child behind.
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
    // The bound leaves five seconds for starting and stopping the tool. With a timeout of 500 ms
    // the run must end before 5500 ms, far less than the 20 seconds the script would sleep.
    QVERIFY(clock.elapsed() < timeoutMs + 5000);
    QCOMPARE(readAll(backup), QByteArray("an older backup"));
    // No temporary dump is left behind.
    QStringList expectedFiles { QStringLiteral("BackupData.sql") };
    if (!script.isEmpty())
        expectedFiles << QStringLiteral("dump");
    // Hidden files are listed too, since a temporary dump could have a name that starts with a
    // dot.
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
    // The file replaces a table and fills it before the bad line comes. A loader working directly
    // on the live database would already have lost the old rows by then.
    QTest::newRow("error in the middle of the file")
        << realTool
        << QByteArray("DROP TABLE IF EXISTS device;\nCREATE TABLE device(k BLOB);\n"
                      "INSERT INTO device VALUES(x'01');\nnot sql at all;\n"
                      "DROP TABLE IF EXISTS server;\nCREATE TABLE server(k BLOB);\n")
        << 30000;
    // The command would create the marker file if the sqlite3 client carried it out, so the
    // absence of the marker shows that it did not run.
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
    // The marker text is exchanged for the sqlite3 found in initTestCase(); any other text is
    // taken as the body of a script.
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
    // The same connection stays open across the import and reads the rows again, so this compares
    // the live file's contents and not a copy's.
    QCOMPARE(snapshot(db), before);
    QCOMPARE(readAll(backup), file);
    QVERIFY(!QFileInfo::exists(marker));
}

void TestCSQLOperating::importOfEmptyFileChangesNothing()
{
    // An empty file leaves an empty copy: no configuration, so the import fails.
    const QString backup = m_dir.filePath(QStringLiteral("empty.sql"));
    writeFile(backup, QByteArray());
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    const QStringList before = snapshot(db);
    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    CSQLOperating importer(m_sqlite3, backup, CSQLOperating::Import, target);
    QVERIFY(!runOperation(importer));
    QCOMPARE(snapshot(db), before);
}

void TestCSQLOperating::importNeverWritesTheChosenFile()
{
    // A load tool whose path names the dump tool is still fed the file, never written to it.
    QTemporaryDir folder;
    // The script stores its input beside itself and reports success without loading anything, so
    // the test can see exactly what it was fed.
    const QString tool = writeScript(
        folder.filePath("mysqldump/bin/mysqldump"), "cat > \"$(dirname \"$0\")/fed.sql\"; exit 0");
    const QString backup = folder.filePath(QStringLiteral("BackupData.sql"));
    writeFile(backup, "-- the backup\n");
    CSQLOperating::Database target;
    target.sqliteFile = m_dbFile;
    CSQLOperating importer(tool, backup, CSQLOperating::Import, target);
    // The result is ignored on purpose: this tool fills no database, and the test is only about
    // the direction in which the file's bytes travel.
    runOperation(importer);
    QCOMPARE(readAll(backup), QByteArray("-- the backup\n"));
    // Fed the file, then the check that it ended outside a transaction.
    QVERIFY(readAll(folder.filePath("mysqldump/bin/fed.sql")).startsWith("-- the backup\n"));
}

void TestCSQLOperating::serverPasswordStaysOffCommandLine()
{
    // The stand-in dump tool records its arguments, the option file it was given and that
    // file's permissions, then dumps one line.
    QTemporaryDir folder;
    // The tool takes the option file's path from its first argument by cutting off the prefix. It
    // has to copy the file during the run, because the operation removes it afterwards.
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
    // The quote, the backslash and the blank each need care in an option file, so they show
    // whether the value is quoted and escaped.
    target.password = QStringLiteral("s3cr\"et\\pa ss");
    target.name = QStringLiteral("velmora");
    CSQLOperating exporter(tool, backup, CSQLOperating::Export, target);
    QVERIFY(runOperation(exporter));

    const QByteArray argv = readAll(folder.filePath("argv"));
    QVERIFY(!argv.contains("s3cr"));
    QVERIFY(argv.startsWith("--defaults-file="));
    // Each text ends in a line break because the script prints one argument per line, so a longer
    // value such as another port with the same first digits does not match. The break before
    // velmora makes the database name an argument of its own.
    for (const QByteArray &expected :
        { QByteArray("--host=127.0.0.1\n"), QByteArray("--port=34176\n"),
            QByteArray("--user=Kavrin\n"), QByteArray("\nvelmora\n") })
        QVERIFY2(argv.contains(expected), expected.constData());
    // Inside the double quotes the quote is written as \" and the backslash as \\, while the blank
    // stays as it is.
    QCOMPARE(readAll(folder.filePath("options")),
        QByteArray("[client]\npassword=\"s3cr\\\"et\\\\pa ss\"\n"));
    QCOMPARE(readAll(folder.filePath("mode")).trimmed(), QByteArray("600"));
    // The recorded path must lead nowhere once the export is over, so the password does not stay
    // on disk.
    QVERIFY(
        !QFileInfo::exists(QString::fromUtf8(readAll(folder.filePath("optionpath")).trimmed())));
    QCOMPARE(readAll(backup), QByteArray("-- dump\n"));
    for (const QString &message : std::as_const(g_messages))
        QVERIFY2(!message.contains(QStringLiteral("s3cr")), qPrintable(message));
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
        // The only row holds the byte 0x41, which hex() shows as 41. The first broken file would
        // leave 42 in its place if its changes reached the live database.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO %1.device VALUES(x'41')").arg(name)));

        // Drops and refills the table, then breaks off; and a file that switches to another
        // database and runs a client command.
        const QList<QByteArray> files {
            "DROP TABLE IF EXISTS device;\nCREATE TABLE device(k VARBINARY(48));\n"
            "INSERT INTO device VALUES(x'42');\nTHIS IS NOT SQL;\n",
            "\\! touch " + m_dir.filePath(QStringLiteral("shell-ran")).toUtf8()
                + "\nDROP TABLE IF EXISTS device;\n",
        };
        // Declared after the database is made and inside the block, so it is dropped at the
        // block's end; its own work uses another connection than admin.
        const InstalledAccount account(access, name);
        QVERIFY2(account.error().isEmpty(), qPrintable(account.error()));
        const CSQLOperating::Database target = serverTarget(account.access(), name);
        for (const QByteArray &file : files) {
            const QString backup = m_dir.filePath(QStringLiteral("broken.sql"));
            writeFile(backup, file);
            CSQLOperating importer(CSQLOperating::findTool(CSQLOperating::Import, target.engine),
                backup, CSQLOperating::Import, target);
            QVERIFY(!runOperation(importer));
            // A new query on the server's administrator connection reads the live table, so the
            // result does not depend on the account the import used.
            QSqlQuery check(admin);
            QVERIFY(check.exec(QStringLiteral("SELECT hex(k) FROM %1.device").arg(name)));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("41"));
            QVERIFY(!check.next());
        }
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("shell-ran"))));
        QVERIFY(query.exec(QStringLiteral("DROP DATABASE %1").arg(name)));
    }
    // Outside the block, where admin and the queries on it no longer exist.
    QSqlDatabase::removeDatabase(QStringLiteral("adm2"));
}

void TestCSQLOperating::importFileReachesOnlyTheImportDatabase_data()
{
    // `file` is loaded as it stands, with "%EXPORT%" replaced by today's export of the live
    // database, "%LIVE%" by its name and "%LOCALFILE%" by a file beside the test that holds an
    // archive row. The import runs as the account the database installer makes, which may not
    // manage accounts; with `managesAccounts` as one that may, and no load account is made
    // before the import. `setup`: statements the test server's account runs first, "%LOAD%" being
    // the load account. `reason` is part of the logged reason ("%LOADUSER%" the load account's
    // name), empty when the import must succeed.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("managesAccounts");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("reason");
    const QByteArray remove("DELETE FROM `%LIVE%`.users;\n");
    const QByteArray insert("INSERT INTO `%LIVE%`.archives (record_key, archive_time, record) "
                            "VALUES (x'5A5A', '09:00:00', x'00');\n");
    // Creating the routine names only the database being loaded; the live one is touched when the
    // routine is called. This covers statements that reach another database indirectly.
    const QByteArray procedure(
        "CREATE PROCEDURE wipe() DELETE FROM `%LIVE%`.users;\nCALL wipe();\n");
    const QByteArray trigger("CREATE TABLE t (x INT);\n"
                             "CREATE TRIGGER wipe AFTER INSERT ON t FOR EACH ROW "
                             "DELETE FROM `%LIVE%`.users;\n"
                             "INSERT INTO t VALUES (1);\n");
    const QString denied = QStringLiteral("denied to user '%LOADUSER%'");
    // The account is created only if it is missing, since these statements serve both kinds of
    // row: with the installer's account it exists already, with the managing account it was
    // dropped.
    const QStringList loadReadsLive { QStringLiteral("CREATE USER IF NOT EXISTS %LOAD%"),
        QStringLiteral("GRANT SELECT ON `%LIVE%`.* TO %LOAD%") };
    QTest::newRow("delete from the live users") << remove << false << QStringList() << denied;
    QTest::newRow("today's export, then delete from the live users")
        << "%EXPORT%" + remove << false << QStringList() << denied;
    QTest::newRow("insert into a live table") << insert << false << QStringList() << denied;
    QTest::newRow("procedure deleting the live users")
        << procedure << false << QStringList() << denied;
    QTest::newRow("trigger deleting the live users") << trigger << false << QStringList() << denied;
    QTest::newRow("today's export, then a file of the console's machine read into a table")
        << QByteArray("%EXPORT%LOAD DATA LOCAL INFILE '%LOCALFILE%' INTO TABLE archives "
                      "(record_key, archive_time, record);\n")
        << false << QStringList() << QStringLiteral("disabled the local infile capability");
    // An account that may not manage accounts cannot make the missing one itself, so the import
    // has to stop and name the account it needs.
    QTest::newRow("load account missing")
        << QByteArray("%EXPORT%") << false << QStringList { QStringLiteral("DROP USER %LOAD%") }
        << QStringLiteral("the load account '%LOADUSER%'@'127.0.0.1' cannot log in");
    QTest::newRow("load account reading the live database") << QByteArray(
        "%EXPORT%") << false << loadReadsLive << QStringLiteral("holds rights on the database");
    QTest::newRow("load account reading a live table")
        << QByteArray("%EXPORT%") << false
        << QStringList { QStringLiteral("GRANT SELECT ON `%LIVE%`.users TO %LOAD%") }
        << QStringLiteral("holds rights on the database");
    // PROCESS concerns no database in particular, so this right is found only by looking at the
    // rights on the whole server.
    QTest::newRow("load account with a right on the whole server")
        << QByteArray("%EXPORT%") << false
        << QStringList { QStringLiteral("GRANT PROCESS ON *.* TO %LOAD%") }
        << QStringLiteral("holds rights on the whole server (PROCESS)");
    QTest::newRow("managing accounts: today's export")
        << QByteArray("%EXPORT%") << true << QStringList() << QString();
    // Starts from the same broad rights as the refused row above, but here the import may change
    // accounts: it is expected to take the extra rights away and succeed.
    QTest::newRow("managing accounts: a load account with more rights is cut back")
        << QByteArray("%EXPORT%") << true << loadReadsLive << QString();
    QTest::newRow("managing accounts: delete from the live users")
        << remove << true << QStringList() << denied;
    QTest::newRow("managing accounts: trigger deleting the live users")
        << trigger << true << QStringList() << denied;
}

// The load tool logs in with an account that holds rights on the import's scratch database
// only: a statement of the file that names the live database, itself or through a routine or a
// trigger, is refused, the import fails and the live database stays as it was. Nor may the file
// read files of the console's machine. Without a load
// account that logs in and holds no more, nothing is loaded at all.
void TestCSQLOperating::importFileReachesOnlyTheImportDatabase()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, managesAccounts);
    QFETCH(QStringList, setup);
    QFETCH(QString, reason);
    startLive(int(TestDatabase::Engine::MariaDb));
    if (!m_liveReady)
        return;
    ServerAccess admin;
    QVERIFY(serverAccess(&admin));
    // Lives until the function ends, so the managing account is there for the whole import and is
    // dropped afterwards.
    std::unique_ptr<InstalledAccount> manager;
    if (managesAccounts) {
        manager = std::make_unique<InstalledAccount>(
            admin, m_live->name(), InstalledAccount::ManagesAccounts);
        QVERIFY2(manager->error().isEmpty(), qPrintable(manager->error()));
    }
    const CSQLOperating::Database target
        = manager ? serverTarget(manager->access(), m_live->name()) : m_target;
    const QString loadUser = CSQLOperating::loadUserName(target.user);
    const QString loadPassword = CSQLOperating::loadPassword(target.password);
    auto asAdmin = [&](const QString &statement) {
        QString error;
        {
            QSqlDatabase db = openAdmin(admin, QStringLiteral("adm-load"));
            QSqlQuery query(db);
            if (!query.exec(statement))
                error = statement + QStringLiteral(": ") + query.lastError().text();
        }
        // The block above ends first so that neither db nor query still uses the connection when
        // it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("adm-load"));
        return error;
    };

    const QString backup = m_dir.filePath(m_live->name() + QStringLiteral(".sql"));
    // The export runs with the target from startLive() in every row; only the import uses the
    // managing account where one was made.
    QVERIFY(exportLive(backup));
    file.replace("%EXPORT%", readAll(backup));
    file.replace("%LIVE%", m_live->name().toUtf8());
    const QString localFile = m_dir.filePath(QStringLiteral("local.txt"));
    // Tabs separate the three fields and a line break ends the row, which is the default form LOAD
    // DATA reads. The file would therefore load if reading it were allowed.
    writeFile(localFile, "ARCH-9\t09:00:00\tread from the console's machine\n");
    file.replace("%LOCALFILE%", localFile.toUtf8());
    writeFile(backup, file);
    for (QString statement : std::as_const(setup)) {
        statement.replace(
            QStringLiteral("%LOAD%"), QStringLiteral("'%1'@'127.0.0.1'").arg(loadUser));
        statement.replace(QStringLiteral("%LIVE%"), m_live->name());
        const QString error = asAdmin(statement);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    m_live->closeInstance();
    const QByteArray before = liveState(*m_live);
    g_messages.clear();

    CSQLOperating importer(CSQLOperating::findTool(CSQLOperating::Import, target.engine), backup,
        CSQLOperating::Import, target);
    const bool imported = runOperation(importer);
    const QString logged = g_messages.join(QLatin1Char('\n'));
    // This holds for success as well as refusal: the rows that must succeed import an export of
    // the very state that is live, so rows and definitions come back equal.
    QCOMPARE(liveState(*m_live), before);
    if (reason.isEmpty()) {
        QVERIFY2(imported, qPrintable(logged));
    } else {
        QVERIFY(!imported);
        reason.replace(QStringLiteral("%LOADUSER%"), loadUser);
        const QString failure
            = g_messages.filter(QStringLiteral("failed:")).join(QLatin1Char('\n'));
        QVERIFY2(failure.contains(reason), qPrintable(failure));
    }
    // Neither password reaches the log.
    QVERIFY2(!logged.contains(loadPassword), qPrintable(logged));
    QVERIFY2(!logged.contains(target.password), qPrintable(logged));
}

void TestCSQLOperating::installedAccountReachesOnlyItsDatabases_data()
{
    // "%1" is the console's database; a '_' in a granted name must not match other characters.
    // `load`: as the import's load account made beside the console's, which may work in the
    // scratch database the file is loaded into and nowhere else.
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("earlierInstall");
    QTest::addColumn<bool>("load");
    QTest::newRow("its database") << "%1" << true << false << false;
    QTest::newRow("import scratch") << "%1_import" << true << false << false;
    QTest::newRow("previous scratch") << "%1_previous" << true << false << false;
    // The test changes every '_' of the name to 'x', so acc_12 becomes accx12. An unescaped
    // pattern for acc_12 would match that name, and the CREATE DATABASE would wrongly be allowed.
    QTest::newRow("name like its database")
        << "%1" << false << false << false; // with its '_' changed
    QTest::newRow("name like the import scratch") << "%1ximport" << false << false << false;
    QTest::newRow("name like the previous scratch") << "%1xprevious" << false << false << false;
    QTest::newRow("other database beside it") << "%1_other" << false << false << false;
    QTest::newRow("reinstalled: import scratch") << "%1_import" << true << true << false;
    QTest::newRow("reinstalled: name like its database") << "%1" << false << true << false;
    QTest::newRow("load: import scratch") << "%1_import" << true << false << true;
    QTest::newRow("load: its database") << "%1" << false << false << true;
    QTest::newRow("load: previous scratch") << "%1_previous" << false << false << true;
    QTest::newRow("load: name like the import scratch") << "%1ximport" << false << false << true;
    QTest::newRow("load: other database beside it") << "%1_other" << false << false << true;
    // The earlier installer had given the load account the console's database. This row and the
    // next check that installing again leaves it the scratch database and takes the other away.
    QTest::newRow("load, reinstalled: import scratch") << "%1_import" << true << true << true;
    QTest::newRow("load, reinstalled: its database") << "%1" << false << true << true;
}

void TestCSQLOperating::installedAccountReachesOnlyItsDatabases()
{
    QFETCH(QString, database);
    QFETCH(bool, allowed);
    QFETCH(bool, earlierInstall);
    QFETCH(bool, load);
    ServerAccess access;
    REQUIRE_TEST_SERVER(access);
    const QString name = uniqueName(QStringLiteral("acc_"));
    QString target = database.arg(name);
    // Only the console account's own refused name is altered. For the load account the unchanged
    // name is the interesting one, because it must not reach the console's database at all.
    if (!allowed && !load && database == QLatin1String("%1"))
        target.replace(QLatin1Char('_'), QLatin1Char('x'));

    const InstalledAccount account(access, name,
        earlierInstall ? InstalledAccount::EarlierInstall : InstalledAccount::Installed);
    QVERIFY2(account.error().isEmpty(), qPrintable(account.error()));
    bool created = false;
    QString error;
    {
        QSqlDatabase db
            = openAdmin(load ? account.loadAccess() : account.access(), QStringLiteral("acct"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        // No database of this name is made beforehand, so creating it succeeds or fails by the
        // account's rights and not because it already exists.
        created = query.exec(QStringLiteral("CREATE DATABASE `%1`").arg(target));
        error = query.lastError().text();
        if (created)
            QVERIFY2(query.exec(QStringLiteral("DROP DATABASE `%1`").arg(target)),
                qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("acct"));
    {
        QSqlDatabase admin = openAdmin(access, QStringLiteral("adm3"));
        // Removes what may be left when the account could create the database but not drop it; the
        // administrator has the rights in any case.
        QSqlQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(target), admin);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("adm3"));
    // Compared last, after both connections are gone and the database is dropped, so a failing row
    // leaves nothing on the server.
    QVERIFY2(created == allowed, qPrintable(target + QStringLiteral(": ") + error));
}

ORVANE_TEST_MAIN(TestCSQLOperating)
#include "tst_csqloperating.moc"
