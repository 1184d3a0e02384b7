// Data tests of the data-access layer. Every test function runs on SQLite and on MariaDB (the
// global data rows), each case on a database of its own.

#include "csysteminfo.h"
#include "dtshared.h"
#include "logcapture.h"
#include "testdatabase.h"
#include "testmain.h"
#include "testrecords.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace TestRecords;

namespace {

using Records = QList<QByteArray>;
using MaybeRecords = std::optional<Records>;

// Devices DEV-1 and DEV-2 of the fixture carry this owner key and DEV-3 carries OtherServer, so a
// read by owner has something to leave out. The two texts have to differ, or the owner rows in
// filters_data would expect the wrong devices.
const QByteArray Server = DT_OWNER_SERVER_GUID;
const QByteArray OtherServer = "OTHER-SERVER";

// Asked for at each use instead of being kept in a variable, since the database behind the
// instance changes from one case to the next.
CSystemInfo *info()
{
    return CSystemInfo::GetInstence();
}

// Copies a list's records and hands the list back. A non-null list without records is a fault of
// its own: it shows up as a record that matches nothing.
template<class List>
MaybeRecords take(List *list, void (CSystemInfo::*release)(List *))
{
    // Null goes back as an empty optional and skips the release call; the marker below covers a
    // list with count 0. The two outcomes stay apart, so a test that expects null fails on an
    // empty list.
    if (!list)
        return std::nullopt;
    // The bytes are copied out before the list is released, because its items must not be read
    // afterwards. Callers can then compare at leisure and have nothing to give back.
    Records records;
    if (list->count <= 0 || !list->items)
        records << QByteArray("<empty list instead of null>");
    for (int i = 0; i < list->count; ++i)
        records << bytesOf(list->items[i]);
    (info()->*release)(list);
    return records;
}

// Key texts of records (the key is at byte 0 of every kind); null stays null.
std::optional<QStringList> keysOf(const MaybeRecords &records)
{
    // Reads the key as at most 48 bytes from the start of the record, the width of the key field.
    // Null and "no keys" stay different results, which sameKeys depends on.
    if (!records)
        return std::nullopt;
    QStringList keys;
    for (const QByteArray &record : *records)
        keys << QString::fromUtf8(DtText::bytes(record.constData(), 48));
    return keys;
}

// Formats keys for failure messages: DEV-1 and DEV-2 become "[DEV-1,DEV-2]", and a missing list
// becomes "null".
QString describe(const std::optional<QStringList> &keys)
{
    return keys ? QStringLiteral("[%1]").arg(keys->join(QLatin1Char(','))) : QStringLiteral("null");
}

// Empty `expected` means null.
bool sameKeys(const MaybeRecords &actual, const QStringList &expected, QString *message)
{
    // Order counts as well as content, since the two lists are compared as they stand. With
    // nothing expected, the check passes on null alone; a returned list of any length fails it.
    const std::optional<QStringList> keys = keysOf(actual);
    const bool same = expected.isEmpty() ? !keys : (keys && *keys == expected);
    if (!same) {
        *message = QStringLiteral("got %1, expected %2")
                       .arg(describe(keys),
                           expected.isEmpty() ? QStringLiteral("null") : describe(expected));
    }
    return same;
}

// Compares whole records byte for byte and in order. The message names the first difference, so a
// failure points at a field offset instead of dumping two binary blocks.
bool sameRecords(const MaybeRecords &actual, const Records &expected, QString *message)
{
    if (!actual) {
        *message = QStringLiteral("null list");
        // Null matches an expectation of no records, since the data layer hands out null where
        // nothing is stored. The message is set even then, which does no harm because QVERIFY2
        // prints it only on failure.
        return expected.isEmpty();
    }
    // The counts have to agree before the loop below, which indexes both lists with the same r.
    if (actual->size() != expected.size()) {
        *message
            = QStringLiteral("%1 records instead of %2").arg(actual->size()).arg(expected.size());
        return false;
    }
    for (qsizetype r = 0; r < expected.size(); ++r) {
        const QByteArray &a = actual->at(r);
        const QByteArray &e = expected.at(r);
        if (a == e)
            continue;
        // Walks to the first differing byte. For "abXd" against "abcd" it stops at 2. If one
        // record is a prefix of the other, it stops at the shorter length, which is why both sizes
        // are in the message.
        qsizetype at = 0;
        while (at < a.size() && at < e.size() && a[at] == e[at])
            ++at;
        *message = QStringLiteral("record %1 differs first at byte %2 (size %3, expected %4)")
                       .arg(r)
                       .arg(at)
                       .arg(a.size())
                       .arg(e.size());
        return false;
    }
    return true;
}

// One record kind as the generic tests use it.
struct RecordKind
{
    // Byte size of one record. patternedRecord builds records of this size, and several of them
    // joined end to end form a batch.
    int size = 0;
    // A 0 makes roundTripIsByteExact take another path: without an add request it modifies the
    // record that is already there, and without a modify request it skips the rewrite step.
    int add = 0; // request numbers; 0 where the kind has no such write
    int modify = 0;
    int remove = 0;
    // Takes whole records joined in one byte array and returns the data layer's result: 0 for
    // success, a negative number for a refused batch.
    std::function<int(int request, const QByteArray &records)> write;
    // An empty optional stands for the null list that the data layer returns when the kind has no
    // records.
    std::function<MaybeRecords()> readAll;
    std::function<MaybeRecords(const QByteArray &key)> readByKey; // empty where none
    // Sets the key (and the keys that tie it to others) into a patterned record.
    std::function<void(QByteArray &record, const QByteArray &key)> setKeys;
    // What a written record reads back as.
    std::function<QByteArray(QByteArray record)> readBack
        = [](QByteArray record) { return record; };
};

// Views the bytes as records without copying, so the pointer is good only as long as the byte
// array lives and is not changed. The write lambdas use it within a single call for that reason.
template<class Record>
const Record *recordsIn(const QByteArray &bytes)
{
    return reinterpret_cast<const Record *>(bytes.constData());
}

// Derives the record count from the length, so a batch needs no count of its own: two joined
// records of sizeof(Record) bytes give 2. Integer division would drop a partial record at the end.
template<class Record>
int countIn(const QByteArray &bytes)
{
    return static_cast<int>(bytes.size() / static_cast<qsizetype>(sizeof(Record)));
}

// Writes a key text and its terminator at `offset`, leaving the rest of the field as it was.
void putKeyAt(QByteArray &record, std::size_t offset, const QByteArray &key)
{
    // The caller makes sure that offset + key size + 1 fits into the record. In a 48-byte key
    // field that leaves at most 47 bytes of text, because the terminator written next needs one.
    std::memcpy(record.data() + offset, key.constData(), static_cast<std::size_t>(key.size()));
    record[static_cast<qsizetype>(offset) + key.size()] = '\0';
}

// A kind keyed at byte 0, written and read through its own calls; `all` and `byKey` are its
// read requests (0: none by key).
template<class R, class List>
RecordKind kindOf(int add, int modify, int remove, int (CSystemInfo::*set)(int, const R *, int),
    List *(CSystemInfo::*get)(int, const R *, int, bool), int all, int byKey,
    void (CSystemInfo::*release)(List *))
{
    // Builds the calls from member pointers captured by value, so the returned kind stays usable
    // after the arguments are gone. Where `set` is null, the caller has to replace `write` before
    // anyone calls it, as the device and channel branches of recordKind do.
    RecordKind kind;
    kind.size = static_cast<int>(sizeof(R));
    kind.add = add;
    kind.modify = modify;
    kind.remove = remove;
    kind.write = [set](int request, const QByteArray &b) {
        return (info()->*set)(request, recordsIn<R>(b), countIn<R>(b));
    };
    kind.readAll
        = [get, all, release] { return take((info()->*get)(all, nullptr, 0, false), release); };
    // Without a by-key request the function object stays empty, and callers test it like a bool
    // before using it.
    if (byKey) {
        // The filter is a zeroed record with nothing but its key filled in. The empty owner and
        // name fields show that the key alone selects the record.
        kind.readByKey = [get, byKey, release](const QByteArray &key) {
            QByteArray filter(static_cast<qsizetype>(sizeof(R)), '\0');
            putKeyAt(filter, 0, key);
            return take((info()->*get)(byKey, recordsIn<R>(filter), 1, false), release);
        };
    }
    kind.setKeys = [](QByteArray &b, const QByteArray &key) { putKeyAt(b, 0, key); };
    return kind;
}

// Maps a kind name from the data tables to its request numbers and calls. Channels, schedules,
// rights, servers and archives have no by-key read here; request 4 for channels and 504 for rights
// select by the keys of related records instead.
RecordKind recordKind(const QString &name)
{
    using S = CSystemInfo;
    if (name == QLatin1String("device")) {
        using R = DT_DEVICE_PARAM;
        RecordKind kind
            = kindOf<R>(1, 2, 3, nullptr, &S::GetDeviceParam, 6, 4, &S::ReleaseDeviceParamList);
        // Devices and channels share one write call that takes two lists. Here the channel list is
        // null with count 0, so the generic tests write devices alone.
        kind.write = [](int request, const QByteArray &b) {
            return info()->SetDeviceParam(request, recordsIn<R>(b), countIn<R>(b), nullptr, 0);
        };
        // The owner key is overwritten too. The pattern contains no zero byte, so an untouched
        // owner field would be 48 bytes of noise with no terminator; a real key gives the device
        // an owner that reads can match.
        kind.setKeys = [](QByteArray &b, const QByteArray &key) {
            putKeyAt(b, 0, key);
            putKeyAt(b, offsetof(R, ownerGuid), Server);
        };
        return kind;
    }
    if (name == QLatin1String("channel")) {
        using R = DT_CHANNEL_PARAM;
        RecordKind kind
            = kindOf<R>(1, 2, 3, nullptr, &S::GetChannelParam, 6, 0, &S::ReleaseChannelParamList);
        // The mirror image of the device write: the device list is null with count 0 and the
        // records go in as channels. The device key they name, RT-DEVICE, belongs to no stored
        // device, and the write is still expected to succeed.
        kind.write = [](int request, const QByteArray &b) {
            return info()->SetDeviceParam(request, nullptr, 0, recordsIn<R>(b), countIn<R>(b));
        };
        kind.setKeys = [](QByteArray &b, const QByteArray &key) {
            putKeyAt(b, 0, key);
            putKeyAt(b, offsetof(R, deviceKey), "RT-DEVICE");
        };
        return kind;
    }
    if (name == QLatin1String("storage")) {
        return kindOf<DT_STORAGE_INFO>(101, 102, 103, &S::SetStorageInfo, &S::GetStorageInfo, 105,
            104, &S::ReleaseStorageInfoList);
    }
    if (name == QLatin1String("schedule")) {
        return kindOf<DT_SCHEDULES_INFO>(301, 302, 303, &S::SetSchedulesInfo, &S::GetSchedulesInfo,
            385, 0, &S::ReleaseSchedulesInfoList);
    }
    if (name == QLatin1String("user")) {
        using R = DT_USER_INFO;
        RecordKind kind = kindOf<R>(
            401, 402, 403, &S::SetUserInfo, &S::GetUserInfo, 405, 404, &S::ReleaseUserInfo);
        // The password field is expected back as zeros over its full width, not merely with an
        // empty text, because the comparison covers every byte of the record.
        kind.readBack = [](QByteArray b) {
            std::memset(b.data() + offsetof(R, password), 0, sizeof(R::password));
            return b;
        };
        return kind;
    }
    if (name == QLatin1String("rights")) {
        using R = DT_USER_CHANNEL_RIGHTS;
        RecordKind kind = kindOf<R>(501, 502, 503, &S::SetChannelRightsParam,
            &S::GetChannelRightsParam, 505, 0, &S::ReleaseChannelRightsList);
        // A rights record ties a channel to a user, so both foreign keys get readable values
        // beside its own key. Records made this way share the same channel and user and differ in
        // the key.
        kind.setKeys = [](QByteArray &b, const QByteArray &key) {
            putKeyAt(b, 0, key);
            putKeyAt(b, offsetof(R, channelGuid), "RT-CHANNEL");
            putKeyAt(b, offsetof(R, userGuid), "RT-USER");
        };
        return kind;
    }
    // The server record is neither added nor removed through these requests; 802 modifies it and
    // 805 reads it. The zeros send the round-trip test down its branch for existing records.
    if (name == QLatin1String("server")) {
        return kindOf<DT_SERVER_INFO>(
            0, 802, 0, &S::SetServerParam, &S::GetServerParam, 805, 0, &S::ReleaseServerParamList);
    }
    // The last kind is the fallback: a name that matches none of the tests above is treated as an
    // archive too. A new kind therefore needs its own branch before this line as well as an entry
    // in AllKinds.
    return kindOf<DT_ARCHIVE_INFO>(1001, 0, 1003, &S::SetArchiveParam, &S::GetArchiveParam, 1005, 0,
        &S::ReleaseArchiveParamList);
}

QByteArray patternedRecord(const RecordKind &kind, int seed, const QByteArray &key)
{
    // Each byte depends on its position and the seed and lies between 1 and 251. With seed 1 the
    // first bytes are 18 and 49, and byte 8 is 1 + (248 + 17) % 251 = 15. No byte is zero, so a
    // field that is dropped or cleared on the way shows up.
    QByteArray record(kind.size, '\0');
    for (int i = 0; i < kind.size; ++i)
        record[i] = static_cast<char>(1 + (i * 31 + seed * 17) % 251);
    // Keys go in after the pattern, which would otherwise overwrite them. The bytes behind a key's
    // terminator keep their pattern, so a store that saved just the text up to the terminator
    // would fail the byte comparison.
    kind.setKeys(record, key);
    return record;
}

// The order matters: snapshot() joins the kinds in this sequence, and the expected texts in
// deletes_data are written in the same one.
const QStringList AllKinds {
    QStringLiteral("device"),
    QStringLiteral("channel"),
    QStringLiteral("storage"),
    QStringLiteral("schedule"),
    QStringLiteral("user"),
    QStringLiteral("rights"),
    QStringLiteral("server"),
    QStringLiteral("archive"),
};

// Rows of a table through the test's own SQL, as "column=value" texts of the chosen columns.
QStringList sqlRows(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    // Failures come back as a row of text instead of an empty list. A query that cannot run thus
    // fails the comparison with the database's reason in the output, even where no rows are
    // expected.
    QSqlQuery query(db);
    QStringList rows;
    if (!query.prepare(sql)) {
        rows << QStringLiteral("prepare failed: ") + query.lastError().text();
        return rows;
    }
    // Values are bound by position, one for each question mark in the statement, and their type is
    // kept. Key columns are compared with QByteArray values, names with QString.
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values.at(i));
    if (!query.exec()) {
        rows << QStringLiteral("exec failed: ") + query.lastError().text();
        return rows;
    }
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i) {
            // Byte columns are decoded as UTF-8 explicitly and other types are turned into text by
            // QVariant, so keys and numbers can be joined with "|" into one comparable line, such
            // as "C-A0|L-A|0|I-A0".
            const QVariant value = query.value(i);
            fields << (value.typeId() == QMetaType::QByteArray
                    ? QString::fromUtf8(value.toByteArray())
                    : value.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Qt Test calls the slots by name: a slot ending in _data fills the table for the one without the
// suffix. For each global engine row and each data row it runs init, the test function and
// cleanup, so a test can rely on a fresh database and must not build on what another one stored.
class TestCSystemInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void newDatabaseHoldsBuiltInRecords();
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void filters_data();
    void filters();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void emptyAndMalformedBatches();
    void deletes_data();
    void deletes();
    void viewGroupChain();
    void keysDifferingInCaseOrSpacesStayApart();
    void hostileTextIsHarmless_data();
    void hostileTextIsHarmless();
    void passwordRules();
    void passwordNeverStored();
    void userBatchKeepsItsOrder();

private:
    void loadFixture();
    QString snapshot();

    // Owned by the running case: init has it filled by startCase and cleanup destroys it. Tests
    // use it for direct SQL access and, in passwordNeverStored, for the database file.
    std::unique_ptr<TestDatabase> m_db;
};

// Rows added here are global data, which multiplies all test functions by the engines without any
// of them naming one.
void TestCSystemInfo::initTestCase_data()
{
    TestDatabase::addEngineRows();
}

void TestCSystemInfo::init()
{
    // Picks the engine of the current global row. startCase reports through its result whether the
    // case can run, and puts the explanation into `reason`.
    QFETCH_GLOBAL(int, engine);
    QString reason;
    const TestDatabase::CaseStart start
        = TestDatabase::startCase(static_cast<TestDatabase::Engine>(engine), m_db, &reason);
    // A skip and a failure are kept apart, so an engine that startCase asks to skip does not turn
    // the run red, while a failed start does.
    if (start == TestDatabase::CaseStart::Skip)
        QSKIP(qPrintable(reason));
    if (start == TestDatabase::CaseStart::Fail)
        QFAIL(qPrintable(reason));
}

void TestCSystemInfo::cleanup()
{
    m_db.reset();
}

// The fixture of the filter and delete tests, with readable keys.
void TestCSystemInfo::loadFixture()
{
    // Two devices belong to the server and one to another owner. DEV-1 has CH-1 and CH-2, DEV-2
    // has CH-3 and DEV-3 has CH-4. The expected lists of filters_data and deletes_data are worked
    // out from this layout, so a change here has to be carried over to both.
    const QList<DT_DEVICE_PARAM> devices { device("DEV-1", Server), device("DEV-2", Server),
        device("DEV-3", OtherServer) };
    const QList<DT_CHANNEL_PARAM> channels { channel("CH-1", "DEV-1", 0),
        channel("CH-2", "DEV-1", 1), channel("CH-3", "DEV-2", 0), channel("CH-4", "DEV-3", 0) };
    QCOMPARE(info()->SetDeviceParam(1, devices.constData(), 3, channels.constData(), 4), 0);
    // A storage record is keyed by the key of its channel, hence the CH keys.
    const QList<DT_STORAGE_INFO> storages { storage("CH-1"), storage("CH-2"), storage("CH-3"),
        storage("CH-4") };
    QCOMPARE(info()->SetStorageInfo(101, storages.constData(), 4), 0);
    const QList<DT_USER_INFO> users { user("USR-1", QStringLiteral("alice")),
        user("USR-2", QStringLiteral("bob")) };
    QCOMPARE(info()->SetUserInfo(401, users.constData(), 2), 0);
    // The four records cross channels and users, so each filter gives a different answer: CH-1 has
    // R-1 and R-2, USR-1 has R-1 and R-3, and CH-1 together with USR-2 leaves just R-2.
    const QList<DT_USER_CHANNEL_RIGHTS> rightsList { rights("R-1", "CH-1", "USR-1"),
        rights("R-2", "CH-1", "USR-2"), rights("R-3", "CH-2", "USR-1"),
        rights("R-4", "CH-3", "USR-2") };
    QCOMPARE(info()->SetChannelRightsParam(501, rightsList.constData(), 4), 0);
    const QList<DT_ARCHIVE_INFO> archives { archive("ARC-1", "01:00:00"),
        archive("ARC-2", "13:30:00") };
    QCOMPARE(info()->SetArchiveParam(1001, archives.constData(), 2), 0);
    // Joins the built-in ALWAYS schedule in a new database, so the schedule list has two entries,
    // with the built-in one first.
    const DT_SCHEDULES_INFO night = schedule("SCH-1", QStringLiteral("NIGHT"));
    QCOMPARE(info()->SetSchedulesInfo(301, &night, 1), 0);
}

// Keys of every kind in list order, for before/after comparisons.
QString TestCSystemInfo::snapshot()
{
    // Yields one line such as "device=DEV-1,DEV-2 channel=CH-1 ...", and a kind without records
    // gives its name and "=" with nothing after it. It holds keys alone, so a changed field under
    // the same key does not show; tests of modifies compare the record bytes as well.
    QStringList parts;
    for (const QString &kind : AllKinds) {
        const std::optional<QStringList> keys = keysOf(recordKind(kind).readAll());
        parts << kind + QLatin1Char('=') + (keys ? keys->join(QLatin1Char(',')) : QString());
    }
    return parts.join(QLatin1Char(' '));
}

void TestCSystemInfo::newDatabaseHoldsBuiltInRecords()
{
    // Nothing stored: null, never an empty list; null goes back harmlessly.
    QVERIFY(!info()->GetDeviceParam(6, nullptr, 0, false));
    // Schedules and servers are absent from these null checks because a new database already holds
    // one record of each, which is looked at further down.
    QVERIFY(!info()->GetChannelParam(6, nullptr, 0, false));
    QVERIFY(!info()->GetStorageInfo(105, nullptr, 0, false));
    QVERIFY(!info()->GetUserInfo(405, nullptr, 0, false));
    QVERIFY(!info()->GetChannelRightsParam(505, nullptr, 0, false));
    QVERIFY(!info()->GetArchiveParam(1005, nullptr, 0, false));
    info()->ReleaseDeviceParamList(nullptr);
    info()->ReleaseChannelParamList(nullptr);
    info()->ReleaseStorageInfoList(nullptr);
    info()->ReleaseSchedulesInfoList(nullptr);
    info()->ReleaseUserInfo(nullptr);
    info()->ReleaseChannelRightsList(nullptr);
    info()->ReleaseServerParamList(nullptr);
    info()->ReleaseArchiveParamList(nullptr);

    // Upper-case hex in five groups, without braces, 36 characters in all. The deletes test
    // replaces generated keys by a pattern of the same length and alphabet, so a change of the key
    // format affects both places.
    const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    DT_SCHEDULES_INFO_LIST *schedules = info()->GetSchedulesInfo(385, nullptr, 0, false);
    QVERIFY(schedules);
    QCOMPARE(schedules->count, 1);
    QCOMPARE(DtText::get(schedules->items[0].name), QStringLiteral("ALWAYS"));
    QVERIFY(guid.match(DtText::get(schedules->items[0].key)).hasMatch());
    // Copied into a QString before the list is released, as it is needed later to show that the
    // server record got a key of its own.
    const QString scheduleKey = DtText::get(schedules->items[0].key);
    info()->ReleaseSchedulesInfoList(schedules);

    DT_SERVER_INFO_LIST *servers = info()->GetServerParam(805, nullptr, 0, false);
    QVERIFY(servers);
    QCOMPARE(servers->count, 1);
    // A reference into the list, so all checks on it have to come before the release below.
    const DT_SERVER_INFO &server = servers->items[0];
    QVERIFY(guid.match(DtText::get(server.key)).hasMatch());
    QVERIFY(DtText::get(server.key) != scheduleKey);
    QCOMPARE(DtText::get(server.name), QStringLiteral("Orvane Server"));
    QCOMPARE(server.localPort, 8685);
    QCOMPARE(server.internetAccess, uint8_t(0));
    QCOMPARE(server.maxClients, 32);
    info()->ReleaseServerParamList(servers);

    // Loading again seeds nothing twice.
    QCOMPARE(info()->LoadSystemInfo(), 0);
    // The built-in records are recognised on the second load, leaving one schedule and one server.
    // Seeding again would make the count 2.
    QCOMPARE(keysOf(recordKind(QStringLiteral("schedule")).readAll())->size(), 1);
    QCOMPARE(keysOf(recordKind(QStringLiteral("server")).readAll())->size(), 1);
}

void TestCSystemInfo::roundTripIsByteExact_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : AllKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestCSystemInfo::roundTripIsByteExact()
{
    QFETCH(QString, kind);
    const RecordKind k = recordKind(kind);
    // What the kind holds before the test writes: one record for schedules and servers, none for
    // the others. Null becomes an empty list here, so it can be put in front of the expected
    // records.
    const Records baseline = k.readAll().value_or(Records());
    QString message;

    if (!k.add) {
        // Server records exist from the start and are only modified.
        QCOMPARE(baseline.size(), 1);
        // The empty key is a placeholder that is overwritten at once. The modify has to name the
        // stored server by its generated key, and copying all 48 bytes keeps the whole key field
        // as it was, including what follows the terminator.
        QByteArray changed = patternedRecord(k, 4, QByteArray());
        std::memcpy(changed.data(), baseline.first().constData(), 48); // the stored key field
        QCOMPARE(k.write(k.modify, changed), 0);
        QVERIFY2(sameRecords(k.readAll(), { k.readBack(changed) }, &message), qPrintable(message));
        // Guards against judging success by the number of changed rows: MariaDB can report 0 for
        // an update that alters nothing, which would look like a missing key.
        QCOMPARE(k.write(k.modify, changed), 0); // unchanged: still a success
        return;
    }

    // Different seeds make the two records differ in every patterned byte, so a mix-up of rows or
    // fields cannot go unnoticed.
    const QByteArray first = patternedRecord(k, 1, "RT-FIRST");
    const QByteArray second = patternedRecord(k, 2, "RT-SECOND");
    QCOMPARE(k.write(k.add, first + second), 0);
    // New records are expected behind the existing ones and in the order of the batch, which for
    // schedules means after the built-in entry.
    QVERIFY2(sameRecords(k.readAll(), baseline + Records { k.readBack(first), k.readBack(second) },
                 &message),
        qPrintable(message));
    if (k.readByKey) {
        QVERIFY2(sameRecords(k.readByKey("RT-SECOND"), { k.readBack(second) }, &message),
            qPrintable(message));
    }

    // RT-FIRST is rewritten with seed 3 and must still come before RT-SECOND. The write after that
    // sends the record as it was read; for users it then has an empty password, which a modify
    // accepts.
    if (k.modify) {
        // A modify rewrites every byte and keeps the record's place in the list.
        const QByteArray changed = patternedRecord(k, 3, "RT-FIRST");
        QCOMPARE(k.write(k.modify, changed), 0);
        QVERIFY2(sameRecords(k.readAll(),
                     baseline + Records { k.readBack(changed), k.readBack(second) }, &message),
            qPrintable(message));
        // Writing back what is stored (a dialog closed with OK and no edit) is no failure.
        QCOMPARE(k.write(k.modify, k.readBack(changed)), 0);
    }
}

void TestCSystemInfo::filters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("request");
    QTest::addColumn<QByteArray>("filter"); // null: no filter record at all
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected"); // empty: null

    // A null byte array is the sign for "pass a null pointer"; filters() tests it with isNull(). A
    // zeroed filter record is a different case and has rows of its own.
    const QByteArray none;
    // These helpers give the braced lists in the rows a concrete record type and turn several
    // filter records into one block of bytes.
    const auto devs = [](const QList<DT_DEVICE_PARAM> &r) { return bytesOf(r); };
    const auto chans = [](const QList<DT_CHANNEL_PARAM> &r) { return bytesOf(r); };
    const auto rts = [](const QList<DT_USER_CHANNEL_RIGHTS> &r) { return bytesOf(r); };
    const QStringList allDevices { "DEV-1", "DEV-2", "DEV-3" };
    const QStringList allChannels { "CH-1", "CH-2", "CH-3", "CH-4" };

    QTest::newRow("6 devices of the server")
        << "device" << 6 << devs({ device("", Server) }) << 1 << QStringList { "DEV-1", "DEV-2" };
    QTest::newRow("6 devices of another owner")
        << "device" << 6 << devs({ device("", OtherServer) }) << 1 << QStringList { "DEV-3" };
    // A count of 0 means no filter, whether the pointer leads to a zeroed record or is null: this
    // row and the next expect all three devices.
    QTest::newRow("6 devices zeroed filter count 0")
        << "device" << 6 << devs({ device("", "") }) << 0 << allDevices;
    QTest::newRow("6 devices no filter") << "device" << 6 << none << 0 << allDevices;
    QTest::newRow("6 devices unknown owner")
        << "device" << 6 << devs({ device("", "NOBODY") }) << 1 << QStringList();
    QTest::newRow("4 device by key")
        << "device" << 4 << devs({ device("DEV-2", "") }) << 1 << QStringList { "DEV-2" };
    // The key decides alone. DEV-2 belongs to the server, and the other owner in the filter does
    // not hide it.
    QTest::newRow("4 device by key, other owner ignored")
        << "device" << 4 << devs({ device("DEV-2", OtherServer) }) << 1 << QStringList { "DEV-2" };
    QTest::newRow("4 device unknown key")
        << "device" << 4 << devs({ device("DEV-9", Server) }) << 1 << QStringList();
    // An empty key finds nothing, even with a valid owner beside it. Falling back to the owner, as
    // request 6 does, would return DEV-1 and DEV-2.
    QTest::newRow("4 device empty key")
        << "device" << 4 << devs({ device("", Server) }) << 1 << QStringList();
    QTest::newRow("4 device no filter") << "device" << 4 << none << 1 << QStringList();

    QTest::newRow("6 channels count 0")
        << "channel" << 6 << chans({ channel("", "") }) << 0 << allChannels;
    // Request 6 lists all channels and takes no notice of the device key, even with a count of 1.
    // Selecting by device is the job of request 4.
    QTest::newRow("6 channels count 1")
        << "channel" << 6 << chans({ channel("", "DEV-1") }) << 1 << allChannels;
    QTest::newRow("4 channels of one device")
        << "channel" << 4 << chans({ channel("", "DEV-1") }) << 1 << QStringList { "CH-1", "CH-2" };
    // DEV-3 is named first, yet its CH-4 comes last: results follow the stored order, not the
    // order of the filters.
    QTest::newRow("4 channels of two devices in list order")
        << "channel" << 4 << chans({ channel("", "DEV-3"), channel("", "DEV-1") }) << 2
        << QStringList { "CH-1", "CH-2", "CH-4" };
    // The second record lies behind the stated count of 1. If it were read, CH-4 of DEV-3 would
    // appear beside CH-3.
    QTest::newRow("4 channels read no filter past the count")
        << "channel" << 4 << chans({ channel("", "DEV-2"), channel("", "DEV-3") }) << 1
        << QStringList { "CH-3" };
    // Naming a device twice must not list its channel twice, which joining one result per filter
    // would do.
    QTest::newRow("4 channels same device twice")
        << "channel" << 4 << chans({ channel("", "DEV-2"), channel("", "DEV-2") }) << 2
        << QStringList { "CH-3" };
    // An empty device key selects no channels; it is not taken as "all devices".
    QTest::newRow("4 channels empty device key")
        << "channel" << 4 << chans({ channel("", "") }) << 1 << QStringList();

    QTest::newRow("104 one channel")
        << "storage" << 104 << bytesOf(storage("CH-3")) << 1 << QStringList { "CH-3" };
    QTest::newRow("104 unknown channel")
        << "storage" << 104 << bytesOf(storage("CH-9")) << 1 << QStringList();
    // The filter record is passed with a count of 1 but an empty key, and request 105 still
    // returns the full list.
    QTest::newRow("105 all") << "storage" << 105 << bytesOf(storage("")) << 1
                             << QStringList { "CH-1", "CH-2", "CH-3", "CH-4" };

    QTest::newRow("404 one user") << "user" << 404 << bytesOf(user("USR-2", QString())) << 1
                                  << QStringList { "USR-2" };
    QTest::newRow("404 unknown user")
        << "user" << 404 << bytesOf(user("USR-9", QString())) << 1 << QStringList();
    QTest::newRow("405 zeroed filter")
        << "user" << 405 << bytesOf(user("", QString())) << 0 << QStringList { "USR-1", "USR-2" };
    QTest::newRow("405 no filter")
        << "user" << 405 << none << 0 << QStringList { "USR-1", "USR-2" };

    QTest::newRow("504 by channel")
        << "rights" << 504 << rts({ rights("", "CH-1", "") }) << 1 << QStringList { "R-1", "R-2" };
    QTest::newRow("504 by user") << "rights" << 504 << rts({ rights("", "", "USR-1") }) << 1
                                 << QStringList { "R-1", "R-3" };
    QTest::newRow("504 by channel and user")
        << "rights" << 504 << rts({ rights("", "CH-1", "USR-2") }) << 1 << QStringList { "R-2" };
    // Both keys have to hold for the same record. CH-3 has rights for USR-2 and USR-1 has rights
    // on other channels, so matching either key would return R-1, R-3 and R-4 instead of null.
    QTest::newRow("504 channel and user that do not meet")
        << "rights" << 504 << rts({ rights("", "CH-3", "USR-1") }) << 1 << QStringList();
    // The record's own key is set to R-1 but is not a criterion for 504. With the channel and user
    // keys empty, nothing matches.
    QTest::newRow("504 neither key")
        << "rights" << 504 << rts({ rights("R-1", "", "") }) << 1 << QStringList();
    // Keys within one filter are combined with "and", separate filters with "or". CH-3 yields R-4
    // and USR-1 yields R-1 and R-3, and the union comes back in stored order.
    QTest::newRow("504 two filters merged in list order")
        << "rights" << 504 << rts({ rights("", "CH-3", ""), rights("", "", "USR-1") }) << 2
        << QStringList { "R-1", "R-3", "R-4" };
    QTest::newRow("505 all") << "rights" << 505 << none << 0
                             << QStringList { "R-1", "R-2", "R-3", "R-4" };

    QTest::newRow("385 all") << "schedule" << 385 << none << 0
                             << QStringList { "<ALWAYS>", "SCH-1" };
    QTest::newRow("1005 all") << "archive" << 1005 << none << 0 << QStringList { "ARC-1", "ARC-2" };
    // The key has to be compared as plain text. Pasted into a statement, its quotes would end the
    // string and make the condition true for every device.
    QTest::newRow("hostile key filter")
        << "device" << 4 << devs({ device("x' OR '1'='1", "") }) << 1 << QStringList();
    // Request 105 belongs to storage. The device call answers null instead of reading another
    // kind's records.
    QTest::newRow("request of another kind") << "device" << 105 << none << 0 << QStringList();
}

