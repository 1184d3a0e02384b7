/*
 * Builds the surroundings in which service tests run: a temporary working folder, a captured log,
 * a database, simulated devices and an SDK session. ServiceTestCase keeps one SdkSession for the
 * whole test class and makes a new ServiceFixture for each test or data row. The fixture captures
 * the log from its construction on; open() then makes the database, starts the simulator and
 * writes the simulator's port into the server record. After each test, cleanup() looks through the
 * log for unreleased lists and passwords. The current directory, the Qt message handler and the
 * CSystemInfo singleton belong to the whole process, so only one fixture may live at a time.
 */
#include "servicefixture.h"

#include "brisaro.h"
#include "corvath.h"
#include "ctarvexdefaults.h"
#include "dtmetatypes.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "simdevices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <cstring>

namespace {

// Readers are the threads that log, the writer is the capture coming and going: a hook may wait
// for other threads while they log.
LogCapture *s_capture = nullptr;
// Guards the pointer alone; the lines, warnings and hook have the capture's own mutex. handle()
// holds this lock for reading until it returns, so a capture cannot be destroyed while another
// thread is still writing to it.
QReadWriteLock s_captureLock;

} // namespace

// ---- SdkSession ----

SdkSession::SdkSession(const std::function<void()> &start)
{
    // A start function replaces the whole default setup, the module registration included. It
    // returns nothing, so the session then counts as started whatever happened inside.
    if (start) {
        start();
        m_started = true;
        return;
    }
    m_started = DtInitClientSDK() >= 0;
    // The modules of the console's registration table that the service reaches.
    DtSdkRegisterMariskPlugin(DT_VENDOR_OWN, DT_DEVTYPE_RECORDING_SERVER, "Xandrel.dll");
    DtSdkRegisterMariskPlugin(DT_VENDOR_OWN, DT_DEVTYPE_IPC, "Tolvik.dll");
}

SdkSession::~SdkSession()
{
    // Runs for either kind of start, and also when the default start failed.
    BrisaroCleanup();
}

// ---- LogCapture ----

LogCapture::LogCapture(const QString &logFile)
    : m_logFile(logFile)
{
    // The library's own log goes to this file, while Qt messages are kept in memory by handle();
    // allText() brings the two together.
    Kw_Set_Log_File(QFile::encodeName(logFile).constData(), 10 * 1024 * 1024, 2, "");
    Kw_Set_Log_Level(KW_LOG_INFO);
    // Pointer, handler and m_previous change under one write lock. A thread that logs in the
    // meantime waits in handle() until all three are in place.
    QWriteLocker lock(&s_captureLock);
    s_capture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    // Waits for threads that are inside handle(). Those that come in late find a null pointer and
    // drop their message.
    QWriteLocker lock(&s_captureLock);
    qInstallMessageHandler(m_previous);
    s_capture = nullptr;
}

// Runs on whichever thread logs. The hook is called before the message is stored, so a hook that
// reads lines() does not yet find the message it was given. Messages are not passed on to the
// previous handler.
void LogCapture::handle(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QReadLocker lock(&s_captureLock);
    if (!s_capture)
        return;
    std::function<void(const QString &)> hook;
    {
        // The hook is copied under the mutex and called without it. Otherwise a hook that calls
        // lines() or waits for another thread to log would deadlock.
        QMutexLocker lines(&s_capture->m_mutex);
        hook = s_capture->m_hook;
    }
    if (hook)
        hook(message);
    QMutexLocker lines(&s_capture->m_mutex);
    s_capture->m_lines.append(message);
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        s_capture->m_warnings.append(message);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QStringList LogCapture::warnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_warnings;
}

// Counts lines, not occurrences: a line that holds the text twice counts once. It works on a copy
// of the Qt messages and does not look into the library's log file.
int LogCapture::count(const QString &text) const
{
    const QStringList all = lines();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [&](const QString &line) { return line.contains(text); }));
}

// Empties the Qt messages only. The library's log file stays, so allText() still returns its
// earlier content.
void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
    m_warnings.clear();
}

QString LogCapture::allText() const
{
    QFile file(m_logFile);
    // A file that cannot be opened counts as empty, and the Qt lines are still returned.
    const QByteArray library = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return lines().join(QLatin1Char('\n')) + QLatin1Char('\n') + QString::fromUtf8(library);
}

// An empty function turns the hook off. A thread that has already copied the old hook in handle()
// may still call it after this returns.
void LogCapture::setOnMessage(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&m_mutex);
    m_hook = std::move(hook);
}

// ---- LinkWatch ----

