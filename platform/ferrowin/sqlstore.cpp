/*
 * Keeps one named QtSql connection open and runs SQL text on it for SQLite or MySQL. openSqlite
 * and openMySql register the connection and close removes it; in between, methods fetch a
 * short-lived handle by name. Failures in execute, scalar, run and select pass through
 * statementFailed, which raises m_lost when a MySQL connection has gone. beginCall, select and the
 * Transaction constructor react to that flag through reopenLost, which m_reopenTried limits to one
 * attempt per call. A call that skips beginCall therefore has no attempt of its own.
 */
#include "sqlstore.h"

#include "ferrowinlog.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Long enough to wait out the old console process during a restart, short enough to report.
constexpr int SqliteBusyTimeoutMs = 5000;
// CLIENT_FOUND_ROWS makes the server count rows matched, not rows changed. An update that writes
// the values already stored then reports 1 row instead of 0, and the expectOneRow check in run
// accepts it.
const char *const MySqlOptions = "MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=30;"
                                 "MYSQL_OPT_WRITE_TIMEOUT=30;CLIENT_FOUND_ROWS";
// MySQL's "unknown database" error.
const char *const MySqlUnknownDatabase = "1049";

// Errors that mean the connection itself is gone: the client's "server has gone away" and "lost
// connection" (2006, 2013, 2055), the server's "shutdown in progress" (1053), MariaDB's
// "connection was killed" (1927) and MySQL's "disconnected for inactivity" (4031).
bool isConnectionLoss(const QSqlError &error)
{
    static const QStringList codes { QStringLiteral("2006"), QStringLiteral("2013"),
        QStringLiteral("2055"), QStringLiteral("1053"), QStringLiteral("1927"),
        QStringLiteral("4031") };
    return codes.contains(error.nativeErrorCode());
}

// Creates the database file readable and writable by its owner only, and narrows an existing
// one to that; SQLite gives its journal files the database file's mode.
bool prepareOwnerOnlyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // The mode given here applies just to a file this call creates; an existing one keeps its own
    // until fchmod below. O_RDWR makes a file the process cannot write fail here, before SQLite
    // sees it.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        qCWarning(lcFerrowin, "Cannot open the database file %s: %s", native.constData(),
            std::strerror(errno));
        return false;
    }
    const bool narrowed = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!narrowed) {
        qCWarning(lcFerrowin, "Cannot make the database file %s private: %s", native.constData(),
            std::strerror(errno));
    }
    return narrowed;
}

} // namespace

// A failed start shows only in isActive, so check it before writing: statements would otherwise
// run outside a transaction. The second attempt needs m_lost to be set, so an ordinary failure,
// such as a busy SQLite file, is not repeated.
SqlStore::Transaction::Transaction(SqlStore &store)
    : m_store(store)
{
    const QString begin = m_store.dialect() == RecordTable::Dialect::Sqlite
        ? QStringLiteral("BEGIN IMMEDIATE")
        : QStringLiteral("START TRANSACTION");
    // A transaction that could not start wrote nothing: on a connection found lost it is safe to
    // start it once more.
    m_active = m_store.execute(begin) || (m_store.reopenLost() && m_store.execute(begin));
}

SqlStore::Transaction::~Transaction()
{
    if (m_active)
        m_store.execute(QStringLiteral("ROLLBACK"));
}

bool SqlStore::Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_store.execute(QStringLiteral("COMMIT")))
        return false; // still active: the destructor rolls back
    // Cleared only after success, so that the destructor sends no ROLLBACK and a second commit
    // returns false.
    m_active = false;
    return true;
}

SqlStore::SqlStore(QString connectionName)
    : m_connectionName(std::move(connectionName))
{
}

SqlStore::~SqlStore()
{
    close();
}

QSqlDatabase SqlStore::database() const
{
    // The false keeps QtSql from opening a closed connection by itself; that is left to the open
    // methods and reopenLost.
    return QSqlDatabase::database(m_connectionName, false);
}

bool SqlStore::openSqlite(const QString &path)
{
    close();
    m_dialect = RecordTable::Dialect::Sqlite;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        qCWarning(lcFerrowin, "The SQLite driver (QSQLITE) is not installed");
        return false;
    }
    // Comes before the driver touches the path, since SQLite would otherwise create the file with
    // the process's default permissions.
    if (!prepareOwnerOnlyFile(path))
        return false;
    // The block below ends the handle's life before close can call removeDatabase; QtSql expects
    // no handle to refer to a connection when it is removed.
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBusyTimeoutMs));
        opened = db.open();
        if (!opened)
            logError("Cannot open the SQLite database:", db.lastError().text());
    }
    // Unregisters the name again, so a failed open leaves no half-configured connection behind.
    if (!opened)
        close();
    return opened;
}