void TestCSystemInfo::filters()
{
    QFETCH(QString, kind);
    QFETCH(int, request);
    QFETCH(QByteArray, filter);
    QFETCH(int, count);
    QFETCH(QStringList, expected);
    loadFixture();

    // Restores the difference between no filter and a zeroed one. The pointer leads into `filter`,
    // which stays alive until the end of the function.
    const void *records = filter.isNull() ? nullptr : filter.constData();
    MaybeRecords result;
    if (kind == QLatin1String("device")) {
        LogCapture log; // the request of another kind is reported
        result = take(info()->GetDeviceParam(
                          request, static_cast<const DT_DEVICE_PARAM *>(records), count, false),
            &CSystemInfo::ReleaseDeviceParamList);
    } else if (kind == QLatin1String("channel")) {
        result = take(info()->GetChannelParam(
                          request, static_cast<const DT_CHANNEL_PARAM *>(records), count, false),
            &CSystemInfo::ReleaseChannelParamList);
    } else if (kind == QLatin1String("storage")) {
        result = take(info()->GetStorageInfo(
                          request, static_cast<const DT_STORAGE_INFO *>(records), count, false),
            &CSystemInfo::ReleaseStorageInfoList);
    } else if (kind == QLatin1String("user")) {
        result = take(
            info()->GetUserInfo(request, static_cast<const DT_USER_INFO *>(records), count, false),
            &CSystemInfo::ReleaseUserInfo);
    } else if (kind == QLatin1String("rights")) {
        result = take(info()->GetChannelRightsParam(request,
                          static_cast<const DT_USER_CHANNEL_RIGHTS *>(records), count, false),
            &CSystemInfo::ReleaseChannelRightsList);
    } else if (kind == QLatin1String("schedule")) {
        // Schedules and archives have just the "all" request in the table, so no filter record is
        // passed on for them.
        result = take(info()->GetSchedulesInfo(request, nullptr, count, false),
            &CSystemInfo::ReleaseSchedulesInfoList);
        // The built-in schedule's key is made when the database is; name it by its name.
        if (result && !result->isEmpty()
            && DtText::get(result->first().constData() + 48, 64) == QLatin1String("ALWAYS"))
            (*result)[0] = QByteArray("<ALWAYS>");
    } else if (kind == QLatin1String("archive")) {
        result = take(info()->GetArchiveParam(request, nullptr, count, false),
            &CSystemInfo::ReleaseArchiveParamList);
    }
    QString message;
    QVERIFY2(sameKeys(result, expected, &message), qPrintable(message));
}

