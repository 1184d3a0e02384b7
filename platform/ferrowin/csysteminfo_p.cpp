/*
 * Turns the request codes and fixed-layout records of the public calls into SQL on the tables that
 * FerrowinTables describes, and turns stored rows back into lists. A read passes startRead,
 * selects through readRows and ends in a list from m_lists or in failRead. A write passes
 * startWrite, builds all its steps in memory and hands them to commit, which runs them in one
 * transaction. Both depend on m_ready, which is set only at the end of loadSystemInfo and cleared
 * when a connect or a load begins, so the order is setEngine, connectDatabase, loadSystemInfo,
 * then the rest.
 */
#include "csysteminfo_p.h"

#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "ferrowinlog.h"
#include "ferrowintables.h"
#include "orvanepaths.h"
#include "passwordhash.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>

namespace Tables = FerrowinTables;

namespace {

using WriteStep = CSystemInfoPrivate::WriteStep;

// Bytes in a key field. Generated keys use 37 of them, 36 characters and a NUL. Each offset given
// to keyAt must leave this many bytes inside the record.
constexpr int KeyWidth = 48;
const char *const DefaultDatabaseName = "velmora";

// The server record of a new database: the recording server's usual port, reachable from the
// local network only, and a client limit that a small installation does not reach.
const char *const SeedServerName = "Orvane Server";
// The seed record gets this number both as its local and as its internet port; internet access
// itself is off there.
constexpr int SeedServerPort = 8685;
constexpr int SeedServerMaxClients = 32;

// What keyedSteps builds: Add becomes an INSERT, Modify an UPDATE that must find its row, Delete a
// DELETE that may find none.
enum class Operation { Add, Modify, Delete };

template<class Record>
const char *bytesOf(const Record &record)
{
    return reinterpret_cast<const char *>(&record);
}

// Copies the whole struct, padding and reserved bytes included, so it suits only records that hold
// no pointers. The view-group chain has pointers in it and is cut to stored sizes in setViewGroup
// instead.
template<class Record>
QByteArray recordBytes(const Record &record)
{
    return QByteArray(bytesOf(record), static_cast<qsizetype>(sizeof(Record)));
}

template<class Record>
QByteArray keyAt(const Record &record, std::size_t offset)
{
    return RecordTable::keyBytes(bytesOf(record) + offset, KeyWidth);
}

// Record arrays come from callers: a negative count, or records missing behind a positive one,
// is refused before anything is written.
bool validBatch(const void *records, int count, const char *call)
{
    // A count of 0 passes even with a null pointer: it is an empty batch, and the loops over it do
    // not run.
    if (count >= 0 && (count == 0 || records))
        return true;
    qCWarning(lcFerrowin, "CSystemInfo::%s refused: %d records at %p", call, count, records);
    return false;
}

// One binding per record whose key at `offset` is set; records without one select nothing.
template<class Record>
std::vector<QVariantList> keyBindings(const Record *records, int count, std::size_t offset)
{
    std::vector<QVariantList> bindings;
    // A null array gives no bindings, whatever the count says. Of three records with keys A, empty
    // and B, two bindings remain, A and B; an empty key is dropped here so that it cannot select
    // or delete rows.
    for (int i = 0; records && i < count; ++i) {
        const QByteArray key = keyAt(records[i], offset);
        if (!key.isEmpty())
            bindings.push_back({ key });
    }
    return bindings;
}

// Rows for an add or a modify. A record without a key could never be read, changed or deleted,
// so it makes the whole write fail.
bool rowsFor(const RecordTable &table, const std::vector<QByteArray> &stored,
    const std::vector<QVariantList> &external, std::vector<QVariantList> *rows, const char *call)
{
    // `external` runs parallel to `stored` and holds the values that are kept beside a record,
    // such as a parent key or a password hash. It may be shorter or empty; the records past its
    // end then get no such values.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        QVariantList row
            = table.rowValues(stored[i], i < external.size() ? external[i] : QVariantList());
        // The first value of a row is its record key. On a refusal `rows` may already hold the
        // earlier records, so the caller has to drop the whole batch and not write what was
        // collected.
        if (row.first().toByteArray().isEmpty()) {
            qCWarning(lcFerrowin, "CSystemInfo::%s refused: record %zu of %s has no key", call, i,
                qPrintable(table.name()));
            return false;
        }
        rows->push_back(std::move(row));
    }
    return true;
}

template<class Record>
std::vector<QByteArray> storedRecords(const Record *records, int count)
{
    std::vector<QByteArray> stored;
    // The count is held at 0 or above before the cast: -1 as a size_t would be an enormous number,
    // and the reserve would throw.
    stored.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        stored.push_back(recordBytes(records[i]));
    return stored;
}

WriteStep insertStep(const RecordTable &table, std::vector<QVariantList> rows)
{
    return { table.insertSql(), std::move(rows), false };
}

// Columns named in `kept` stay as they are in the database. The SQL and the values must leave out
// the same columns, or the placeholders would no longer line up, so both get the same list. The
// step expects one row per binding, which makes a modify of a missing key fail.
WriteStep updateStep(
    const RecordTable &table, const std::vector<QVariantList> &rows, const QStringList &kept = {})
{
    WriteStep step { table.updateSql(kept), {}, true };
    for (const QVariantList &row : rows)
        step.bindings.push_back(table.updateValues(row, kept));
    return step;
}

// No row count is expected, so deleting a key that is not there succeeds.
WriteStep deleteStep(
    const RecordTable &table, const char *column, std::vector<QVariantList> bindings)
{
    return { table.deleteSql(QString::fromLatin1(column)), std::move(bindings), false };
}

