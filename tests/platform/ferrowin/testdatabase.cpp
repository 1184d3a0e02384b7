/*
 * Gives each test case a database of its own and reaches it by two routes: the shared CSystemInfo
 * instance that the tested code uses, and a separate Qt connection for direct SQL. startCase
 * decides from the environment whether a case runs, then builds the object and calls open, which
 * connects the instance before loading from it. The trigger helpers go through the separate
 * connection, so the writes they refuse are those of the instance too. The destructor closes the
 * instance first, then drops a MariaDB database and removes the connection.
 */
#include "testdatabase.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

QByteArray env(const char *name)
{
    // An unset variable and an empty one both come back empty, so callers treat them alike.
    return qgetenv(name);
}

} // namespace

TestDatabase::TestDatabase(Engine engine)
    : m_engine(engine)
    , m_root(std::make_unique<TestSupport::TempDataRoot>())
    , m_name(QStringLiteral("velmora"))
    , m_sqlConnection(QStringLiteral("test-own-sql"))
{
    // A MariaDB server is shared between cases, so the name carries 64 random bits as 16
    // zero-padded hex digits: 0x2a gives "fwtest_000000000000002a". SQLite keeps the fixed name
    // because each file lies in its own data root.
    if (m_engine == Engine::MariaDb) {
        m_name = QStringLiteral("fwtest_%1")
                     .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    }
}