void TestCSystemInfo::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("modify"); // else add
    QTest::addColumn<QStringList>("batch"); // keys in the batch; the last one makes it fail

    // Each batch fails at its last record: a key stored already, one repeated in the batch, one
    // missing (modify), or none at all.
    QTest::newRow("device add, stored key last")
        << "device" << false << QStringList { "NEW-1", "DEV-2" };
    // The third record repeats the first, so two good records come before the failure, and neither
    // may remain.
    QTest::newRow("channel add, repeated key")
        << "channel" << false << QStringList { "NEW-1", "NEW-2", "NEW-1" };
    // CH-1 exists and is modified before CH-9 turns out to be missing. Its key is the same before
    // and after, so the comparison of bytes has to prove that the change was undone.
    QTest::newRow("storage modify, missing key")
        << "storage" << true << QStringList { "CH-1", "CH-9" };
    QTest::newRow("schedule add, stored key")
        << "schedule" << false << QStringList { "NEW-1", "SCH-1" };
    QTest::newRow("user add, no key") << "user" << false << QStringList { "NEW-1", "" };
    QTest::newRow("user modify, missing key") << "user" << true << QStringList { "USR-1", "USR-9" };
    QTest::newRow("rights add, repeated key")
        << "rights" << false << QStringList { "NEW-1", "NEW-2", "NEW-2" };
    QTest::newRow("rights modify, missing key")
        << "rights" << true << QStringList { "R-1", "R-2", "R-9" };
    // With a single record there is nothing to undo; the row shows that modifying an unknown
    // server is an error and does not add one.
    QTest::newRow("server modify, missing key") << "server" << true << QStringList { "SRV-9" };
    QTest::newRow("archive add, stored key")
        << "archive" << false << QStringList { "NEW-1", "ARC-1" };
}