bool SqlStore::openMySql(const QString &host, int port, const QString &user,
    const QString &password, const QString &name)
{
    close();
    m_dialect = RecordTable::Dialect::MySql;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        qCWarning(lcFerrowin, "The MySQL driver (QMYSQL) is not installed");
        return false;
    }
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        db.setConnectOptions(QString::fromLatin1(MySqlOptions));
        db.setDatabaseName(name);
        opened = db.open();
        if (!opened && db.lastError().nativeErrorCode() == QLatin1String(MySqlUnknownDatabase)) {
            // A new server: make the database, then connect to it. The name passed the caller's
            // identifier check, so quoting it is safe; identifiers cannot be bound.
            db.setDatabaseName(QString());
            // With no database selected the login can succeed and CREATE DATABASE can run. Its
            // outcome is only logged: the open with the name, further down, decides the result.
            if (db.open()) {
                QSqlQuery create(db);
                if (!create.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` "
                                                "CHARACTER SET utf8mb4")
                                     .arg(name)))
                    logError("Cannot create the database:", create.lastError().text());
                create.finish();
                db.close();
            }
            db.setDatabaseName(name);
            opened = db.open();
        }
        if (!opened)
            logError("Cannot open the MySQL database:", db.lastError().text());
    }
    if (!opened)
        close();
    return opened;
}

void SqlStore::close()
{
    m_lost = false;
    // Marks the attempt as used, so reopenLost refuses until beginCall grants a new one.
    m_reopenTried = true;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool SqlStore::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

// Grants the call its one attempt. If an earlier call left m_lost set, the attempt is spent here
// and another loss in the same call is not reopened. On false m_lost stays set, so the next call
// tries again.
bool SqlStore::beginCall()
{
    m_reopenTried = false;
    return !m_lost || reopenLost();
}

bool SqlStore::reopenLost()
{
    if (!m_lost || m_reopenTried || !QSqlDatabase::contains(m_connectionName))
        return false;
    // Set before the attempt, so a failed open counts too and one call cannot wait through the
    // connect time-out twice.
    m_reopenTried = true;
    QSqlDatabase db = database();
    db.close();
    // The connection keeps its settings, so this waits at most the connect time-out.
    if (!db.open()) {
        logError("The connection to the database was lost and cannot be opened again:",
            db.lastError().text());
        return false;
    }
    m_lost = false;
    qCInfo(lcFerrowin, "The connection to the database was lost and is open again");
    return true;
}

// SQLite errors leave m_lost alone, because the codes in isConnectionLoss are MySQL and MariaDB
// numbers.
void SqlStore::statementFailed(const char *what, const QSqlError &error)
{
    logError(what, error.text());
    if (m_dialect == RecordTable::Dialect::MySql && isConnectionLoss(error))
        m_lost = true;
}

bool SqlStore::prepare(QSqlQuery &query, const QString &sql)
{
    if (query.prepare(sql))
        return true;
    statementFailed("Cannot prepare a statement:", query.lastError());
    return false;
}

bool SqlStore::execute(const QString &sql)
{
    QSqlQuery query(database());
    if (query.exec(sql))
        return true;
    statementFailed("Statement failed:", query.lastError());
    return false;
}

// A failure is an ordinary answer here, so it is neither logged nor checked for a lost connection.
bool SqlStore::probe(const QString &sql)
{
    QSqlQuery query(database());
    return query.exec(sql);
}

// *ok tells a failed statement from one that found no row, since both return an invalid QVariant.
QVariant SqlStore::scalar(const QString &sql, bool *ok)
{
    QSqlQuery query(database());
    *ok = query.exec(sql);
    if (!*ok) {
        statementFailed("Statement failed:", query.lastError());
        return QVariant();
    }
    return query.next() ? query.value(0) : QVariant();
}

// Prepares once, executes per entry and stops at the first failure. Entries already executed stay
// written unless the caller's Transaction rolls them back.
bool SqlStore::run(const QString &sql, const std::vector<QVariantList> &bindings, bool expectOneRow)
{
    if (bindings.empty())
        return true;
    QSqlQuery query(database());
    if (!prepare(query, sql))
        return false;
    for (const QVariantList &values : bindings) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values.at(i));
        if (!query.exec()) {
            statementFailed("Write failed:", query.lastError());
            return false;
        }
        // An update that matches no row is no SQL error, so the row count is the only sign of a
        // missing key.
        if (expectOneRow && query.numRowsAffected() != 1) {
            qCWarning(lcFerrowin, "Write failed: no stored record has the key given");
            return false;
        }
    }
    return true;
}

bool SqlStore::select(const QString &sql, const std::vector<QVariantList> &bindings, int extraCount,
    std::vector<StoredRow> *rows)
{
    // A select changes nothing: on a connection found lost it runs once more.
    return selectOnce(sql, bindings, extraCount, rows)
        || (reopenLost() && selectOnce(sql, bindings, extraCount, rows));
}

bool SqlStore::selectOnce(const QString &sql, const std::vector<QVariantList> &bindings,
    int extraCount, std::vector<StoredRow> *rows)
{
    rows->clear();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!prepare(query, sql))
        return false;
    std::set<qint64> seen;
    for (const QVariantList &values : bindings) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values.at(i));
        if (!query.exec()) {
            statementFailed("Read failed:", query.lastError());
            rows->clear();
            return false;
        }
        while (query.next()) {
            StoredRow row;
            row.seq = query.value(0).toLongLong();
            // One row can match several entries; it is kept the first time its seq turns up.
            if (!seen.insert(row.seq).second)
                continue;
            row.record = query.value(1).toByteArray();
            for (int i = 0; i < extraCount; ++i)
                row.extra << query.value(2 + i);
            rows->push_back(std::move(row));
        }
    }
    // A single entry keeps the order the SQL gave. Several are read one after the other: if the
    // first yields seq 2 and 7 and the second 3 and 7, rows holds 2, 7, 3 and is sorted to 2, 3,
    // 7.
    if (bindings.size() > 1) {
        std::sort(rows->begin(), rows->end(),
            [](const StoredRow &a, const StoredRow &b) { return a.seq < b.seq; });
    }
    return true;
}

void SqlStore::logError(const char *what, const QString &driverText) const
{
    qCWarning(lcFerrowin, "%s %s", what, qUtf8Printable(driverText));
}