// Steps of an add, modify or delete of records keyed at byte 0, the shape of most kinds.
template<class Record>
bool keyedSteps(const RecordTable &table, Operation operation, const Record *records, int count,
    std::vector<WriteStep> *steps, const char *call)
{
    // A delete needs only the keys and skips records without one, while an add or a modify refuses
    // the whole batch for such a record. The delete branch therefore cannot fail, and setDevices
    // relies on that.
    if (operation == Operation::Delete) {
        steps->push_back(deleteStep(table, "record_key", keyBindings(records, count, 0)));
        return true;
    }
    std::vector<QVariantList> rows;
    if (!rowsFor(table, storedRecords(records, count), {}, &rows, call))
        return false;
    steps->push_back(
        operation == Operation::Add ? insertStep(table, std::move(rows)) : updateStep(table, rows));
    return true;
}

bool isPlainDatabaseName(const QString &name)
{
    // The name becomes a file name below the data root and a MySQL identifier: letters, digits,
    // '_' and '-' only, so it can neither leave the data root nor change a statement.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(name).hasMatch();
}

void clearPassword(QByteArray &record)
{
    // Clears the field by its place in the stored bytes, without making a struct of them. The size
    // test keeps the memset inside a record that is shorter than DT_USER_INFO.
    constexpr std::size_t at = offsetof(DT_USER_INFO, password);
    constexpr std::size_t width = sizeof(DT_USER_INFO::password);
    if (static_cast<std::size_t>(record.size()) >= at + width)
        std::memset(record.data() + at, 0, width);
}

std::vector<QByteArray> recordsOf(std::vector<SqlStore::StoredRow> rows)
{
    std::vector<QByteArray> records;
    records.reserve(rows.size());
    for (SqlStore::StoredRow &row : rows)
        records.push_back(std::move(row.record));
    return records;
}

} // namespace