void TestCSystemInfo::failedWriteLeavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, modify);
    QFETCH(QStringList, batch);
    loadFixture();
    const RecordKind k = recordKind(kind);
    // Two records of the state are taken: the snapshot shows keys added or lost in any kind, and
    // the full records of the written kind show altered bytes under an unchanged key.
    const QString before = snapshot();
    const MaybeRecords storedBefore = k.readAll();

    QByteArray records;
    int seed = 10;
    for (const QString &key : batch)
        records += patternedRecord(k, seed++, key.toUtf8());
    {
        // The capture is confined to this block, so the warnings counted are those of the one
        // write that has to fail.
        LogCapture log;
        QVERIFY(k.write(modify ? k.modify : k.add, records) < 0);
        QVERIFY(!log.warnings().isEmpty()); // the reason is in the log
    }
    QCOMPARE(snapshot(), before);
    QString message;
    QVERIFY2(
        sameRecords(k.readAll(), storedBefore.value_or(Records()), &message), qPrintable(message));

    // Devices go with their channels: a failing device add writes none of them either.
    if (kind == QLatin1String("device")) {
        // NEW-D is new and DEV-1 is stored already, so the second device fails the batch. The
        // channels are valid by themselves and still must not appear, since both lists are written
        // as one unit.
        const QList<DT_DEVICE_PARAM> devices { device("NEW-D", Server), device("DEV-1", Server) };
        const QList<DT_CHANNEL_PARAM> channels { channel("NEW-C1", "NEW-D"),
            channel("NEW-C2", "NEW-D") };
        LogCapture log;
        QVERIFY(info()->SetDeviceParam(1, devices.constData(), 2, channels.constData(), 2) < 0);
        QCOMPARE(snapshot(), before);
    }
}