LinkWatch::LinkWatch()
{
    // The object is passed as the user pointer, from which the static status() finds its counter
    // again.
    DtSdkAddConnectStatusInform(&LinkWatch::status, this);
}

LinkWatch::~LinkWatch()
{
    DtSdkRemoveConnectStatusInform(&LinkWatch::status);
}

void LinkWatch::status(int, int status, void *user)
{
    if (status == 0) // the link broke
        ++static_cast<LinkWatch *>(user)->m_drops;
}

// The count runs from the construction of the watch, not from this call: with one drop already
// seen, waiting for 2 needs just one more. The counter is checked before the deadline, so a count
// already reached gives true even with a timeout of 0. The calling thread sleeps between checks
// and handles no events.
bool LinkWatch::waitForDrops(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_drops.load() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// ---- ServiceFixture ----

ServiceFixture::ServiceFixture()
    : m_previousDir(QDir::currentPath())
{
    // TarvexConfig.ini is opened by its bare name: the test's own working directory holds it.
    QDir::setCurrent(m_workDir.path());
    // Made before open(), so messages from opening the database and starting the simulator are
    // captured too.
    m_log = std::make_unique<LogCapture>(m_workDir.filePath(QStringLiteral("Tarvex.log")));
}

// Takes things down against the order of use: the simulator, then the singleton that uses the
// database, then the database. The log goes late so that it still catches what the others report.
// The directory is put back before the temporary folder, a member, is removed.
ServiceFixture::~ServiceFixture()
{
    m_sim.reset();
    CSystemInfo::DestroyInstence();
    m_database.reset();
    m_log.reset();
    QDir::setCurrent(m_previousDir);
}

QByteArray ServiceFixture::serverUser()
{
    return CTarvexDefaults().serverUser().toUtf8();
}

QByteArray ServiceFixture::serverPassword()
{
    return CTarvexDefaults().serverPassword().toUtf8();
}

// On failure the reason is in error and the parts already made stay until the destructor removes
// them.
bool ServiceFixture::open(
    QString *error, const QList<DevSimDevice> &moreDevices, TestDatabase::Engine engine)
{
    if (!m_workDir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_database = std::make_unique<TestDatabase>(engine);
    if (!m_database->open(error))
        return false;

    // The recording server knows the account of the shipped defaults file.
    DevSimDevice server = TestSupport::simulatedRecordingServer("127.0.0.1");
    server.user = serverUser();
    server.password = serverPassword();
    DevSimConfig config;
    // The recording server must come first, since port(0) below is taken as its port. Further
    // devices follow it in the order given.
    config.devices = QList<DevSimDevice> { server } + moreDevices;
    m_sim = std::make_unique<DevSim>(config);
    if (!m_sim->start(error))
        return false;
    if (!setServerPort(m_sim->port(0))) {
        *error = QStringLiteral("the server record was not written");
        return false;
    }
    return true;
}

// The record is copied out before the list is released. With no record the caller's variable stays
// as it was and the result is false.
bool ServiceFixture::firstServerRecord(DT_SERVER_INFO &record)
{
    DT_SERVER_INFO_LIST *list = db()->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
    const bool found = list && list->count > 0;
    if (found)
        record = list->items[0];
    db()->ReleaseServerParamList(list);
    return found;
}

bool ServiceFixture::setServerPort(int port)
{
    // The modify request takes a whole record, so the stored one is read first and just its port
    // is changed.
    DT_SERVER_INFO record {};
    if (!firstServerRecord(record))
        return false;
    record.localPort = port;
    return db()->SetServerParam(DT_REQ_SERVER_MODIFY, &record, 1) >= 0;
}

bool ServiceFixture::addServerRecord(int port)
{
    // The data layer only modifies server records; a second one is put in beside the first the
    // way an older installation may have it.
    DT_SERVER_INFO record {};
    if (!firstServerRecord(record))
        return false;
    // The new key goes into the record as well as into the record_key column, so that the two
    // agree and differ from the first server's.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    DtText::set(record.key, key);
    record.localPort = port;
    QSqlQuery copy(sql());
    copy.prepare(QStringLiteral("INSERT INTO servers (record_key, record) VALUES (?, ?)"));
    copy.addBindValue(key.toLatin1());
    copy.addBindValue(bytesOf(&record, 1));
    return copy.exec();
}

// The value reaches the file when the local QSettings is destroyed, so it is on disk when this
// returns.
void ServiceFixture::setConfig(const QString &key, const QString &value)
{
    QSettings config(configPath(), QSettings::IniFormat);
    config.setValue(key, value);
}

QString ServiceFixture::configPath() const
{
    return m_workDir.filePath(QStringLiteral("TarvexConfig.ini"));
}

QSqlDatabase ServiceFixture::sql()
{
    return m_database->sql();
}

// Offers two ways to lose the server: stopping the simulator, or giving the service a wrong
// password while the simulator runs on. An unknown name changes nothing and returns false, so a
// misspelt data row is noticed.
bool ServiceFixture::cutServer(const QString &how)
{
    if (how == QLatin1String("no server"))
        m_sim->stop();
    else if (how == QLatin1String("password"))
        setConfig(QStringLiteral("/SERVER/PASS"), QStringLiteral("wrong-server-pw"));
    else
        return false;
    return true;
}

bool ServiceFixture::failWrites(const QString &table, const QString &operation)
{
    return m_database->failWrites(table, operation);
}

bool ServiceFixture::failWrites(
    const QString &table, const QString &operation, const QString &condition)
{
    return m_database->failWrites(table, operation, condition);
}

// Renames the table, for example servers to servers_unreadable, so that statements naming it fail.
// This stops writes to it as well as reads.
bool ServiceFixture::failReads(const QString &table)
{
    QSqlQuery rename(sql());
    return rename.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_unreadable").arg(table));
}

// The trigger name is put together from both arguments, so they must be spelled as they were for
// failWrites().
bool ServiceFixture::allowWrites(const QString &table, const QString &operation)
{
    QSqlQuery drop(sql());
    return drop.exec(QStringLiteral("DROP TRIGGER fail_%1_%2").arg(table, operation));
}

// Sets up a side table and a trigger that notes the seq of each updated row there, so the watched
// table needs a seq column. One statement that updates three rows leaves three entries. A second
// call for the same table fails because updated_ plus its name already exists.
bool ServiceFixture::countUpdates(const QString &table)
{
    QSqlQuery query(sql());
    const QString trigger = engine() == TestDatabase::Engine::Sqlite
        ? QStringLiteral("CREATE TRIGGER count_%1 AFTER UPDATE ON %1 "
                         "BEGIN INSERT INTO updated_%1 (seq) VALUES (NEW.seq); END")
        : QStringLiteral("CREATE TRIGGER count_%1 AFTER UPDATE ON %1 FOR EACH ROW "
                         "INSERT INTO updated_%1 (seq) VALUES (NEW.seq)");
    // The table is made before the trigger that fills it, and if that fails the trigger is not
    // tried. SQLite numbers an INTEGER PRIMARY KEY by itself, while MariaDB needs AUTO_INCREMENT.
    return query.exec(
               QStringLiteral("CREATE TABLE updated_%1 (n INTEGER PRIMARY KEY %2, "
                              "seq BIGINT NOT NULL)")
                   .arg(table,
                       engine() == TestDatabase::Engine::Sqlite ? QString()
                                                                : QStringLiteral("AUTO_INCREMENT")))
        && query.exec(trigger.arg(table));
}

// Gives the seq values in the order of the updates, with a repeat for a row updated twice. Without
// an earlier countUpdates() the query fails and the list is empty.
QList<qint64> ServiceFixture::updatedRows(const QString &table)
{
    QList<qint64> rows;
    QSqlQuery query(sql());
    if (query.exec(QStringLiteral("SELECT seq FROM updated_%1 ORDER BY n").arg(table))) {
        while (query.next())
            rows.append(query.value(0).toLongLong());
    }
    return rows;
}

int ServiceFixture::rowCount(const QString &table)
{
    QSqlQuery count(sql());
    // A table that cannot be read gives -1, which keeps it apart from an empty one with 0.
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !count.next())
        return -1;
    return count.value(0).toInt();
}

// Turns the whole database into text, so that a test can compare it before and after a step that
// must change nothing. Tables are sorted by name and rows by their first column to give both lists
// the same order.
QStringList ServiceFixture::everything()
{
    QStringList rows;
    QStringList tables = sql().tables(QSql::Tables);
    tables.sort();
    for (const QString &table : tables) {
        QSqlQuery query(sql());
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))) {
            rows << table + QStringLiteral(": unreadable");
            continue;
        }
        while (query.next()) {
            QString row = table + QStringLiteral(":");
            const QSqlRecord columns = query.record();
            for (int i = 0; i < columns.count(); ++i) {
                const QVariant value = query.value(i);
                // Values are written as the hex of their bytes, so binary records compare exactly:
                // a number 12 in column n of table t gives "t: n=3132;". NULL is spelled out
                // because an empty value would otherwise look the same.
                row += QStringLiteral(" %1=%2;").arg(columns.fieldName(i),
                    value.isNull() ? QStringLiteral("NULL")
                                   : QString::fromLatin1(value.toByteArray().toHex()));
            }
            rows << row;
        }
    }
    return rows;
}

