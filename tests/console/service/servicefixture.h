#pragma once
// What the configuration-service tests run on: a fresh database opened through CSystemInfo
// (SQLite in a fresh data root, or a database of its own on the MariaDB server of the test run), a
// working directory of their own (TarvexConfig.ini lives there), the client SDK with the access
// modules the console registers, devsim as the recording server listening where the server record
// points, and a capture of every log line.

#include "csysteminfo.h"
#include "devsim.h"
#include "testdatabase.h"

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

// Starts the SDK and registers the modules of the recording server and the devices for as long
// as it lives (one per test program). A test of the console's pages passes the console's own
// start (initClientSdk: the SDK and its whole module table) instead; the clean-up is the same.
class SdkSession
{
public:
    explicit SdkSession(const std::function<void()> &start = {});
    ~SdkSession();
    SdkSession(const SdkSession &) = delete;
    SdkSession &operator=(const SdkSession &) = delete;
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

// Every Qt message of any thread and category while it lives, and the log file of the logging
// library. `onMessage` runs on the thread that writes the line, before it is stored.
class LogCapture
{
public:
    explicit LogCapture(const QString &logFile);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // The warnings (and worse) among them.
    QStringList warnings() const;
    int count(const QString &text) const;
    void clear();
    // Qt messages and the logging library's file together.
    QString allText() const;
    void setOnMessage(std::function<void(const QString &)> hook);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QString m_logFile;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QStringList m_warnings;
    std::function<void(const QString &)> m_hook;
};

// Counts the links the SDK reports lost.
class LinkWatch
{
public:
    LinkWatch();
    ~LinkWatch();
    LinkWatch(const LinkWatch &) = delete;
    LinkWatch &operator=(const LinkWatch &) = delete;
    int drops() const { return m_drops.load(); }
    bool waitForDrops(int count, int timeoutMs) const;

private:
    static void status(int connection, int status, void *user);
    std::atomic<int> m_drops { 0 };
};

class ServiceFixture
{
public:
    ServiceFixture();
    ~ServiceFixture();
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;

    // Opens the database on `engine` and starts the recording server (with the account of the
    // shipped defaults file unless told otherwise). False with a reason.
    bool open(QString *error, const QList<DevSimDevice> &moreDevices = {},
        TestDatabase::Engine engine = TestDatabase::Engine::Sqlite);

    CSystemInfo *db() const { return CSystemInfo::GetInstence(); }
    TestDatabase::Engine engine() const { return m_database->engine(); }
    DevSim &sim() { return *m_sim; }
    LogCapture &log() { return *m_log; }
    QString dataRoot() const { return m_database->dataRoot(); }

    // The server account from the shipped defaults file.
    static QByteArray serverUser();
    static QByteArray serverPassword();

    // Sets the local port of the (first) stored server record.
    bool setServerPort(int port);
    // Adds one more server record straight into the database.
    bool addServerRecord(int port);
    // A value of TarvexConfig.ini in the working directory.
    void setConfig(const QString &key, const QString &value);
    QString configPath() const;

    // Keeps the console from the recording server: "no server" stops it, "password" puts a wrong
    // /SERVER/PASS into TarvexConfig.ini. False for anything else.
    bool cutServer(const QString &how);
    // Makes every `operation` (INSERT, UPDATE or DELETE) on `table` fail from now on.
    bool failWrites(const QString &table, const QString &operation);
    // Only for the rows that meet `condition`, an SQL condition on OLD or NEW.
    bool failWrites(const QString &table, const QString &operation, const QString &condition);
    // Makes every read of `table` fail from now on: the table goes by another name.
    bool failReads(const QString &table);
    // Lets the `operation` on `table` that failWrites refused work again.
    bool allowWrites(const QString &table, const QString &operation);
    // From now on notes the place (seq) of every row an UPDATE on `table` changes, to show which
    // records a save wrote (rewriting a record unchanged leaves its bytes as they were).
    bool countUpdates(const QString &table);
    // The places noted since countUpdates, in the order written.
    QList<qint64> updatedRows(const QString &table);
    // Rows of a table, straight from the database.
    int rowCount(const QString &table);
    // Every table of the database with every column of every row, for comparing whole
    // databases: "table: column=value;..." per row, binary values in hex, in stored order.
    QStringList everything();

    // Two simulated cameras (13, 201) on 127.0.0.2 and 127.0.0.3: serial "SN-<address>", user
    // "admin", password "s3cret", 4 channels.
    static QList<DevSimDevice> twoCameras();

    // Users to work with, written straight through the data layer.
    QList<DT_USER_INFO> addUsers(int count);

    // Everything the database holds of one kind, in the order it returns them.
    QList<DT_DEVICE_PARAM> devices();
    QList<DT_CHANNEL_PARAM> channels();
    QList<DT_STORAGE_INFO> storage();
    QList<DT_USER_CHANNEL_RIGHTS> rights();
    QList<DT_USER_INFO> users();
    QList<DT_ARCHIVE_INFO> archives();
    // The stored bytes of each row of a table, in the order written.
    QList<QByteArray> storedRecords(const QString &table);

    // Closes the database. False when it reports lists that were read and never handed back.
    bool closeDatabase();
    // Whether any log line, or the logging library's file, holds one of the texts.
    QString leakedSecret(const QStringList &secrets) const;

private:
    QSqlDatabase sql();
    bool firstServerRecord(DT_SERVER_INFO &record);

    QTemporaryDir m_workDir;
    QString m_previousDir;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<DevSim> m_sim;
};

// The common frame of the service tests: the SDK for the whole program, a fresh fixture per
// case, and at the end of every case the checks that hold for every operation: each list read
// from the database was handed back, and no log line holds one of the passwords in play.
// A case whose data tag starts with "mariadb:" runs on the MariaDB server of the test run
// (skipped when none is named, failed when ORVANE_REQUIRE_MYSQL=1); every other case on SQLite.
class ServiceTestCase : public QObject
{
    Q_OBJECT
protected:
    // `startSdk` as for SdkSession.
    ServiceTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets,
        const std::function<void()> &startSdk = {});
    ServiceFixture &fx() { return *m_fx; }

    // A frame with more to do per case declares its own init and cleanup slots, which call these.
protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

private:
    const QList<DevSimDevice> m_devices;
    const QStringList m_secrets;
    const std::function<void()> m_startSdk;
    std::unique_ptr<SdkSession> m_sdk;
    std::unique_ptr<ServiceFixture> m_fx;
};

// Records as the tests build them.
DT_DEVICE_PARAM deviceRecord(const QString &name, const QString &address, int port, int channels);
DT_CHANNEL_PARAM channelRecord(const DT_DEVICE_PARAM &device, int index, const QString &name);
QByteArray bytesOf(const void *records, qsizetype size);
template<typename T>
QByteArray bytesOf(const T *records, int count)
{
    return bytesOf(static_cast<const void *>(records), qsizetype(sizeof(T)) * count);
}