void TestCSystemInfo::emptyAndMalformedBatches()
{
    loadFixture();
    // Taken after the fixture is loaded and compared twice: once after the empty batches and once
    // after the refused ones.
    const QString before = snapshot();
    // A count of 0 writes nothing and succeeds, whatever the pointer.
    QCOMPARE(info()->SetDeviceParam(1, nullptr, 0, nullptr, 0), 0);
    QCOMPARE(info()->SetDeviceParam(3, nullptr, 0, nullptr, 0), 0);
    QCOMPARE(info()->SetStorageInfo(102, nullptr, 0), 0);
    QCOMPARE(info()->SetSchedulesInfo(301, nullptr, 0), 0);
    QCOMPARE(info()->SetUserInfo(402, nullptr, 0), 0);
    QCOMPARE(info()->SetChannelRightsParam(501, nullptr, 0), 0);
    QCOMPARE(info()->SetServerParam(802, nullptr, 0), 0);
    QCOMPARE(info()->SetArchiveParam(1003, nullptr, 0), 0);
    QCOMPARE(snapshot(), before);

    // Negative counts, records missing behind a count, requests of another kind: refused.
    LogCapture log;
    // A valid record, so the calls that use it can be refused for nothing but the count of -1 or
    // the request number.
    const DT_STORAGE_INFO one = storage("CH-NEW");
    QVERIFY(info()->SetStorageInfo(101, &one, -1) < 0);
    QVERIFY(info()->SetStorageInfo(101, nullptr, 1) < 0);
    // Devices are absent with a count of 0, which is allowed; the two channels promised without a
    // pointer are what has to be refused.
    QVERIFY(info()->SetDeviceParam(1, nullptr, 0, nullptr, 2) < 0);
    QVERIFY(info()->SetStorageInfo(401, &one, 1) < 0);
    // The count is 0, which succeeds for a known request, so the request number has to be checked
    // before the shortcut for empty batches. The same goes for 1002 on the next line.
    QVERIFY(info()->SetServerParam(801, nullptr, 0) < 0);
    QVERIFY(info()->SetArchiveParam(1002, nullptr, 0) < 0);
    QVERIFY(info()->SetViewGroupData(nullptr) < 0);
    QVERIFY(info()->DeleteViewGroupData(nullptr) < 0);
    // One warning for each of the eight refused calls, so none is refused silently and none is
    // reported twice.
    QCOMPARE(log.warnings().size(), 8);
    QCOMPARE(snapshot(), before);
}