QList<DevSimDevice> ServiceFixture::twoCameras()
{
    return { TestSupport::simulatedCamera("127.0.0.2"), TestSupport::simulatedCamera("127.0.0.3") };
}

// Stores administrators named user0, user1 and so on, with the passwords pw-0, pw-1. Only users
// that were stored are returned, so a list shorter than count shows a failed write. A second call
// starts again at user0, with new guids.
QList<DT_USER_INFO> ServiceFixture::addUsers(int count)
{
    QList<DT_USER_INFO> users;
    for (int i = 0; i < count; ++i) {
        DT_USER_INFO user {};
        CSystemInfo::GetGuid(user.guid, int(sizeof user.guid));
        std::memcpy(user.accessGuid, user.guid, sizeof user.guid);
        DtText::set(user.name, QStringLiteral("user%1").arg(i));
        DtText::set(user.password, QStringLiteral("pw-%1").arg(i));
        user.userType = DT_USER_ADMIN;
        if (db()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0)
            users.append(user);
    }
    return users;
}

namespace {

// Copies the records and then hands the list back, so the result stays valid after the release. A
// null list gives no records, but release is still called with it. The getters below all go
// through here, which keeps them clear of the unreleased list check in cleanup().
template<typename Record, typename List, typename Release>
QList<Record> takeList(List *list, Release release)
{
    QList<Record> records;
    for (int i = 0; list && i < list->count; ++i)
        records.append(list->items[i]);
    release(list);
    return records;
}

} // namespace