// The application's thread is the owner even if a different thread were to run this; without an
// application it is the current one. The connection name carries the object's address in
// hexadecimal, for instance ferrowin-7f10 for address 0x7f10, so two living instances do not share
// a connection name.
CSystemInfoPrivate::CSystemInfoPrivate()
    : m_ownerThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                 : QThread::currentThread())
    , m_store(QStringLiteral("ferrowin-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
}

CSystemInfoPrivate::~CSystemInfoPrivate()
{
    // Lists still outstanding at this point are a caller's omission; the count goes to the log to
    // help find it.
    if (m_lists.outstanding() > 0) {
        qCWarning(lcFerrowin, "%zu lists were never handed back to their Release call",
            m_lists.outstanding());
    }
}

bool CSystemInfoPrivate::admit(const char *call) const
{
    if (QThread::currentThread() == m_ownerThread)
        return true;
    qCWarning(lcFerrowin, "CSystemInfo::%s refused: called outside the GUI thread", call);
    return false;
}

bool CSystemInfoPrivate::startRead(const char *call)
{
    // Cleared first, so that the flag describes this read and not the one before. A read refused
    // because nothing is loaded counts as failed, in the same way as one that breaks off later.
    m_lastReadFailed = false;
    if (startWrite(call))
        return true;
    m_lastReadFailed = true;
    return false;
}

// The common gate of reads and writes. It leaves m_lastReadFailed alone, so a write between a read
// and LastReadFailed does not change the answer. beginCall comes once per public call, before any
// statement, and is where a lost connection gets its chance to be opened again.
bool CSystemInfoPrivate::startWrite(const char *call)
{
    if (!m_ready) {
        qCWarning(lcFerrowin, "CSystemInfo::%s refused: the database is not loaded", call);
        return false;
    }
    if (!m_store.beginCall()) {
        qCWarning(lcFerrowin, "CSystemInfo::%s failed: no connection to the database", call);
        return false;
    }
    return true;
}

// The return type is nullptr_t so that a read of whatever list type can end with "return
// failRead()" and set the flag in the same step.
std::nullptr_t CSystemInfoPrivate::failRead()
{
    m_lastReadFailed = true;
    return nullptr;
}

void CSystemInfoPrivate::warnUnknownRequest(const char *call, int request) const
{
    qCWarning(lcFerrowin, "CSystemInfo::%s: request %d is not one of this call's", call, request);
}

void CSystemInfoPrivate::warnUnknownList(const char *call) const
{
    qCWarning(
        lcFerrowin, "CSystemInfo::%s: not a list of this kind handed out by this instance", call);
}

// ---- engine, connection, schema ----

void CSystemInfoPrivate::setEngine(const char *engine)
{
    // Null counts as empty, and blanks and case do not matter: " MySQL " selects the same engine
    // as "mysql". The open connection is not touched, but an unknown name also stops the next
    // loadSystemInfo, which looks at m_engine again.
    const QString name = QString::fromUtf8(engine ? engine : "").trimmed().toLower();
    if (name.isEmpty() || name == QLatin1String("sqlite")) {
        m_engine = Engine::Sqlite;
    } else if (name == QLatin1String("mysql")) {
        m_engine = Engine::MySql;
    } else {
        m_engine = Engine::Unknown;
        qCWarning(lcFerrowin, "Unknown database engine \"%s\"", qUtf8Printable(name));
    }
}

int CSystemInfoPrivate::connectDatabase(
    const char *host, int port, const char *user, const char *password, const char *name)
{
    // The old connection goes before anything is checked. A refused name or port therefore leaves
    // the instance without a database, not with the previous one still in use.
    m_ready = false;
    m_store.close();
    if (m_engine == Engine::Unknown) {
        qCWarning(lcFerrowin, "No database engine selected that this library knows");
        return -1;
    }
    QString database = QString::fromUtf8(name ? name : "");
    if (database.isEmpty())
        database = QString::fromLatin1(DefaultDatabaseName);
    if (!isPlainDatabaseName(database)) {
        qCWarning(lcFerrowin, "Refused database name \"%s\": letters, digits, '_' and '-' only",
            qUtf8Printable(database));
        return -1;
    }

    if (m_engine == Engine::Sqlite) {
        const QString path
            = Orvane::dataRoot() + QLatin1Char('/') + database + QStringLiteral(".db");
        qCInfo(lcFerrowin, "Opening the SQLite database %s", qUtf8Printable(path));
        return m_store.openSqlite(path) ? 0 : -1;
    }

    // Checked after the SQLite branch has returned, so a port of 0 is no obstacle there. For
    // MySQL, 1 to 65535 pass.
    if (port <= 0 || port > 65535) {
        qCWarning(lcFerrowin, "Refused MySQL port %d", port);
        return -1;
    }
    const QString hostName = QString::fromUtf8(host ? host : "");
    const QString userName = QString::fromUtf8(user ? user : "");
    qCInfo(lcFerrowin, "Opening the MySQL database %s on %s:%d as %s", qUtf8Printable(database),
        qUtf8Printable(hostName), port, qUtf8Printable(userName));
    return m_store.openMySql(
               hostName, port, userName, QString::fromUtf8(password ? password : ""), database)
        ? 0
        : -1;
}

int CSystemInfoPrivate::loadSystemInfo()
{
    // Stays false on every early return below. A second load that fails thus also ends the use of
    // a database that had been loaded before.
    m_ready = false;
    if (m_engine == Engine::Unknown || !m_store.isOpen()) {
        qCWarning(lcFerrowin, "LoadSystemInfo: no open database");
        return -1;
    }
    if (!createSchema())
        return -1;

    // MAX over an empty table still yields one row, holding NULL. That separates a new database
    // (ok is true, the value is null) from a query that failed (ok is false).
    const QString versionSql = QStringLiteral("SELECT MAX(version) FROM schema_version");
    bool ok = false;
    QVariant version = m_store.scalar(versionSql, &ok);
    if (!ok)
        return -1;
    // When seeding fails the version is read once more: if another process has committed its seed
    // by then, a version is there and the load goes on with that database. After a seeding that
    // worked, `version` stays null and the layout check below is passed over, since this library
    // has just written the number itself.
    if (version.isNull() && !seedNewDatabase()) {
        // Another process may have set up the same new database at the same moment.
        version = m_store.scalar(versionSql, &ok);
        if (!ok || version.isNull())
            return -1;
    }
    // Only a newer layout is refused here. With a known version of 1, a stored 2 would end the
    // load, while a stored 1 goes on.
    if (!version.isNull() && version.toInt() > Tables::SchemaVersion) {
        qCWarning(lcFerrowin, "The database has layout %d; this library knows up to %d",
            version.toInt(), Tables::SchemaVersion);
        return -1;
    }
    m_ready = true;
    return 0;
}

bool CSystemInfoPrivate::tablesLaidOut()
{
    // The condition 1 = 0 returns no rows, so the statement only asks whether the table and its
    // column exist, however many rows there are.
    if (!m_store.probe(QStringLiteral("SELECT version FROM schema_version WHERE 1 = 0")))
        return false;
    QStringList indexes;
    for (const RecordTable *table : Tables::all()) {
        if (!m_store.probe(table->probeSql()))
            return false;
        indexes << table->indexNames();
    }
    // A server database makes its indexes with its tables; SQLite's are statements of their own,
    // and one that is missing is made again.
    if (m_store.dialect() != RecordTable::Dialect::Sqlite || indexes.isEmpty())
        return true;
    bool ok = false;
    // The names are joined into one quoted list: a and b become IN ('a', 'b'). The schema counts
    // as complete only if the number found equals the number expected; with four of five present,
    // createSchema runs its statements.
    const QVariant present = m_store.scalar(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('%1')")
            .arg(indexes.join(QStringLiteral("', '"))),
        &ok);
    return ok && present.toInt() == indexes.size();
}

bool CSystemInfoPrivate::createSchema()
{
    // A database that holds every table as this library keeps it needs none of the statements
    // below (each would find its table there): every start but the first pays the checks alone.
    if (tablesLaidOut())
        return true;
    const RecordTable::Dialect dialect = m_store.dialect();
    for (const RecordTable *table : Tables::all()) {
        for (const QString &statement : table->createStatements(dialect)) {
            if (!m_store.execute(statement))
                return false;
        }
    }
    if (!m_store.execute(Tables::schemaVersionCreateSql()))
        return false;
    // Creating a table does nothing for one that already exists under the same name with other
    // columns. This second round of probes finds such a table now, before a later read or write
    // would fail on it.
    for (const RecordTable *table : Tables::all()) {
        if (!m_store.probe(table->probeSql())) {
            qCWarning(lcFerrowin, "The table %s is not laid out as this library keeps it",
                qPrintable(table->name()));
            return false;
        }
    }
    return true;
}

// Runs inside loadSystemInfo before m_ready is set, so it goes straight to keyedSteps and commit;
// the public write calls would be refused by startWrite. GetGuid is static and needs no instance.
bool CSystemInfoPrivate::seedNewDatabase()
{
    // Both records start zeroed, so fields that are not set below are stored as zeros and not as
    // stray memory.
    DT_SCHEDULES_INFO always {};
    CSystemInfo::GetGuid(always.key, sizeof always.key);
    DtText::set(always.name, QStringLiteral(DT_SCHEDULE_ALWAYS));

    DT_SERVER_INFO server {};
    CSystemInfo::GetGuid(server.key, sizeof server.key);
    DtText::set(server.name, QString::fromLatin1(SeedServerName));
    server.localPort = SeedServerPort;
    server.internetAccess = 0;
    server.internetPort = SeedServerPort;
    server.maxClients = SeedServerMaxClients;

    std::vector<WriteStep> steps;
    if (!keyedSteps(Tables::schedules(), Operation::Add, &always, 1, &steps, "LoadSystemInfo")
        || !keyedSteps(Tables::servers(), Operation::Add, &server, 1, &steps, "LoadSystemInfo"))
        return false;
    // Written last in the same transaction: a database with a version row has its seed records.
    steps.push_back({ QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"),
        { { Tables::SchemaVersion } }, false });
    return commit(steps) == 0;
}

// All steps or none: the first step that fails returns with the transaction uncommitted, which
// takes back the steps that ran before it. The order of the steps is kept, and setDevices and
// deleteViewGroups count on it.
int CSystemInfoPrivate::commit(const std::vector<WriteStep> &steps)
{
    SqlStore::Transaction transaction(m_store);
    if (!transaction.isActive())
        return -1;
    for (const WriteStep &step : steps) {
        if (!m_store.run(step.sql, step.bindings, step.expectOneRow))
            return -1;
    }
    return transaction.commit() ? 0 : -1;
}

// ---- reads ----

bool CSystemInfoPrivate::readRows(const RecordTable &table, const QStringList &where,
    const std::vector<QVariantList> &bindings, std::vector<SqlStore::StoredRow> *rows,
    const QStringList &extra)
{
    // Without bindings there is nothing to select, and the read succeeds with no rows. A read of
    // the whole table therefore has to pass one empty binding, as readAll does; passing none would
    // match nothing.
    rows->clear();
    if (bindings.empty())
        return true;
    if (!m_store.select(
            table.selectSql(where, extra), bindings, static_cast<int>(extra.size()), rows))
        return false;
    for (const SqlStore::StoredRow &row : *rows) {
        // A record of another size is only reported; it stays in the result and the read still
        // counts as done. Code that copies such a record has to go by its actual size, as
        // verifyUser does.
        if (row.record.size() != table.storedSize()) {
            qCWarning(lcFerrowin, "A record in %s has %lld bytes instead of %d",
                qPrintable(table.name()), static_cast<long long>(row.record.size()),
                table.storedSize());
        }
    }
    return true;
}

bool CSystemInfoPrivate::readRecords(const RecordTable &table, const QStringList &where,
    const std::vector<QVariantList> &bindings, std::vector<QByteArray> *records)
{
    // `records` is filled even when the read failed, with whatever rows had arrived. The returned
    // flag has to be looked at before the records are used.
    std::vector<SqlStore::StoredRow> rows;
    const bool read = readRows(table, where, bindings, &rows);
    *records = recordsOf(std::move(rows));
    return read;
}

// Keeps apart the two meanings of a null result: a failed read sets m_lastReadFailed, while a read
// that matched nothing leaves it false.
template<class List, class Record>
List *CSystemInfoPrivate::handOut(bool read, const std::vector<QByteArray> &records)
{
    if (!read)
        return failRead();
    return m_lists.hand<List, Record>(records);
}

template<class List, class Record>
List *CSystemInfoPrivate::readAll(const RecordTable &table)
{
    std::vector<QByteArray> records;
    const bool read = readRecords(table, {}, { QVariantList() }, &records);
    return handOut<List, Record>(read, records);
}

// Selects by one key column for each filter record. `keyOffset` is where the key lies in the
// filter struct, and `column` is the table column it is compared with. If no filter record has a
// key, the read succeeds and matches nothing.
template<class List, class Record>
List *CSystemInfoPrivate::readByKey(const RecordTable &table, const char *column,
    const Record *filter, int count, std::size_t keyOffset)
{
    std::vector<QByteArray> records;
    const bool read = readRecords(
        table, { QString::fromLatin1(column) }, keyBindings(filter, count, keyOffset), &records);
    return handOut<List, Record>(read, records);
}

DT_DEVICE_PARAM_LIST *CSystemInfoPrivate::getDevices(
    int request, const DT_DEVICE_PARAM *filter, int count)
{
    using List = DT_DEVICE_PARAM_LIST;
    using Record = DT_DEVICE_PARAM;
    if (!startRead("GetDeviceParam"))
        return nullptr;
    switch (request) {
    case DT_REQ_DEVICE_GET_ALL: {
        // The owner selects that server's devices; a zeroed or missing filter means all devices.
        const QByteArray owner
            = filter ? keyAt(*filter, offsetof(Record, ownerGuid)) : QByteArray();
        // Here an empty owner widens the read to every device, unlike the keyed reads, where an
        // empty key selects nothing. One filter record is looked at, whatever the count.
        if (owner.isEmpty())
            return readAll<List, Record>(Tables::devices());
        std::vector<QByteArray> records;
        const bool read = readRecords(
            Tables::devices(), { QStringLiteral("owner_key") }, { { owner } }, &records);
        return handOut<List, Record>(read, records);
    }
    case DT_REQ_DEVICE_GET:
        return readByKey<List, Record>(
            Tables::devices(), "record_key", filter, count, offsetof(Record, guid));
    default:
        warnUnknownRequest("GetDeviceParam", request);
        return failRead();
    }
}

DT_CHANNEL_PARAM_LIST *CSystemInfoPrivate::getChannels(
    int request, const DT_CHANNEL_PARAM *filter, int count)
{
    using List = DT_CHANNEL_PARAM_LIST;
    using Record = DT_CHANNEL_PARAM;
    if (!startRead("GetChannelParam"))
        return nullptr;
    switch (request) {
    case DT_REQ_DEVICE_GET_ALL:
        return readAll<List, Record>(Tables::channels());
    case DT_REQ_DEVICE_GET:
        // One filter record per device; `count` is the number of filter records.
        return readByKey<List, Record>(
            Tables::channels(), "device_key", filter, count, offsetof(Record, deviceKey));
    default:
        warnUnknownRequest("GetChannelParam", request);
        return failRead();
    }
}

DT_STORAGE_INFO_LIST *CSystemInfoPrivate::getStorage(
    int request, const DT_STORAGE_INFO *filter, int count)
{
    using List = DT_STORAGE_INFO_LIST;
    using Record = DT_STORAGE_INFO;
    if (!startRead("GetStorageInfo"))
        return nullptr;
    switch (request) {
    case DT_REQ_STORAGE_GET_ALL:
        return readAll<List, Record>(Tables::storage());
    case DT_REQ_STORAGE_GET:
        // The channel key doubles as the record key of a storage record, so a channel has at most
        // one such record under its key.
        return readByKey<List, Record>(
            Tables::storage(), "record_key", filter, count, offsetof(Record, channelGuid));
    default:
        warnUnknownRequest("GetStorageInfo", request);
        return failRead();
    }
}

DT_SCHEDULES_INFO_LIST *CSystemInfoPrivate::getSchedules(int request)
{
    if (!startRead("GetSchedulesInfo"))
        return nullptr;
    if (request != DT_REQ_SCHEDULE_GET_ALL) {
        warnUnknownRequest("GetSchedulesInfo", request);
        return failRead();
    }
    return readAll<DT_SCHEDULES_INFO_LIST, DT_SCHEDULES_INFO>(Tables::schedules());
}

DT_USER_INFO_LIST *CSystemInfoPrivate::getUsers(int request, const DT_USER_INFO *filter, int count)
{
    if (!startRead("GetUserInfo"))
        return nullptr;
    std::vector<QByteArray> records;
    bool read = false;
    switch (request) {
    case DT_REQ_USER_GET_ALL:
        read = readRecords(Tables::users(), {}, { QVariantList() }, &records);
        break;
    case DT_REQ_USER_GET:
        read = readRecords(Tables::users(), { QStringLiteral("record_key") },
            keyBindings(filter, count, offsetof(DT_USER_INFO, guid)), &records);
        break;
    default:
        warnUnknownRequest("GetUserInfo", request);
        return failRead();
    }
    // Cleared on the way out as well, although setUsers stores the records without a password. The
    // hash column is not asked for in this read, so it cannot reach the caller.
    for (QByteArray &record : records)
        clearPassword(record);
    return handOut<DT_USER_INFO_LIST, DT_USER_INFO>(read, records);
}

DT_USER_CHANNEL_RIGHTS_LIST *CSystemInfoPrivate::getRights(
    int request, const DT_USER_CHANNEL_RIGHTS *filter, int count)
{
    using List = DT_USER_CHANNEL_RIGHTS_LIST;
    using Record = DT_USER_CHANNEL_RIGHTS;
    if (!startRead("GetChannelRightsParam"))
        return nullptr;
    if (request == DT_REQ_RIGHTS_GET_ALL)
        return readAll<List, Record>(Tables::channelRights());
    if (request != DT_REQ_RIGHTS_GET) {
        warnUnknownRequest("GetChannelRightsParam", request);
        return failRead();
    }

    // Each filter record selects by the keys it sets (both: both must match; neither: nothing).
    std::vector<QVariantList> byChannel, byUser, byBoth;
    // The filter records are sorted into three groups because each needs its own WHERE clause. For
    // example {A, none}, {none, U} and {B, V} give one binding in byChannel, one in byUser and one
    // in byBoth.
    for (int i = 0; filter && i < count; ++i) {
        const QByteArray channel = keyAt(filter[i], offsetof(Record, channelGuid));
        const QByteArray user = keyAt(filter[i], offsetof(Record, userGuid));
        if (!channel.isEmpty() && !user.isEmpty())
            byBoth.push_back({ channel, user });
        else if (!channel.isEmpty())
            byChannel.push_back({ channel });
        else if (!user.isEmpty())
            byUser.push_back({ user });
    }
    // One failed select fails the whole read: part of the rights is no answer.
    const RecordTable &table = Tables::channelRights();
    std::vector<SqlStore::StoredRow> rows, userRows, bothRows;
    if (!readRows(table, { QStringLiteral("channel_key") }, byChannel, &rows)
        || !readRows(table, { QStringLiteral("user_key") }, byUser, &userRows)
        || !readRows(table, { QStringLiteral("channel_key"), QStringLiteral("user_key") }, byBoth,
            &bothRows))
        return failRead();
    for (const auto *more : { &userRows, &bothRows }) {
        for (const SqlStore::StoredRow &row : *more) {
            // The same row can match more than one group: with the filters channel A and user U,
            // the rights record of U for A is found twice. seq identifies the row, so it is taken
            // once.
            const bool known = std::any_of(
                rows.begin(), rows.end(), [&row](const auto &kept) { return kept.seq == row.seq; });
            if (!known)
                rows.push_back(row);
        }
    }
    // The merged rows stand group by group. Sorting by seq restores the order in which they were
    // added: rows 4 and 9 from the channel select and row 6 from the user select come out as 4, 6,
    // 9.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.seq < b.seq; });
    return m_lists.hand<List, Record>(recordsOf(std::move(rows)));
}

DT_SERVER_INFO_LIST *CSystemInfoPrivate::getServers(int request)
{
    if (!startRead("GetServerParam"))
        return nullptr;
    if (request != DT_REQ_SERVER_GET_ALL) {
        warnUnknownRequest("GetServerParam", request);
        return failRead();
    }
    return readAll<DT_SERVER_INFO_LIST, DT_SERVER_INFO>(Tables::servers());
}

DT_ARCHIVE_INFO_LIST *CSystemInfoPrivate::getArchives(int request)
{
    if (!startRead("GetArchiveParam"))
        return nullptr;
    if (request != DT_REQ_ARCHIVE_GET_ALL) {
        warnUnknownRequest("GetArchiveParam", request);
        return failRead();
    }
    return readAll<DT_ARCHIVE_INFO_LIST, DT_ARCHIVE_INFO>(Tables::archives());
}

DT_VIEW_GROUP_LIST *CSystemInfoPrivate::getViewGroups(const DT_VIEW_GROUP *filter)
{
    if (!startRead("GetViewGroupData"))
        return nullptr;
    const QByteArray owner
        = filter ? keyAt(*filter, offsetof(DT_VIEW_GROUP, ownerGuid)) : QByteArray();
    // Returns null without failRead, so LastReadFailed stays false: an empty owner is a read that
    // matched nothing, not an error.
    if (owner.isEmpty())
        return nullptr; // no owner selects nothing, as for the delete
    std::vector<QByteArray> groups;
    if (!readRecords(Tables::viewGroups(), { QStringLiteral("owner_key") }, { { owner } }, &groups))
        return failRead();
    // The chain ties a view to its group by the group_key column, not by the copy of the key
    // inside the view record, so each group's views are selected by that column.
    std::vector<std::vector<QByteArray>> views(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The key is read from the start of the stored group record. The smaller of 48 and the
        // record's size is used, so a shorter record is not read past its end.
        const QByteArray groupKey = RecordTable::keyBytes(
            groups[g].constData(), std::min<int>(KeyWidth, static_cast<int>(groups[g].size())));
        // views[g] belongs to groups[g], and handViewGroups gets the two as parallel lists. If one
        // group's views cannot be read the whole call fails, because a group shown without its
        // views would look like an empty one.
        if (!readRecords(
                Tables::views(), { QStringLiteral("group_key") }, { { groupKey } }, &views[g]))
            return failRead();
    }
    return m_lists.handViewGroups(groups, views);
}

// ---- writes ----

template<class Record>
int CSystemInfoPrivate::writeKeyed(const char *call, const RecordTable &table,
    const KeyedRequests &requests, int request, const Record *records, int count)
{
    if (!startWrite(call) || !validBatch(records, count, call))
        return -1;
    Operation operation;
    // A 0 in `requests` marks an operation that this kind of record does not have. The test for
    // non-zero comes first so that a caller's request of 0 does not match such a gap: setServers
    // passes { 0, modify, 0 }, and request 0 there is unknown.
    if (requests.add && request == requests.add) {
        operation = Operation::Add;
    } else if (requests.modify && request == requests.modify) {
        operation = Operation::Modify;
    } else if (requests.remove && request == requests.remove) {
        operation = Operation::Delete;
    } else {
        warnUnknownRequest(call, request);
        return -1;
    }
    std::vector<WriteStep> steps;
    if (!keyedSteps(table, operation, records, count, &steps, call))
        return -1;
    return commit(steps);
}

int CSystemInfoPrivate::setDevices(int request, const DT_DEVICE_PARAM *devices, int deviceCount,
    const DT_CHANNEL_PARAM *channels, int channelCount)
{
    const char *call = "SetDeviceParam";
    // Both arrays are checked before a step is built, so a bad channel array also stops the device
    // part of the call.
    if (!startWrite(call) || !validBatch(devices, deviceCount, call)
        || !validBatch(channels, channelCount, call))
        return -1;
    std::vector<WriteStep> steps;
    switch (request) {
    case DT_REQ_DEVICE_ADD:
    case DT_REQ_DEVICE_MODIFY: {
        const Operation operation
            = request == DT_REQ_DEVICE_ADD ? Operation::Add : Operation::Modify;
        // Devices and channels go into the same list of steps and so into one transaction. A
        // channel that cannot be written takes back the devices of the call too.
        if (!keyedSteps(Tables::devices(), operation, devices, deviceCount, &steps, call)
            || !keyedSteps(Tables::channels(), operation, channels, channelCount, &steps, call))
            return -1;
        break;
    }
    case DT_REQ_DEVICE_DELETE: {
        // A device goes with every channel it has, whether or not the caller lists them.
        std::vector<QVariantList> deviceKeys
            = keyBindings(devices, deviceCount, offsetof(DT_DEVICE_PARAM, guid));
        // The keys are used twice: copied for the channels here and moved into the device step
        // after it. Exchanging the two lines without moving the std::move as well would leave the
        // channel step with no keys.
        steps.push_back(deleteStep(Tables::channels(), "device_key", deviceKeys));
        steps.push_back(deleteStep(Tables::devices(), "record_key", std::move(deviceKeys)));
        // The result is not looked at because keyedSteps cannot fail for a delete. Channels that
        // already went with their device are simply not found again.
        keyedSteps(Tables::channels(), Operation::Delete, channels, channelCount, &steps, call);
        break;
    }
    default:
        warnUnknownRequest(call, request);
        return -1;
    }
    return commit(steps);
}

int CSystemInfoPrivate::setStorage(int request, const DT_STORAGE_INFO *records, int count)
{
    return writeKeyed("SetStorageInfo", Tables::storage(),
        { DT_REQ_STORAGE_ADD, DT_REQ_STORAGE_MODIFY, DT_REQ_STORAGE_DELETE }, request, records,
        count);
}

int CSystemInfoPrivate::setSchedules(int request, const DT_SCHEDULES_INFO *records, int count)
{
    return writeKeyed("SetSchedulesInfo", Tables::schedules(),
        { DT_REQ_SCHEDULE_ADD, DT_REQ_SCHEDULE_MODIFY, DT_REQ_SCHEDULE_DELETE }, request, records,
        count);
}

int CSystemInfoPrivate::setUsers(int request, const DT_USER_INFO *records, int count)
{
    const char *call = "SetUserInfo";
    if (!startWrite(call) || !validBatch(records, count, call))
        return -1;
    const RecordTable &table = Tables::users();
    std::vector<WriteStep> steps;
    if (request == DT_REQ_USER_DELETE) {
        steps.push_back(deleteStep(table, "record_key", keyBindings(records, count, 0)));
        return commit(steps);
    }
    if (request != DT_REQ_USER_ADD && request != DT_REQ_USER_MODIFY) {
        warnUnknownRequest(call, request);
        return -1;
    }

    // The record is kept without its password; the hash goes beside it. Hashing is slow, so it
    // happens before the transaction takes the write lock.
    std::vector<QByteArray> stored;
    std::vector<QVariantList> hashes; // one per record: the hash, or nothing
    for (int i = 0; i < count; ++i) {
        stored.push_back(recordBytes(records[i]));
        clearPassword(stored.back());
        // A working copy of the password, wiped as soon as the hash is made. The caller's own
        // record is const and is not changed.
        QByteArray password = DtText::bytes(records[i].password);
        if (password.isEmpty()) {
            // The empty entry keeps `hashes` in step with `stored`, so that index i means the same
            // user in both. The modify branch below tells the two kinds of record apart by it.
            hashes.emplace_back();
            continue;
        }
        const QByteArray hash = PasswordHash::hash(password);
        PasswordHash::wipe(password);
        if (hash.isEmpty()) {
            qCWarning(lcFerrowin, "CSystemInfo::%s: the password hash could not be made", call);
            return -1;
        }
        hashes.push_back({ QString::fromLatin1(hash) });
    }

    std::vector<QVariantList> rows;
    if (!rowsFor(table, stored, hashes, &rows, call))
        return -1;
    if (request == DT_REQ_USER_ADD) {
        // In the batch's order, which is the order lists and the login check go by. A user added
        // without a password has no hash and cannot log in until one is set.
        steps.push_back(insertStep(table, std::move(rows)));
    } else {
        // A modify with an empty password field keeps the stored hash.
        std::vector<QVariantList> hashedRows, plainRows;
        // Splits the rows by whether a new hash exists. With passwords in records 0 and 2 of
        // three, rows 0 and 2 go to hashedRows and row 1 to plainRows, whose update leaves out the
        // password_hash column. Both updates share one transaction, so the batch still succeeds or
        // fails as a whole.
        for (std::size_t i = 0; i < rows.size(); ++i)
            (hashes[i].isEmpty() ? plainRows : hashedRows).push_back(std::move(rows[i]));
        steps.push_back(updateStep(table, hashedRows));
        steps.push_back(updateStep(table, plainRows, { QStringLiteral("password_hash") }));
    }
    return commit(steps);
}

int CSystemInfoPrivate::setRights(int request, const DT_USER_CHANNEL_RIGHTS *records, int count)
{
    using Record = DT_USER_CHANNEL_RIGHTS;
    const char *call = "SetChannelRightsParam";
    const RecordTable &table = Tables::channelRights();
    // A rights delete has rules of its own and is built below; the shared path handles the rest.
    // The 0 in the remove place is there because a delete does not get that far.
    if (request != DT_REQ_RIGHTS_DELETE) {
        return writeKeyed(
            call, table, { DT_REQ_RIGHTS_ADD, DT_REQ_RIGHTS_MODIFY, 0 }, request, records, count);
    }
    if (!startWrite(call) || !validBatch(records, count, call))
        return -1;
    // By the rights key; a record with only the user key set removes all of that user's rights;
    // anything else removes nothing.
    std::vector<QVariantList> byKey, byUser;
    for (int i = 0; i < count; ++i) {
        const QByteArray key = keyAt(records[i], offsetof(Record, key));
        const QByteArray channel = keyAt(records[i], offsetof(Record, channelGuid));
        const QByteArray user = keyAt(records[i], offsetof(Record, userGuid));
        // The rights key wins if it is set, even when the user key is set too. Without it, a
        // record with both a channel and a user selects nothing, so a forgotten rights key cannot
        // remove all the rights of that user.
        if (!key.isEmpty())
            byKey.push_back({ key });
        else if (channel.isEmpty() && !user.isEmpty())
            byUser.push_back({ user });
    }
    return commit({ deleteStep(table, "record_key", std::move(byKey)),
        deleteStep(table, "user_key", std::move(byUser)) });
}

int CSystemInfoPrivate::setServers(int request, const DT_SERVER_INFO *records, int count)
{
    // Server records exist from the start (the new database's seed) and are only modified.
    return writeKeyed("SetServerParam", Tables::servers(), { 0, DT_REQ_SERVER_MODIFY, 0 }, request,
        records, count);
}

int CSystemInfoPrivate::setArchives(int request, const DT_ARCHIVE_INFO *records, int count)
{
    return writeKeyed("SetArchiveParam", Tables::archives(),
        { DT_REQ_ARCHIVE_ADD, 0, DT_REQ_ARCHIVE_DELETE }, request, records, count);
}

int CSystemInfoPrivate::setViewGroup(const DT_VIEW_GROUP *group)
{
    const char *call = "SetViewGroupData";
    if (!startWrite(call))
        return -1;
    if (!group) {
        qCWarning(lcFerrowin, "CSystemInfo::%s refused: no view group given", call);
        return -1;
    }
    // The counts and pointers come from the caller, so each level is checked before its loop
    // follows the pointer. A bad layout deep in the chain returns before the transaction begins,
    // and nothing of the group is written.
    if (!validBatch(group->views, group->viewCount, call))
        return -1;

    // Each record is stored with the key of the record that holds it in the chain.
    std::vector<QByteArray> groups { QByteArray(bytesOf(*group), Tables::viewGroupStoredSize()) };
    // Flat lists, one pair per level: entry i of a parents list is the holder's key for entry i of
    // the record list. A group with two views, each with one layout of four cells, gives 2 views,
    // 2 layouts and 8 cells, each with as many parent keys.
    std::vector<QByteArray> views, layouts, cells;
    std::vector<QVariantList> viewParents, layoutParents, cellParents;
    const QByteArray groupKey = keyAt(*group, offsetof(DT_VIEW_GROUP, guid));
    for (int v = 0; v < group->viewCount; ++v) {
        const DT_VIEW_DATA &view = group->views[v];
        if (!validBatch(view.layouts, view.layoutCount, call))
            return -1;
        views.emplace_back(bytesOf(view), Tables::viewStoredSize());
        // The parent key comes from the chain as it was passed in, not from a copy of it inside
        // the view record. getViewGroups selects the views by this column.
        viewParents.push_back({ groupKey });
        const QByteArray viewKey = keyAt(view, offsetof(DT_VIEW_DATA, guid));
        for (int l = 0; l < view.layoutCount; ++l) {
            const DT_VIEW_LAYOUT &layout = view.layouts[l];
            if (!validBatch(layout.cells, layout.cellCount, call))
                return -1;
            // The stored layout is made of two pieces of the struct, its leading bytes up to the
            // prefix size and its reserved array, joined without what may lie between them. A
            // reader has to take the record apart in the same way.
            layouts.push_back(QByteArray(bytesOf(layout), Tables::viewLayoutPrefixSize())
                + QByteArray(
                    reinterpret_cast<const char *>(layout.reserved), sizeof layout.reserved));
            layoutParents.push_back({ viewKey });
            const QByteArray layoutKey = keyAt(layout, offsetof(DT_VIEW_LAYOUT, guid));
            for (int c = 0; c < layout.cellCount; ++c) {
                cells.push_back(recordBytes(layout.cells[c]));
                cellParents.push_back({ layoutKey });
            }
        }
    }

    std::vector<WriteStep> steps;
    const std::vector<std::tuple<const RecordTable *, const std::vector<QByteArray> *,
        const std::vector<QVariantList> *>>
        levels {
            { &Tables::viewGroups(), &groups, nullptr },
            { &Tables::views(), &views, &viewParents },
            { &Tables::viewLayouts(), &layouts, &layoutParents },
            { &Tables::viewCells(), &cells, &cellParents },
        };
    // From the group down to the cells, so a holder is written before what it holds. rowsFor also
    // refuses a record without a key at each level, which covers an empty group, view or layout
    // key used as a parent above.
    for (const auto &[table, stored, parents] : levels) {
        std::vector<QVariantList> rows;
        if (!rowsFor(
                *table, *stored, parents ? *parents : std::vector<QVariantList>(), &rows, call))
            return -1;
        steps.push_back(insertStep(*table, std::move(rows)));
    }
    return commit(steps);
}

int CSystemInfoPrivate::deleteViewGroups(const DT_VIEW_GROUP *group)
{
    const char *call = "DeleteViewGroupData";
    if (!startWrite(call))
        return -1;
    if (!group) {
        qCWarning(lcFerrowin, "CSystemInfo::%s refused: no view group given", call);
        return -1;
    }
    const QByteArray owner = keyAt(*group, offsetof(DT_VIEW_GROUP, ownerGuid));
    // Returns 0, success, with nothing deleted. A null group, in contrast, is refused with -1.
    if (owner.isEmpty())
        return 0; // no owner selects nothing
    // Children first, each level found through its parents.
    const QString groupsOfOwner
        = QStringLiteral("SELECT record_key FROM view_groups WHERE owner_key = ?");
    // The subqueries nest by inserting one text into the next, and the single placeholder stays
    // innermost. All four statements therefore take the same one binding, the owner. Table and
    // column names are written out here, so a rename in the table definitions has to be made here
    // too.
    const QString viewsOfOwner
        = QStringLiteral("SELECT record_key FROM views WHERE group_key IN (%1)").arg(groupsOfOwner);
    const QString layoutsOfOwner
        = QStringLiteral("SELECT record_key FROM view_layouts WHERE view_key IN (%1)")
              .arg(viewsOfOwner);
    const std::vector<QVariantList> binding { { owner } };
    // The cells have to go first because they are found through layouts, views and groups that
    // must still exist at that moment. If the views were deleted first, the layouts and cells
    // below them could no longer be found and would stay behind.
    const std::vector<WriteStep> steps {
        { QStringLiteral("DELETE FROM view_cells WHERE layout_key IN (%1)").arg(layoutsOfOwner),
            binding },
        { QStringLiteral("DELETE FROM view_layouts WHERE view_key IN (%1)").arg(viewsOfOwner),
            binding },
        { QStringLiteral("DELETE FROM views WHERE group_key IN (%1)").arg(groupsOfOwner), binding },
        { QStringLiteral("DELETE FROM view_groups WHERE owner_key = ?"), binding },
    };
    return commit(steps);
}

int CSystemInfoPrivate::verifyUser(const char *name, const char *password, DT_USER_INFO *user)
{
    if (!startRead("VerifyUser"))
        return -1;
    // A null name matches nobody. The result is 0 and the read counts as done, not as failed.
    if (!name)
        return 0;
    std::vector<SqlStore::StoredRow> rows;
    // Reads all users and compares in memory, in list order. The hash comes as an extra column
    // beside the record, so it is in row.extra and not in the bytes that are copied to the caller.
    if (!readRows(
            Tables::users(), {}, { QVariantList() }, &rows, { QStringLiteral("password_hash") })) {
        // Users that could not be read are no answer to "who is this": never "no such user".
        failRead();
        return -1;
    }
    const QByteArray wanted(name);
    QByteArray given(password ? password : "");
    int found = 0;
    for (const SqlStore::StoredRow &row : rows) {
        DT_USER_INFO stored {};
        // `stored` starts zeroed and the copy takes the smaller of the two sizes: a short record
        // leaves zeros at the end, a long one is cut at the size of the struct.
        std::memcpy(&stored, row.record.constData(),
            std::min(sizeof stored, static_cast<std::size_t>(row.record.size())));
        // The name is compared first, as exact bytes with case counting, so the slow password
        // check runs only for users of that name. A wrong password moves on to the next row: two
        // users may share a name, and the first one whose password fits is taken.
        if (DtText::bytes(stored.name) != wanted)
            continue;
        if (!PasswordHash::verify(row.extra.value(0).toString().toLatin1(), given))
            continue;
        std::memset(stored.password, 0, sizeof stored.password);
        // The output is optional and is written only on a match; a caller that gets 0 or a
        // negative result finds its record unchanged.
        if (user)
            *user = stored;
        found = 1;
        break;
    }
    // The loop leaves by break and not by return, so the working copy of the password is wiped
    // whether or not a user was found.
    PasswordHash::wipe(given);
    return found;
}