void TestCSystemInfo::deletes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    // Spells out what snapshot() gives after loadFixture(), with the generated schedule and server
    // keys replaced by the placeholders that deletes() puts in.
    const QString fixture = QStringLiteral(
        "device=DEV-1,DEV-2,DEV-3 channel=CH-1,CH-2,CH-3,CH-4 storage=CH-1,CH-2,CH-3,CH-4 "
        "schedule=<ALWAYS>,SCH-1 user=USR-1,USR-2 rights=R-1,R-2,R-3,R-4 server=<SERVER> "
        "archive=ARC-1,ARC-2");
    // Works on a copy of the fixture text. QString::replace changes all matches, so the rows
    // include enough context: "storage=CH-1,CH-2," is used because "CH-1,CH-2" also occurs in the
    // channel list.
    const auto without = [&fixture](const QString &from, const QString &to) {
        return QString(fixture).replace(from, to);
    };

    // Channels go with their devices, which leaves CH-3 of DEV-2. Storage and rights for the
    // removed channels stay, as the rest of the expected text is unchanged.
    QTest::newRow("3 removes the devices with their channels")
        << "3 DEV-1,DEV-3"
        << without(
               "device=DEV-1,DEV-2,DEV-3 channel=CH-1,CH-2,CH-3,CH-4", "device=DEV-2 channel=CH-3");
    // DEV-2 takes its own CH-3 along, and CH-1 is removed because it is named, although its device
    // DEV-1 stays. CH-2 and CH-4 remain.
    QTest::newRow("3 with channels given by key")
        << "3 DEV-2 +CH-1"
        << without("device=DEV-1,DEV-2,DEV-3 channel=CH-1,CH-2,CH-3,CH-4",
               "device=DEV-1,DEV-3 channel=CH-2,CH-4");
    QTest::newRow("3 zeroed device removes nothing") << "3 <zero>" << fixture;
    QTest::newRow("3 missing key is no error") << "3 DEV-9" << fixture;
    QTest::newRow("103 by channel key")
        << "103 CH-2" << without("storage=CH-1,CH-2,", "storage=CH-1,");
    QTest::newRow("103 zeroed removes nothing") << "103 <zero>" << fixture;
    QTest::newRow("303 by key") << "303 SCH-1" << without("<ALWAYS>,SCH-1", "<ALWAYS>");
    QTest::newRow("303 zeroed removes nothing") << "303 <zero>" << fixture;
    // Removing a user leaves the user's rights in place: R-1 and R-3 are still expected. They have
    // a delete of their own in the 503 row with a user key.
    QTest::newRow("403 by key") << "403 USR-1" << without("user=USR-1,USR-2", "user=USR-2");
    QTest::newRow("403 zeroed removes nothing") << "403 <zero>" << fixture;
    QTest::newRow("503 by rights key") << "503 R-2" << without("R-1,R-2,R-3", "R-1,R-3");
    QTest::newRow("503 with only the user key removes that user's rights")
        << "503 user:USR-1" << without("R-1,R-2,R-3,R-4", "R-2,R-4");
    // Rights can be removed by their own key or by user. A channel key alone selects nothing, so
    // it must not wipe the rights of all users on that channel.
    QTest::newRow("503 with only the channel key removes nothing") << "503 channel:CH-1" << fixture;
    QTest::newRow("503 zeroed removes nothing") << "503 <zero>" << fixture;
    QTest::newRow("503 missing key is no error") << "503 R-9" << fixture;
    QTest::newRow("1003 by key") << "1003 ARC-2" << without("ARC-1,ARC-2", "ARC-1");
    QTest::newRow("1003 zeroed removes nothing") << "1003 <zero>" << fixture;
}

void TestCSystemInfo::deletes()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    loadFixture();

    // An operation reads "<request> <target>", with an optional "+key" for a channel. The target
    // is a key, a comma-separated list for request 3, "<zero>" for an empty key, or a user: or
    // channel: prefix for request 503.
    const QStringList words = operation.split(QLatin1Char(' '));
    const int request = words.at(0).toInt();
    const QString target = words.at(1);
    const QByteArray key = target == QLatin1String("<zero>") ? QByteArray() : target.toUtf8();
    // A value that is not the expected 0, so a row whose request has no case below fails instead
    // of passing unnoticed.
    int result = -100;
    switch (request) {
    case 3: {
        QList<DT_DEVICE_PARAM> devices;
        for (const QString &each : target.split(QLatin1Char(',')))
            devices << device(
                each == QLatin1String("<zero>") ? QByteArray() : each.toUtf8(), Server);
        // value(2) gives an empty string where the third word is missing, and mid(1) drops the
        // "+". The record is built in either case but passed on just when the word is there.
        const DT_CHANNEL_PARAM c = channel(words.value(2).mid(1).toUtf8(), "");
        result = info()->SetDeviceParam(3, devices.constData(), static_cast<int>(devices.size()),
            words.size() > 2 ? &c : nullptr, words.size() > 2 ? 1 : 0);
        break;
    }
    case 103: {
        const DT_STORAGE_INFO s = storage(key);
        result = info()->SetStorageInfo(103, &s, 1);
        break;
    }
    case 303: {
        const DT_SCHEDULES_INFO s = schedule(key, QString());
        result = info()->SetSchedulesInfo(303, &s, 1);
        break;
    }
    case 403: {
        const DT_USER_INFO u = user(key, QString());
        result = info()->SetUserInfo(403, &u, 1);
        break;
    }
    case 503: {
        // "user:" and "channel:" fill one of the two foreign keys and leave the record's own key
        // empty, so the delete has that key alone to go by. Their lengths, 5 and 8, are the
        // offsets cut off.
        DT_USER_CHANNEL_RIGHTS r {};
        if (target.startsWith(QLatin1String("user:")))
            r = rights("", "", target.mid(5).toUtf8());
        else if (target.startsWith(QLatin1String("channel:")))
            r = rights("", target.mid(8).toUtf8(), "");
        else
            r = rights(key, "", "");
        result = info()->SetChannelRightsParam(503, &r, 1);
        break;
    }
    case 1003: {
        const DT_ARCHIVE_INFO a = archive(key, "");
        result = info()->SetArchiveParam(1003, &a, 1);
        break;
    }
    }
    QCOMPARE(result, 0);
    // Generated keys change from one database to the next, so they are swapped for fixed names
    // before the comparison. For the schedules this relies on the built-in entry coming first,
    // right after "schedule=".
    QString now = snapshot();
    now.replace(QRegularExpression(QStringLiteral("schedule=[0-9A-F-]{36}")),
        QStringLiteral("schedule=<ALWAYS>"));
    now.replace(QRegularExpression(QStringLiteral("server=[0-9A-F-]{36}")),
        QStringLiteral("server=<SERVER>"));
    QCOMPARE(now, expected);
}

void TestCSystemInfo::viewGroupChain()
{
    // Two owners' chains; every reserved byte patterned so the stored bytes can be compared.
    struct Chain
    {
        // One group with one view, one layout and four cells, kept together so that the pointers
        // between them stay valid. They point into the same Chain, so a copy would still refer to
        // the original's members.
        DT_VIEW_GROUP group;
        DT_VIEW_DATA view;
        DT_VIEW_LAYOUT layout;
        DT_VIEW_CELL cells[4];
    };
    // Fills each level with a pattern first and sets keys, pointers and counts afterwards, since
    // the pattern would overwrite them. Tag "A" gives G-A, V-A, L-A, cells C-A0 to C-A3 and items
    // I-A0 to I-A3, each naming its parent's key.
    const auto build = [](Chain &chain, const QByteArray &tag, const QByteArray &owner) {
        chain.group = patterned<DT_VIEW_GROUP>(1);
        putKey(chain.group.guid, "G-" + tag);
        putKey(chain.group.ownerGuid, owner);
        chain.group.views = &chain.view;
        chain.group.viewCount = 1;
        chain.view = patterned<DT_VIEW_DATA>(2);
        putKey(chain.view.guid, "V-" + tag);
        putKey(chain.view.groupGuid, "G-" + tag);
        chain.view.layouts = &chain.layout;
        chain.view.layoutCount = 1;
        chain.layout = patterned<DT_VIEW_LAYOUT>(3);
        putKey(chain.layout.guid, "L-" + tag);
        putKey(chain.layout.viewGuid, "V-" + tag);
        chain.layout.cells = chain.cells;
        chain.layout.cellCount = 4;
        for (int i = 0; i < 4; ++i) {
            DT_VIEW_CELL &cell = chain.cells[i];
            cell = patterned<DT_VIEW_CELL>(4 + i);
            putKey(cell.guid, "C-" + tag + QByteArray::number(i));
            putKey(cell.layoutGuid, "L-" + tag);
            cell.index = i;
            putKey(cell.item.guid, "I-" + tag + QByteArray::number(i));
            putKey(cell.item.parentGuid, "C-" + tag + QByteArray::number(i));
        }
    };
    Chain first {};
    Chain second {};
    build(first, "A", "USR-A");
    build(second, "B", "USR-B");
    QCOMPARE(info()->SetViewGroupData(&first.group), 0);
    QCOMPARE(info()->SetViewGroupData(&second.group), 0);

    // The test's own SQL access, so the tables are checked without going through the class under
    // test.
    QSqlDatabase db = m_db->sql();
    QCOMPARE(sqlRows(db,
                 QStringLiteral("SELECT record_key, owner_key, name, group_kind, owner_name "
                                "FROM view_groups ORDER BY seq")),
        QStringList() << QStringLiteral("G-A|USR-A|%1|%2|%3")
                             .arg(DtText::get(first.group.name))
                             .arg(first.group.groupKind)
                             .arg(DtText::get(first.group.ownerName))
                      << QStringLiteral("G-B|USR-B|%1|%2|%3")
                             .arg(DtText::get(second.group.name))
                             .arg(second.group.groupKind)
                             .arg(DtText::get(second.group.ownerName)));
    QCOMPARE(sqlRows(db, QStringLiteral("SELECT record_key, group_key FROM views ORDER BY seq")),
        (QStringList { "V-A|G-A", "V-B|G-B" }));
    QCOMPARE(sqlRows(db,
                 QStringLiteral("SELECT record_key, view_key FROM view_layouts "
                                "ORDER BY seq")),
        (QStringList { "L-A|V-A", "L-B|V-B" }));
    QCOMPARE(sqlRows(db,
                 QStringLiteral("SELECT record_key, layout_key, cell_index, item_key "
                                "FROM view_cells WHERE layout_key = ? ORDER BY seq"),
                 { QByteArray("L-A") }),
        (QStringList {
            "C-A0|L-A|0|I-A0", "C-A1|L-A|1|I-A1", "C-A2|L-A|2|I-A2", "C-A3|L-A|3|I-A3" }));

    // The stored bytes are the records' own, pointers and counts aside.
    const auto storedRecord = [&db](const char *table, const QByteArray &key) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT record FROM %1 WHERE record_key = ?")
                          .arg(QString::fromLatin1(table)));
        query.bindValue(0, key);
        return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray();
    };
    const char *bytes = reinterpret_cast<const char *>(&first);
    // The comparison ends behind the 48 bytes of ownerName. What follows in the struct, the view
    // pointer and count, is valid in this process alone and has no place in stored bytes.
    QCOMPARE(storedRecord("view_groups", "G-A"),
        QByteArray(bytes, offsetof(DT_VIEW_GROUP, ownerName) + 48));
    QCOMPARE(storedRecord("views", "V-A"),
        QByteArray(reinterpret_cast<const char *>(&first.view), offsetof(DT_VIEW_DATA, layouts)));
    // Two pieces, because the cell pointer and count lie between them: the fields before `cells`,
    // then the 16 reserved bytes.
    QCOMPARE(storedRecord("view_layouts", "L-A"),
        QByteArray(reinterpret_cast<const char *>(&first.layout), offsetof(DT_VIEW_LAYOUT, cells))
            + QByteArray(reinterpret_cast<const char *>(first.layout.reserved), 16));
    // Cells are compared whole, including the embedded item, as they hold no pointer to leave out.
    QCOMPARE(storedRecord("view_cells", "C-A2"), bytesOf(first.cells[2]));

    // A chain with a key stored already is refused as a whole.
    Chain repeated {};
    build(repeated, "R", "USR-R");
    // The clash sits in the last of the four cells, so group, view, layout and three cells are
    // good before it. All of them have to be gone afterwards, leaving the 8 cells of the two
    // earlier chains.
    putKey(repeated.cells[3].guid, "C-A0");
    {
        LogCapture log;
        QVERIFY(info()->SetViewGroupData(&repeated.group) < 0);
    }
    QCOMPARE(sqlRows(db, QStringLiteral("SELECT COUNT(*) FROM view_groups WHERE owner_key = ?"),
                 { QByteArray("USR-R") }),
        QStringList { "0" });
    QCOMPARE(sqlRows(db, QStringLiteral("SELECT COUNT(*) FROM view_cells")), QStringList { "8" });

    // Deleting by owner removes that owner's chain and nothing of another's; no owner, nothing.
    DT_VIEW_GROUP byOwner {};
    // An empty owner key succeeds and removes nothing; it is not taken as "every owner".
    QCOMPARE(info()->DeleteViewGroupData(&byOwner), 0);
    QCOMPARE(sqlRows(db, QStringLiteral("SELECT COUNT(*) FROM view_cells")), QStringList { "8" });
    DtText::setBytes(byOwner.ownerGuid, "USR-A");
    QCOMPARE(info()->DeleteViewGroupData(&byOwner), 0);
    // Keys of the first chain contain the tag "A" and those of the second do not, so one pattern
    // checks all four tables for leftovers.
    for (const char *table : { "view_groups", "views", "view_layouts", "view_cells" }) {
        QCOMPARE(sqlRows(db,
                     QStringLiteral("SELECT record_key FROM %1 WHERE record_key LIKE ?")
                         .arg(QString::fromLatin1(table)),
                     { QByteArray("%A%") }),
            QStringList());
    }
    QCOMPARE(sqlRows(db, QStringLiteral("SELECT COUNT(*) FROM view_cells")), QStringList { "4" });
    QCOMPARE(
        sqlRows(db, QStringLiteral("SELECT record_key FROM view_groups")), QStringList { "G-B" });
}