QList<DT_DEVICE_PARAM> ServiceFixture::devices()
{
    DT_DEVICE_PARAM filter {};
    // Asks with the same owner that deviceRecord() puts into its records.
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    return takeList<DT_DEVICE_PARAM>(db()->GetDeviceParam(DT_REQ_DEVICE_GET_ALL, &filter, 0, false),
        [this](auto *list) { db()->ReleaseDeviceParamList(list); });
}

QList<DT_CHANNEL_PARAM> ServiceFixture::channels()
{
    const DT_CHANNEL_PARAM filter {};
    return takeList<DT_CHANNEL_PARAM>(
        db()->GetChannelParam(DT_REQ_DEVICE_GET_ALL, &filter, 0, false),
        [this](auto *list) { db()->ReleaseChannelParamList(list); });
}

QList<DT_STORAGE_INFO> ServiceFixture::storage()
{
    return takeList<DT_STORAGE_INFO>(
        db()->GetStorageInfo(DT_REQ_STORAGE_GET_ALL, nullptr, 0, false),
        [this](auto *list) { db()->ReleaseStorageInfoList(list); });
}

QList<DT_USER_CHANNEL_RIGHTS> ServiceFixture::rights()
{
    return takeList<DT_USER_CHANNEL_RIGHTS>(
        db()->GetChannelRightsParam(DT_REQ_RIGHTS_GET_ALL, nullptr, 0, false),
        [this](auto *list) { db()->ReleaseChannelRightsList(list); });
}

QList<DT_USER_INFO> ServiceFixture::users()
{
    return takeList<DT_USER_INFO>(db()->GetUserInfo(DT_REQ_USER_GET_ALL, nullptr, 0, false),
        [this](auto *list) { db()->ReleaseUserInfo(list); });
}

QList<DT_ARCHIVE_INFO> ServiceFixture::archives()
{
    return takeList<DT_ARCHIVE_INFO>(
        db()->GetArchiveParam(DT_REQ_ARCHIVE_GET_ALL, nullptr, 0, false),
        [this](auto *list) { db()->ReleaseArchiveParamList(list); });
}

// Reads the raw bytes with SQL and not through the data layer, in seq order. A failed query gives
// an empty list just as an empty table does; rowCount() tells them apart.
QList<QByteArray> ServiceFixture::storedRecords(const QString &table)
{
    QList<QByteArray> records;
    QSqlQuery rows(sql());
    if (rows.exec(QStringLiteral("SELECT record FROM %1 ORDER BY seq").arg(table))) {
        while (rows.next())
            records.append(rows.value(0).toByteArray());
    }
    return records;
}

// The singleton has to be destroyed first, as the log is searched for the complaint afterwards.
// The check hangs on the exact words "never handed back", so they must stay in step with the
// message that is logged.
bool ServiceFixture::closeDatabase()
{
    CSystemInfo::DestroyInstence();
    return m_log->count(QStringLiteral("never handed back")) == 0;
}

