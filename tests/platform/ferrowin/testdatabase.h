#pragma once
// A fresh server database for one test case, opened through CSystemInfo, plus the test's own
// connection to the same database for checks the interface does not offer.
//
// SQLite: "<temporary data root>/velmora.db". MariaDB: a database with a unique name on the
// server that scripts/test starts (ORVANE_TEST_MYSQL_HOST/PORT/USER/PASSWORD), dropped again at
// the end. Without that server the MariaDB cases skip, or fail when ORVANE_REQUIRE_MYSQL=1.

#include "csysteminfo.h"
#include "tempdataroot.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class TestDatabase
{
public:
    enum class Engine { Sqlite, MariaDb };

    explicit TestDatabase(Engine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Whether the environment names a MariaDB server, and whether its absence must fail the run.
    static bool mariaDbConfigured();
    static bool mariaDbRequired();

    // The global data of a test class whose every case runs on both engines: an int column
    // "engine" with one row per engine.
    static void addEngineRows();
    // How a case on `engine` starts: opened, skipped (no MariaDB server named or usable while
    // none is required) or failed, with the reason in `reason`.
    enum class CaseStart { Opened, Skip, Fail };
    // Puts a fresh, opened database of `engine` into `db` when the case can run there.
    static CaseStart startCase(Engine engine, std::unique_ptr<TestDatabase> &db, QString *reason);

    // Creates the instance, connects and loads. False with the reason in `error`. On MariaDB a
    // `relayPort` other than 0 connects the instance through that port of 127.0.0.1 (a
    // TcpRelay to the server) instead of straight to the server.
    bool open(QString *error, quint16 relayPort = 0);
    // The server the MariaDB cases use, as the environment names it.
    static QString mariaDbHost();
    static quint16 mariaDbPort();

    Engine engine() const { return m_engine; }
    CSystemInfo *info() const { return CSystemInfo::GetInstence(); }
    // The test's own connection (opened on first use).
    QSqlDatabase sql();
    // The SQLite file (empty on MariaDB).
    QString sqliteFile() const;
    QString dataRoot() const;
    // The database's name (the file name without ".db" on SQLite).
    QString name() const { return m_name; }
    // Makes every `operation` (INSERT, UPDATE or DELETE) on `table` fail from now on, through a
    // trigger; allowWrites drops it again.
    bool failWrites(const QString &table, const QString &operation);
    // The same for the rows that meet `condition` only, an SQL condition on OLD or NEW (such as
    // "OLD.archive_time = '07:00:00'"): a write that touches such a row fails whole.
    bool failWrites(const QString &table, const QString &operation, const QString &condition);
    bool allowWrites(const QString &table, const QString &operation);
    // Closes the instance so that its files are complete on disk.
    void closeInstance();

private:
    Engine m_engine;
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    QString m_name;
    QString m_sqlConnection;
};