void TestCSystemInfo::keysDifferingInCaseOrSpacesStayApart()
{
    // MariaDB's usual text collations ignore case and trailing spaces, under which these five keys
    // would collapse into one. Adding them in a single batch already fails if the key columns
    // compare that way.
    const QList<QByteArray> keys { "abc", "ABC", "abc ", "Abc", "abc  " };
    QList<DT_DEVICE_PARAM> devices;
    for (const QByteArray &key : keys)
        devices << device(key, Server, QStringLiteral("same name"));
    QCOMPARE(info()->SetDeviceParam(
                 1, devices.constData(), static_cast<int>(devices.size()), nullptr, 0),
        0);
    const RecordKind k = recordKind(QStringLiteral("device"));
    // Each key has to find exactly its own device. The names are all equal, so they cannot help to
    // tell the records apart.
    for (const QByteArray &key : keys) {
        const std::optional<QStringList> found = keysOf(k.readByKey(key));
        QVERIFY2(found && *found == QStringList { QString::fromUtf8(key) },
            qPrintable(
                QStringLiteral("key '%1': %2").arg(QString::fromUtf8(key), describe(found))));
    }
    // The delete has to be as exact as the read: "abc" goes, and the four similar keys stay in
    // their order.
    const DT_DEVICE_PARAM doomed = device("abc", Server);
    QCOMPARE(info()->SetDeviceParam(3, &doomed, 1, nullptr, 0), 0);
    QCOMPARE(keysOf(k.readAll()), (QStringList { "ABC", "abc ", "Abc", "abc  " }));

    // The same through the rights' secondary keys.
    const QList<DT_USER_CHANNEL_RIGHTS> list { rights("R1", "cam", "u"), rights("R2", "CAM", "u"),
        rights("R3", "cam ", "u") };
    QCOMPARE(info()->SetChannelRightsParam(501, list.constData(), 3), 0);
    // Filters on the channel key, which is not the record's own key, so those columns need exact
    // comparison too. A loose one would also return R2 and R3.
    const DT_USER_CHANNEL_RIGHTS filter = rights("", "cam", "");
    QCOMPARE(keysOf(take(info()->GetChannelRightsParam(504, &filter, 1, false),
                 &CSystemInfo::ReleaseChannelRightsList)),
        QStringList { "R1" });
}

void TestCSystemInfo::hostileTextIsHarmless_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("quotes") << QByteArray("O'Brien's \"front\" cam");
    QTest::newRow("statement") << QByteArray("x'); DROP TABLE devices; --");
    QTest::newRow("wildcards") << QByteArray("100%_cam\\");
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\x80 cam \xc3\x28 \xe2\x82");
    QTest::newRow("four-byte characters") << QByteArray("cam \xf0\x9f\x8e\xa5 \xf0\x9f\x94\x92");
    QTest::newRow("very long") << QByteArray(5000, 'x');
}

void TestCSystemInfo::hostileTextIsHarmless()
{
    // The same text goes into names, addresses, paths and keys, so both the binary record and the
    // readable columns have to cope with it.
    QFETCH(QByteArray, text);
    // Fills the fields byte for byte: no terminator where the text fills the field.
    const auto fill = [&text](char *field, std::size_t width) {
        std::memset(field, 0, width);
        std::memcpy(
            field, text.constData(), std::min(width, static_cast<std::size_t>(text.size())));
    };
    // Fields get the raw text, cut at their width. With 5000 characters a name field is full to
    // the last byte, and reading it back must neither run past the end nor put a terminator in.
    DT_DEVICE_PARAM d = device("DEV-H", Server);
    fill(d.name, sizeof d.name);
    fill(d.address, sizeof d.address);
    fill(d.user, sizeof d.user);
    fill(d.password, sizeof d.password);
    // Cut to 47 bytes to leave room for the terminator in the 48-byte key. The storage record
    // further down uses the same key.
    DT_CHANNEL_PARAM c = channel(text.left(47), "DEV-H"); // a hostile key as well
    fill(c.name, sizeof c.name);
    DT_USER_INFO u = user("USR-H", QString());
    fill(u.name, sizeof u.name);
    DT_STORAGE_INFO s = storage(text.left(47));
    fill(s.recordPath, sizeof s.recordPath);
    fill(s.schedule.name, sizeof s.schedule.name);

    QCOMPARE(info()->SetDeviceParam(1, &d, 1, &c, 1), 0);
    QCOMPARE(info()->SetUserInfo(401, &u, 1), 0);
    QCOMPARE(info()->SetStorageInfo(101, &s, 1), 0);

    QString message;
    QVERIFY2(sameRecords(recordKind(QStringLiteral("device")).readAll(), { bytesOf(d) }, &message),
        qPrintable(message));
    QVERIFY2(sameRecords(recordKind(QStringLiteral("channel")).readAll(), { bytesOf(c) }, &message),
        qPrintable(message));
    QVERIFY2(sameRecords(
                 recordKind(QStringLiteral("user")).readByKey("USR-H"), { bytesOf(u) }, &message),
        qPrintable(message));
    QVERIFY2(sameRecords(recordKind(QStringLiteral("storage")).readByKey(text.left(47)),
                 { bytesOf(s) }, &message),
        qPrintable(message));
    const DT_CHANNEL_PARAM byDevice = channel("", "DEV-H");
    QCOMPARE(keysOf(take(info()->GetChannelParam(4, &byDevice, 1, false),
                        &CSystemInfo::ReleaseChannelParamList))
                 ->size(),
        1);

    // The readable copies hold valid text for people; the tables are all still there.
    QSqlDatabase db = m_db->sql();
    const QStringList names = sqlRows(db, QStringLiteral("SELECT name FROM devices"));
    QCOMPARE(names.size(), 1);
    // The name column is meant for reading, so it is compared with the decoded text: bytes that
    // are not valid UTF-8 show up there as replacement characters, while the record itself keeps
    // them unchanged.
    QCOMPARE(names.first(), QString::fromUtf8(DtText::bytes(d.name)));
    QCOMPARE(sqlRows(db, QStringLiteral("SELECT COUNT(*) FROM channels")), QStringList { "1" });
}