QString ServiceFixture::leakedSecret(const QStringList &secrets) const
{
    const QString text = m_log->allText();
    for (const QString &secret : secrets) {
        // An empty secret is passed over because every text contains the empty string. The search
        // covers the Qt messages and the library's log file.
        if (!secret.isEmpty() && text.contains(secret))
            return secret;
    }
    return QString();
}

// ---- ServiceTestCase ----

ServiceTestCase::ServiceTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets,
    const std::function<void()> &startSdk)
    : m_devices(devices)
    , m_secrets(secrets)
    , m_startSdk(startSdk)
{
}

void ServiceTestCase::initTestCase()
{
    dtRegisterMetaTypes();
    m_sdk = std::make_unique<SdkSession>(m_startSdk);
    QVERIFY(m_sdk->isStarted());
}

void ServiceTestCase::cleanupTestCase()
{
    m_sdk.reset();
}

void ServiceTestCase::init()
{
    // The row's tag picks the engine: "mariadb:" at its start means MariaDB, and anything else,
    // including a test without data rows, means SQLite.
    const bool mariaDb
        = QByteArray(QTest::currentDataTag()).startsWith(QByteArrayLiteral("mariadb:"));
    // With no MariaDB server named the row is skipped, unless the environment demands one; then it
    // fails, so that a missing server cannot go unnoticed.
    if (mariaDb && !TestDatabase::mariaDbConfigured()) {
        if (TestDatabase::mariaDbRequired())
            QFAIL("ORVANE_REQUIRE_MYSQL=1 but no MariaDB server is named (ORVANE_TEST_MYSQL_*)");
        QSKIP("no MariaDB server named (ORVANE_TEST_MYSQL_HOST/PORT/USER/PASSWORD)");
    }
    m_fx = std::make_unique<ServiceFixture>();
    QString error;
    QVERIFY2(m_fx->open(&error, m_devices,
                 mariaDb ? TestDatabase::Engine::MariaDb : TestDatabase::Engine::Sqlite),
        qPrintable(error));
}

void ServiceTestCase::cleanup()
{
    if (!m_fx)
        return; // skipped before it was made
    // The hook may refer to local variables of the test that has just ended, so it is removed
    // before the shutdown below logs anything.
    m_fx->log().setOnMessage(nullptr);
    const bool released = m_fx->closeDatabase();
    const QString leaked = m_fx->leakedSecret(
        m_secrets + QStringList { QString::fromUtf8(ServiceFixture::serverPassword()) });
    // Both results are taken while the log still exists, and the fixture is removed before they
    // are checked. A failing QVERIFY2 returns at once and would otherwise leave the fixture in
    // place.
    m_fx.reset();
    QVERIFY2(released, "a list read from the database was not released");
    QVERIFY2(leaked.isEmpty(), "a log line holds a password");
}

// ---- records ----

DT_DEVICE_PARAM deviceRecord(const QString &name, const QString &address, int port, int channels)
{
    // Fills a record in memory without storing it. It starts zeroed with a new guid, so two calls
    // with the same arguments still describe different devices.
    DT_DEVICE_PARAM device {};
    CSystemInfo::GetGuid(device.guid, int(sizeof device.guid));
    DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    device.vendor = DT_VENDOR_OWN;
    device.deviceType = DT_DEVTYPE_IPC;
    DtText::set(device.name, name);
    DtText::set(device.address, address);
    device.port = port;
    device.httpPort = port;
    device.rtspPort = 554;
    DtText::set(device.user, QStringLiteral("admin"));
    DtText::set(device.password, QStringLiteral("device-secret-1"));
    device.channelCount = channels;
    return device;
}

DT_CHANNEL_PARAM channelRecord(const DT_DEVICE_PARAM &device, int index, const QString &name)
{
    DT_CHANNEL_PARAM channel {};
    CSystemInfo::GetGuid(channel.key, int(sizeof channel.key));
    // Ties the channel to its device by the device's guid, so the device record must have its guid
    // before this is called.
    std::memcpy(channel.deviceKey, device.guid, sizeof channel.deviceKey);
    DtText::set(channel.name, name);
    channel.index = index;
    channel.kind = DT_CHANNEL_KIND_CAMERA;
    // The state part carries the channel's key a second time, and the two must be equal.
    std::memcpy(channel.state.key, channel.key, sizeof channel.state.key);
    channel.state.created = 1;
    return channel;
}

// The size is counted in bytes and given outright, so zero bytes inside a record do not cut it
// short. The result is a copy and does not depend on the record afterwards.
QByteArray bytesOf(const void *records, qsizetype size)
{
    return QByteArray(static_cast<const char *>(records), size);
}
