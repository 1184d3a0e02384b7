#pragma once
// One named QtSql connection to the server database and the few statement shapes the data-access
// layer runs on it: insert, update by key, delete by one key column, select in insertion order.
// The same statements run on SQLite and MySQL/MariaDB; only the column types of the schema differ.
// Every value is bound; errors are logged with the driver's text, never with bound values.
//
// A MySQL/MariaDB connection can be lost between calls (the server restarted, the connection was
// killed). The data layer marks each of its calls with beginCall: a connection found lost is
// opened again at most once per call, before the call's first statement or when that call finds
// it lost; a select, or the start of a write transaction, found lost is then run once more.
// Nothing that may have reached the database is repeated.

#include "recordtable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

class SqlStore
{
public:
    struct StoredRow
    {
        qint64 seq = 0;
        QByteArray record;
        QVariantList extra; // the `extra` columns asked for, in order
    };

    // Begins a write transaction; rolls back on destruction unless committed. SQLite takes the
    // write lock at once (BEGIN IMMEDIATE) so that a second process waits out the busy time-out
    // instead of failing half-way.
    class Transaction
    {
    public:
        explicit Transaction(SqlStore &store);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

        bool isActive() const { return m_active; }
        bool commit();

    private:
        SqlStore &m_store;
        bool m_active = false;
    };

    explicit SqlStore(QString connectionName);
    ~SqlStore();
    SqlStore(const SqlStore &) = delete;
    SqlStore &operator=(const SqlStore &) = delete;

    // Opens "<path>" (created readable by its owner only) with a busy time-out.
    bool openSqlite(const QString &path);
    // Opens the database `name` on a MySQL/MariaDB server, creating it when the server does not
    // have it yet. `name` must already be a safe identifier (it is quoted into CREATE DATABASE).
    bool openMySql(const QString &host, int port, const QString &user, const QString &password,
        const QString &name);
    void close();
    bool isOpen() const;

    // Starts one call of the data layer (see above). False when the connection was lost and
    // could not be opened again: the call fails without running anything.
    bool beginCall();
    RecordTable::Dialect dialect() const { return m_dialect; }

    // One statement without values (schema work).
    bool execute(const QString &sql);
    // Whether the statement runs (schema checks).
    bool probe(const QString &sql);
    // The first column of the first row of a statement without values; invalid when none.
    QVariant scalar(const QString &sql, bool *ok);

    // Runs `sql` once per entry of `bindings`. With `expectOneRow` every run must change exactly
    // one row (an update whose key does not exist fails).
    bool run(
        const QString &sql, const std::vector<QVariantList> &bindings, bool expectOneRow = false);

    // Rows of `sql` (a RecordTable::selectSql with `extraCount` extra columns) for each entry of
    // `bindings`, merged in insertion order without repeats.
    bool select(const QString &sql, const std::vector<QVariantList> &bindings, int extraCount,
        std::vector<StoredRow> *rows);

private:
    QSqlDatabase database() const;
    bool prepare(QSqlQuery &query, const QString &sql);
    bool selectOnce(const QString &sql, const std::vector<QVariantList> &bindings, int extraCount,
        std::vector<StoredRow> *rows);
    // Logs a failed statement and notes whether it failed because the connection is gone.
    void statementFailed(const char *what, const QSqlError &error);
    // Opens a lost connection again when this call has not tried yet; true when it is open.
    bool reopenLost();
    void logError(const char *what, const QString &driverText) const;

    QString m_connectionName;
    RecordTable::Dialect m_dialect = RecordTable::Dialect::Sqlite;
    bool m_lost = false; // the server closed the connection; the next call opens it again
    bool m_reopenTried = true; // this call already tried to open it again (none outside calls)
};