void TestCSystemInfo::passwordRules()
{
    const QByteArray secret = "Secr3t p\xc3\xa4ss w\xc3\xb6rd!";
    DT_USER_INFO admin = user("USR-A", QStringLiteral("Admin"), secret, 1);
    QCOMPARE(info()->SetUserInfo(401, &admin, 1), 0);

    // Read back without the password, whatever the read.
    DT_USER_INFO expected = admin;
    std::memset(expected.password, 0, sizeof expected.password);
    QString message;
    QVERIFY2(
        sameRecords(recordKind(QStringLiteral("user")).readAll(), { bytesOf(expected) }, &message),
        qPrintable(message));

    // The login check: exact name, verified password, the record without its password.
    DT_USER_INFO found {};
    // 1 means verified and 0 means refused. The calls after this one change one thing at a time:
    // the case of the password, the case of the name, a trailing space, then empty and null
    // arguments.
    QCOMPARE(info()->VerifyUser("Admin", secret.constData(), &found), 1);
    QCOMPARE(bytesOf(found), bytesOf(expected));
    QCOMPARE(info()->VerifyUser("Admin", "secr3t p\xc3\xa4ss w\xc3\xb6rd!", &found), 0);
    QCOMPARE(info()->VerifyUser("admin", secret.constData(), &found), 0);
    QCOMPARE(info()->VerifyUser("Admin ", secret.constData(), &found), 0);
    QCOMPARE(info()->VerifyUser("Admin", "", &found), 0);
    QCOMPARE(info()->VerifyUser("Admin", nullptr, &found), 0);
    QCOMPARE(info()->VerifyUser(nullptr, secret.constData(), &found), 0);
    // The record is optional; with a null pointer the check still gives its answer.
    QCOMPARE(info()->VerifyUser("Admin", secret.constData(), nullptr), 1);

    // A modify with an empty password keeps the hash and changes the rest.
    DT_USER_INFO changed = expected;
    changed.liveView = 1;
    QCOMPARE(info()->SetUserInfo(402, &changed, 1), 0);
    QCOMPARE(info()->VerifyUser("Admin", secret.constData(), &found), 1);
    QCOMPARE(found.liveView, uint8_t(1));

    // A modify with a password replaces it.
    DtText::setBytes(changed.password, "another one");
    QCOMPARE(info()->SetUserInfo(402, &changed, 1), 0);
    QCOMPARE(info()->VerifyUser("Admin", secret.constData(), &found), 0);
    QCOMPARE(info()->VerifyUser("Admin", "another one", &found), 1);

    // Same names: the first user in list order whose password verifies.
    const QList<DT_USER_INFO> twins { user("USR-T1", QStringLiteral("twin"), "one", 2),
        user("USR-T2", QStringLiteral("twin"), "two", 5),
        user("USR-T3", QStringLiteral("twin"), "one", 1) };
    QCOMPARE(info()->SetUserInfo(401, twins.constData(), 3), 0);
    QCOMPARE(info()->VerifyUser("twin", "two", &found), 1);
    QCOMPARE(DtText::get(found.guid), QStringLiteral("USR-T2"));
    QCOMPARE(info()->VerifyUser("twin", "one", &found), 1);
    QCOMPARE(DtText::get(found.guid), QStringLiteral("USR-T1"));

    // A user added without a password cannot log in with an empty one.
    const DT_USER_INFO none = user("USR-N", QStringLiteral("nopass"), QByteArray(), 1);
    QCOMPARE(info()->SetUserInfo(401, &none, 1), 0);
    QCOMPARE(info()->VerifyUser("nopass", "", &found), 0);

    // What is kept is a salted slow hash, different for equal passwords.
    const QStringList hashes = sqlRows(m_db->sql(),
        QStringLiteral("SELECT password_hash FROM users "
                       "WHERE name = ? ORDER BY seq"),
        { QStringLiteral("twin") });
    QCOMPARE(hashes.size(), 3);
    // Each hash has to start with the Argon2id marker of the standard encoded form, which rules
    // out plain text and fast digests.
    for (const QString &hash : hashes)
        QVERIFY2(hash.startsWith(QLatin1String("$argon2id$")), qPrintable(hash));
    // Entries 0 and 2 belong to USR-T1 and USR-T3, who share the password "one". Equal hashes
    // would mean that no salt of their own went in.
    QVERIFY(hashes.at(0) != hashes.at(2));
}

void TestCSystemInfo::passwordNeverStored()
{
    // A password no other byte sequence of the database could contain by chance.
    const QByteArray secret = "pw-7f3a9c41e2-Zq!";
    DT_USER_INFO u = user("USR-P", QStringLiteral("keeper"), secret, 2);
    QCOMPARE(info()->SetUserInfo(401, &u, 1), 0);
    // Copied from `u`, so the password goes along with the modify. Both ways of writing a password
    // are covered by the search below.
    DT_USER_INFO changed = u;
    changed.playback = 1;
    QCOMPARE(info()->SetUserInfo(402, &changed, 1), 0); // a modify writes it afresh
    QCOMPARE(info()->VerifyUser("keeper", secret.constData(), nullptr), 1);

    // Not in any column of any table ...
    QSqlDatabase db = m_db->sql();
    // The names are listed by hand, so a table added to the schema has to be added here too, or
    // its contents are not searched.
    const QStringList tables { "devices", "channels", "storage", "schedules", "users",
        "channel_rights", "servers", "archives", "view_groups", "views", "view_layouts",
        "view_cells", "schema_version" };
    for (const QString &table : tables) {
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("SELECT * FROM %1").arg(table)),
            qPrintable(query.lastError().text()));
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // Byte columns are searched as they are, and other types as UTF-8 text, so the
                // secret would be found in a record block as well as in a readable column.
                const QByteArray raw = value.typeId() == QMetaType::QByteArray
                    ? value.toByteArray()
                    : value.toString().toUtf8();
                QVERIFY2(!raw.contains(secret), qPrintable(table));
            }
        }
    }

    // ... nor anywhere in the SQLite file, which only its owner may read.
    if (m_db->engine() == TestDatabase::Engine::Sqlite) {
        const QString path = m_db->sqliteFile();
        // Both the test's connection and the instance are closed first, so the file is read when
        // neither is using it.
        db.close();
        m_db->closeInstance();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.size() > 0);
        QVERIFY(!content.contains(secret));
        QVERIFY(content.contains("keeper")); // the scan sees the user's other texts
        // The word struct is needed because the name stat also stands for the function called
        // below.
        struct stat status
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask drops the file type bits and leaves the permissions; 0600 is reading and
        // writing for the owner and nothing for anybody else.
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
    }
}

void TestCSystemInfo::userBatchKeepsItsOrder()
{
    // Users with and without a password, mixed: they read back in the batch's order, the order
    // lists and the login check go by.
    const QList<DT_USER_INFO> batch { user("USR-1", QStringLiteral("first"), QByteArray(), 1),
        user("USR-2", QStringLiteral("second"), "pw-2", 2),
        user("USR-3", QStringLiteral("third"), QByteArray(), 5),
        user("USR-4", QStringLiteral("fourth"), "pw-4", 2) };
    QCOMPARE(info()->SetUserInfo(401, batch.constData(), 4), 0);
    QString message;
    const QStringList order { "USR-1", "USR-2", "USR-3", "USR-4" };
    QVERIFY2(sameKeys(recordKind(QStringLiteral("user")).readAll(), order, &message),
        qPrintable(message));

    // A modify of the same mix keeps every place.
    QCOMPARE(info()->SetUserInfo(402, batch.constData(), 4), 0);
    QVERIFY2(sameKeys(recordKind(QStringLiteral("user")).readAll(), order, &message),
        qPrintable(message));
}

// The moc output is included below because the Q_OBJECT class is declared in a source file;
// without it the class would lack its meta-object and Qt Test could not find the slots.
ORVANE_TEST_MAIN(TestCSystemInfo)
#include "tst_csysteminfo.moc"