TestDatabase::~TestDatabase()
{
    closeInstance();
    if (QSqlDatabase::contains(m_sqlConnection)) {
        {
            // The false argument avoids opening a closed connection just to close it. The inner
            // block ends the life of this handle and the query before removeDatabase, which needs
            // the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::database(m_sqlConnection, false);
            if (m_engine == Engine::MariaDb && db.isOpen()) {
                QSqlQuery drop(db);
                drop.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(m_sqlConnection);
    }
}

bool TestDatabase::mariaDbConfigured()
{
    return !env("ORVANE_TEST_MYSQL_HOST").isEmpty() && !env("ORVANE_TEST_MYSQL_PORT").isEmpty();
}

bool TestDatabase::mariaDbRequired()
{
    return env("ORVANE_REQUIRE_MYSQL") == "1";
}

void TestDatabase::addEngineRows()
{
    QTest::addColumn<int>("engine");
    QTest::newRow("sqlite") << static_cast<int>(Engine::Sqlite);
    QTest::newRow("mariadb") << static_cast<int>(Engine::MariaDb);
}

TestDatabase::CaseStart TestDatabase::startCase(
    Engine engine, std::unique_ptr<TestDatabase> &db, QString *reason)
{
    if (engine == Engine::MariaDb && !mariaDbConfigured()) {
        if (mariaDbRequired()) {
            *reason = QStringLiteral(
                "ORVANE_REQUIRE_MYSQL=1 but no MariaDB server is named (ORVANE_TEST_MYSQL_*)");
            return CaseStart::Fail;
        }
        *reason
            = QStringLiteral("no MariaDB server named (ORVANE_TEST_MYSQL_HOST/PORT/USER/PASSWORD)");
        return CaseStart::Skip;
    }
    // The assignment destroys a database still held in `db`, and its destructor closes the shared
    // instance, so this has to come before open creates the new one.
    db = std::make_unique<TestDatabase>(engine);
    QString error;
    if (db->open(&error))
        return CaseStart::Opened;
    // A named but unusable server only skips the case unless MariaDB is required; a SQLite failure
    // always fails it.
    if (engine == Engine::MariaDb && !mariaDbRequired()) {
        *reason = QStringLiteral("MariaDB server not usable: ") + error;
        return CaseStart::Skip;
    }
    *reason = error;
    return CaseStart::Fail;
}

QString TestDatabase::mariaDbHost()
{
    return QString::fromUtf8(env("ORVANE_TEST_MYSQL_HOST"));
}

quint16 TestDatabase::mariaDbPort()
{
    return static_cast<quint16>(env("ORVANE_TEST_MYSQL_PORT").toUInt());
}

bool TestDatabase::open(QString *error, quint16 relayPort)
{
    if (!m_root->isValid()) {
        *error = QStringLiteral("no temporary data root");
        return false;
    }
    CSystemInfo *info = CSystemInfo::CreateInstence();
    if (!info) {
        *error = QStringLiteral("no instance");
        return false;
    }
    int connected = -1;
    if (m_engine == Engine::Sqlite) {
        info->SetEngine("");
        connected = info->ConnectDatabase("", 0, "", "", m_name.toUtf8().constData());
    } else {
        info->SetEngine("mysql");
        // Only the instance goes through the relay. The connection from sql() goes straight to the
        // server, so a test can still check the data while the relay is cut.
        const QByteArray host = relayPort ? QByteArray("127.0.0.1") : env("ORVANE_TEST_MYSQL_HOST");
        const int port = relayPort ? relayPort : mariaDbPort();
        connected = info->ConnectDatabase(host.constData(), port,
            env("ORVANE_TEST_MYSQL_USER").constData(),
            env("ORVANE_TEST_MYSQL_PASSWORD").constData(), m_name.toUtf8().constData());
        // Known from now on, so that the destructor drops it even if loading fails.
        sql();
    }
    if (connected < 0) {
        *error = QStringLiteral("ConnectDatabase failed");
        return false;
    }
    if (info->LoadSystemInfo() < 0) {
        *error = QStringLiteral("LoadSystemInfo failed");
        return false;
    }
    return true;
}

QSqlDatabase TestDatabase::sql()
{
    // Asking for an existing connection also reopens it if it was closed.
    if (QSqlDatabase::contains(m_sqlConnection))
        return QSqlDatabase::database(m_sqlConnection);
    if (m_engine == Engine::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_sqlConnection);
        db.setDatabaseName(sqliteFile());
        db.open();
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_sqlConnection);
    db.setHostName(QString::fromUtf8(env("ORVANE_TEST_MYSQL_HOST")));
    db.setPort(env("ORVANE_TEST_MYSQL_PORT").toInt());
    db.setUserName(QString::fromUtf8(env("ORVANE_TEST_MYSQL_USER")));
    db.setPassword(QString::fromUtf8(env("ORVANE_TEST_MYSQL_PASSWORD")));
    db.setDatabaseName(m_name);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
    db.open();
    return db;
}

QString TestDatabase::dataRoot() const
{
    return m_root->path();
}

QString TestDatabase::sqliteFile() const
{
    return m_engine == Engine::Sqlite ? m_root->filePath(m_name + QStringLiteral(".db"))
                                      : QString();
}

bool TestDatabase::failWrites(const QString &table, const QString &operation)
{
    return failWrites(table, operation, QString());
}

bool TestDatabase::failWrites(
    const QString &table, const QString &operation, const QString &condition)
{
    // Table, operation and condition come from the tests' own cases.
    QSqlQuery trigger(sql());
    QString statement;
    if (m_engine == Engine::Sqlite) {
        // The condition text ends in a space because BEGIN follows it directly: "OLD.flag = 1"
        // gives "ON views WHEN OLD.flag = 1 BEGIN", and no condition gives "ON views BEGIN".
        statement = QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 %3"
                                   "BEGIN SELECT RAISE(ABORT, 'write refused by the test'); END")
                        .arg(table, operation,
                            condition.isEmpty() ? QString()
                                                : QStringLiteral("WHEN %1 ").arg(condition));
    } else {
        // MariaDB triggers have no WHEN clause, so a condition becomes an IF around the SIGNAL in
        // the body.
        const QString refuse = QStringLiteral(
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'write refused by the test'");
        statement = QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 FOR EACH ROW %3")
                        .arg(table, operation,
                            condition.isEmpty()
                                ? refuse
                                : QStringLiteral("IF %1 THEN %2; END IF").arg(condition, refuse));
    }
    // The trigger name holds only table and operation, so a second call for the same pair returns
    // false until allowWrites drops the first, even with another condition.
    return trigger.exec(statement);
}

bool TestDatabase::allowWrites(const QString &table, const QString &operation)
{
    QSqlQuery drop(sql());
    return drop.exec(QStringLiteral("DROP TRIGGER fail_%1_%2").arg(table, operation));
}

void TestDatabase::closeInstance()
{
    // This ends the process-wide instance and leaves the connection from sql() open. The
    // destructor calls it again after a test has done so.
    CSystemInfo::DestroyInstence();
}
