// The data-access layer's instance, threads and failures: keys from any thread, refusal outside
// the GUI thread, unusable databases, calls before loading, list hand-back, the SQLite lock wait,
// reads that fail, and a MariaDB connection lost and opened again.

#include "csysteminfo.h"
#include "dtshared.h"
#include "logcapture.h"
#include "tcprelay.h"
#include "tempdataroot.h"
#include "testdatabase.h"
#include "testmain.h"
#include "testrecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace TestRecords;

namespace {

// Every read null, every write negative, the login check negative: what a caller sees of an
// instance whose database is not usable.
void expectEverythingRefused(CSystemInfo *info)
{
    // The records come from the same builders whose devices, users and rights are stored
    // successfully in other cases, so a refusal here points to the state of the instance and not
    // to badly filled arguments.
    const DT_DEVICE_PARAM d = device("DEV-1", DT_OWNER_SERVER_GUID);
    const DT_CHANNEL_PARAM c = channel("CH-1", "DEV-1");
    const DT_STORAGE_INFO s = storage("CH-1");
    const DT_SCHEDULES_INFO sch = schedule("SCH-1", QStringLiteral("NIGHT"));
    const DT_USER_INFO u = user("USR-1", QStringLiteral("admin"), "secret");
    const DT_USER_CHANNEL_RIGHTS r = rights("R-1", "CH-1", "USR-1");
    const DT_SERVER_INFO server {};
    const DT_ARCHIVE_INFO a = archive("ARC-1", "01:00:00");
    DT_VIEW_GROUP group {};
    DtText::setBytes(group.guid, "G-1");
    DtText::setBytes(group.ownerGuid, "USR-1");

    // Device reads are tried both without a key record and with one. Both must give null, so a
    // lookup by key gets no further than a full listing.
    QVERIFY(!info->GetDeviceParam(6, nullptr, 0, false));
    QVERIFY(!info->GetDeviceParam(4, &d, 1, false));
    QVERIFY(!info->GetChannelParam(6, nullptr, 0, false));
    QVERIFY(!info->GetStorageInfo(105, nullptr, 0, false));
    QVERIFY(!info->GetSchedulesInfo(385, nullptr, 0, false));
    QVERIFY(!info->GetUserInfo(405, nullptr, 0, false));
    QVERIFY(!info->GetChannelRightsParam(505, nullptr, 0, false));
    QVERIFY(!info->GetServerParam(805, nullptr, 0, false));
    QVERIFY(!info->GetArchiveParam(1005, nullptr, 0, false));
    // A refused read leaves its caller holding null, so handing null back has to be possible on an
    // unusable instance as well.
    info->ReleaseDeviceParamList(nullptr);
    info->ReleaseUserInfo(nullptr);

    QVERIFY(info->SetDeviceParam(1, &d, 1, &c, 1) < 0);
    // A write with no records at all is refused too. Returning 0 because there was nothing to do
    // would look like success to the caller.
    QVERIFY(info->SetDeviceParam(1, nullptr, 0, nullptr, 0) < 0);
    QVERIFY(info->SetStorageInfo(101, &s, 1) < 0);
    QVERIFY(info->SetSchedulesInfo(301, &sch, 1) < 0);
    QVERIFY(info->SetUserInfo(401, &u, 1) < 0);
    QVERIFY(info->SetChannelRightsParam(501, &r, 1) < 0);
    QVERIFY(info->SetServerParam(802, &server, 1) < 0);
    QVERIFY(info->SetArchiveParam(1001, &a, 1) < 0);
    QVERIFY(info->SetViewGroupData(&group) < 0);
    QVERIFY(info->DeleteViewGroupData(&group) < 0);
    // Negative and not merely "not 1": failedReadIsNoEmptyAnswer expects 0 for a user name that is
    // not stored, so 0 here would pass a broken database off as a wrong login.
    QVERIFY(info->VerifyUser("admin", "secret", nullptr) < 0);
}

// Marker for the data rows, outside the range of real ports. unusableDatabase() swaps it for the
// result of closedPort() when the row runs, because a free port can't be known when the table is
// written.
constexpr int ClosedPort = -999;

quint16 closedPort()
{
    // Listening on port 0 makes the system pick a free port. The number is read while the server
    // still listens; the socket closes on return, which leaves a port that was free a moment ago.
    // If listening fails, port 1 stands in.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    return server.serverPort(); // closed again when `server` goes
}

} // namespace

// QTest runs the private slots in the order they are declared, feeds a slot from the one of the
// same name ending in _data, and calls cleanup() after each test and after each data row. The
// cases share one process-wide CSystemInfo, so each creates its own and relies on cleanup() having
// removed the one before.
class TestCSystemInfoLifecycle : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void oneInstanceAtATime();
    void getGuidIsUniqueFromAnyThread();
    void getGuidNeedsRoomForTheKey();
    void unusableDatabase_data();
    void unusableDatabase();
    void missingTableOrIndexIsMadeAgain_data();
    void missingTableOrIndexIsMadeAgain();
    void callsBeforeLoadingAreRefused();
    void callsOutsideTheGuiThreadAreRefused();
    void listsGoBackOnceAndOnlyToTheirKind();
    void writeWaitsOutAnotherWritersLock();
    void failedReadIsNoEmptyAnswer_data();
    void failedReadIsNoEmptyAnswer();
    void lostConnectionIsOpenedAgain_data();
    void lostConnectionIsOpenedAgain();

private:
    // A fresh database on `engine`, reached through `relay` on MariaDB; null when the case was
    // skipped or failed.
    std::unique_ptr<TestDatabase> openDatabase(TestDatabase::Engine engine, TcpRelay *relay);
};

void TestCSystemInfoLifecycle::cleanup()
{
    LogCapture log; // lists left over by a failed case are reported here, not in the next one
    // Runs whether or not the case already destroyed its instance; oneInstanceAtATime checks that
    // a second destroy does no harm.
    CSystemInfo::DestroyInstence();
}

void TestCSystemInfoLifecycle::oneInstanceAtATime()
{
    // Holds only while no instance is left from an earlier case. Asking for the instance must not
    // create one.
    QVERIFY(!CSystemInfo::GetInstence());
    CSystemInfo *first = CSystemInfo::CreateInstence();
    QVERIFY(first);
    // A second create hands out the existing object, so one destroy is enough to end it however
    // often it was created.
    QCOMPARE(CSystemInfo::CreateInstence(), first);
    QCOMPARE(CSystemInfo::GetInstence(), first);
    CSystemInfo::DestroyInstence();
    QVERIFY(!CSystemInfo::GetInstence());
    CSystemInfo::DestroyInstence(); // nothing left to destroy: harmless

    TestSupport::TempDataRoot root;
    CSystemInfo *second = CSystemInfo::CreateInstence();
    QVERIFY(second);
    QCOMPARE(second->ConnectDatabase("", 0, "", "", ""), 0);
    QCOMPARE(second->LoadSystemInfo(), 0);
    QVERIFY(QFile::exists(root.filePath(QStringLiteral("velmora.db")))); // the default name
}

void TestCSystemInfoLifecycle::getGuidIsUniqueFromAnyThread()
{
    constexpr int Threads = 8;
    constexpr int PerThread = 1250;
    LogCapture log;
    // The outer vector gets its full size before the first thread starts and is not resized
    // afterwards. Each thread appends to its own inner vector, so no lock is needed.
    std::vector<std::vector<QByteArray>> made(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the threads already
        // run.
        threads.emplace_back([&made, t] {
            for (int i = 0; i < PerThread; ++i) {
                char buffer[48];
                // Filled with a non-zero byte first, so zeros found behind the key later must have
                // been written by GetGuid and can't be left over from the stack.
                std::memset(buffer, 'x', sizeof buffer);
                CSystemInfo::GetGuid(buffer, sizeof buffer);
                // Keeps all 48 bytes and not just the text up to the terminator, since the tail is
                // checked as well.
                made[static_cast<std::size_t>(t)].emplace_back(buffer, sizeof buffer);
            }
        });
    }
    // The results are read only after every thread has ended. Joining also makes their writes
    // visible to this thread.
    for (std::thread &thread : threads)
        thread.join();

    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12: 32 digits and 4 hyphens make 36
    // characters. That leaves 48 - 36 = 12 bytes of the buffer, which must be zero.
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QSet<QByteArray> keys;
    for (const auto &list : made) {
        for (const QByteArray &buffer : list) {
            const QByteArray key = DtText::bytes(buffer.constData(), 48);
            QVERIFY2(form.match(QString::fromLatin1(key)).hasMatch(), key.constData());
            QCOMPARE(buffer.mid(36), QByteArray(12, '\0')); // terminated, rest zeroed
            keys.insert(key);
        }
    }
    // The set drops duplicates, so 8 * 1250 = 10000 entries are left only if no two threads, and
    // no two calls in one thread, made the same key.
    QCOMPARE(keys.size(), Threads * PerThread);
    QCOMPARE(log.warnings(), QStringList());
}

void TestCSystemInfoLifecycle::getGuidNeedsRoomForTheKey()
{
    // The smallest buffer that works: 36 characters and the terminator.
    char exact[37];
    CSystemInfo::GetGuid(exact, sizeof exact);
    QCOMPARE(qstrlen(exact), 36u);

    LogCapture log;
    // One byte short. The key is not cut to fit, as a shortened key could be taken for a real one:
    // the whole buffer is zeroed and one warning is logged.
    char tight[36];
    std::memset(tight, 'x', sizeof tight);
    CSystemInfo::GetGuid(tight, sizeof tight);
    QCOMPARE(QByteArray(tight, sizeof tight), QByteArray(sizeof tight, '\0'));
    QCOMPARE(log.warnings().size(), 1);
    // No room at all: these two calls just have to come back. The warnings were counted before
    // them, so whether they log anything is left open.
    CSystemInfo::GetGuid(nullptr, 48);
    CSystemInfo::GetGuid(tight, 0);
}

void TestCSystemInfoLifecycle::unusableDatabase_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("port"); // ClosedPort: a port nothing listens on
    QTest::addColumn<QString>("setup");
    // Whether ConnectDatabase is expected to succeed. LoadSystemInfo has to fail in every row, so
    // rows with true are those whose fault shows up only when the database is loaded.
    QTest::addColumn<bool>("connects");

    // Connecting succeeds because SQLite opens a file without reading it; that the content is no
    // database comes out at the first statement.
    QTest::newRow("file that is not a database") << ""
                                                 << "velmora" << 0 << "garbage" << true;
    QTest::newRow("database file is a folder") << ""
                                               << "velmora" << 0 << "folder" << false;
    QTest::newRow("data root is a file") << ""
                                         << "velmora" << 0 << "rootfile" << false;
    // A `devices` table is there, but with other columns. Finding a table by its name must not be
    // enough to accept the layout.
    QTest::newRow("table laid out otherwise") << ""
                                              << "velmora" << 0 << "foreign" << true;
    QTest::newRow("layout of a newer version") << ""
                                               << "velmora" << 0 << "newer" << true;
    // A name is not a path. The test also checks that no escape.db appears next to the data root.
    QTest::newRow("name leaves the data root") << ""
                                               << "../escape" << 0 << "" << false;
    QTest::newRow("name with a statement") << ""
                                           << "velmora'; --" << 0 << "" << false;
    // 65 characters. The row pins down that this length is refused, not where the limit lies.
    QTest::newRow("name too long") << "" << QString(65, QLatin1Char('v')) << 0 << "" << false;
    QTest::newRow("unknown engine") << "oracle"
                                    << "velmora" << 0 << "" << false;
    QTest::newRow("mysql port without a server") << "mysql"
                                                 << "velmora" << ClosedPort << "" << false;
    QTest::newRow("mysql port 0 is no port") << "mysql"
                                             << "velmora" << 0 << "" << false;
    QTest::newRow("mysql port out of range") << "mysql"
                                             << "velmora" << 70000 << "" << false;
}

void TestCSystemInfoLifecycle::unusableDatabase()
{
    QFETCH(QString, engine);
    QFETCH(QString, name);
    QFETCH(int, port);
    QFETCH(QString, setup);
    QFETCH(bool, connects);

    TestSupport::TempDataRoot root;
    const QString file = root.filePath(QStringLiteral("velmora.db"));
    if (setup == QLatin1String("garbage")) {
        // The file object goes at the end of this branch, which flushes and closes it, so the full
        // 8192 bytes are on disk before the layer opens the file.
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'g'));
    } else if (setup == QLatin1String("folder")) {
        // A folder now has the name of the database file, so opening fails at once, unlike the
        // garbage file.
        QVERIFY(QDir().mkpath(file));
    } else if (setup == QLatin1String("rootfile")) {
        // Opening for writing creates the file. The data root is then pointed at it, so no
        // database file can be made below it.
        QFile plain(root.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        qputenv("ORVANE_DATA_ROOT", QFile::encodeName(plain.fileName()));
    } else if (setup == QLatin1String("foreign") || setup == QLatin1String("newer")) {
        // The database is prepared over a connection of its own name, apart from whatever
        // connection the layer opens on the same file later.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prep"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        if (setup == QLatin1String("foreign")) {
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE devices (id INTEGER, label TEXT)")));
        } else {
            // A version table whose single row says 99. The layer must refuse to load such a
            // database and not treat it as one of its own.
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE schema_version "
                                              "(version INTEGER NOT NULL PRIMARY KEY)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO schema_version VALUES (99)")));
        }
        query.finish();
        db.close();
    }
    // Done outside the block above because Qt wants no QSqlDatabase or QSqlQuery on a connection
    // to be alive when it is removed; `db` and `query` are gone by now.
    if (setup == QLatin1String("foreign") || setup == QLatin1String("newer"))
        QSqlDatabase::removeDatabase(QStringLiteral("prep"));

    // Starts after the preparation, so the warning expected below can't come from setting up the
    // case.
    LogCapture log;
    CSystemInfo *info = CSystemInfo::CreateInstence();
    QVERIFY(info);
    // The result of choosing an engine is not looked at here. For the unknown engine the refusal
    // is expected from ConnectDatabase.
    info->SetEngine(engine.toUtf8().constData());
    const int usedPort = port == ClosedPort ? closedPort() : port;
    const int connected = info->ConnectDatabase(
        "127.0.0.1", usedPort, "nobody", "nothing", name.toUtf8().constData());
    // Compared as a yes or no, since a refusal may be any negative number.
    QCOMPARE(connected >= 0, connects);
    // Called even when connecting failed: loading must then fail too and not fall back on some
    // other database.
    QVERIFY(info->LoadSystemInfo() < 0);
    QVERIFY(!log.warnings().isEmpty());
    expectEverythingRefused(info);
    // The path is resolved from the temporary root, one level up, where the name "../escape" would
    // have put the file.
    QVERIFY(!QFile::exists(QDir(root.path()).filePath(QStringLiteral("../escape.db"))));
    if (setup == QLatin1String("garbage")) {
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::ReadOnly));
        QCOMPARE(garbage.readAll(), QByteArray(8192, 'g')); // left as it was
    }
}

void TestCSystemInfoLifecycle::missingTableOrIndexIsMadeAgain_data()
{
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");

    // The control row: nothing is dropped, and the second start must still leave exactly one
    // `devices` table and the same rows in `servers`.
    QTest::newRow("nothing missing") << ""
                                     << "table"
                                     << "devices";
    QTest::newRow("table") << "DROP TABLE archives"
                           << "table"
                           << "archives";
    QTest::newRow("index") << "DROP INDEX channels_device_key"
                           << "index"
                           << "channels_device_key";
}

// A start on an existing database skips the statements that make the layout; what is missing of
// it is still made again, and the rest keeps its rows.
void TestCSystemInfoLifecycle::missingTableOrIndexIsMadeAgain()
{
    QFETCH(QString, removal);
    QFETCH(QString, type);
    QFETCH(QString, name);

    TestSupport::TempDataRoot root;
    // The first start builds the complete layout. The instance is destroyed again so that the
    // removal below works on a database the layer no longer uses.
    CSystemInfo *info = CSystemInfo::CreateInstence();
    QCOMPARE(info->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QCOMPARE(info->LoadSystemInfo(), 0);
    CSystemInfo::DestroyInstence();

    const QString connection = QStringLiteral("removal");
    // Gives -1 when the statement fails or returns no row. No real count can be -1, so a failed
    // query can't pass for "none there".
    const auto count = [&](const QString &sql) {
        QSqlQuery query(QSqlDatabase::database(connection));
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    };
    const QString present
        = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = '%1' AND name = '%2'")
              .arg(type, name);
    {
        // The handle lives in this block only; later code fetches the connection by name. That way
        // no handle is left when the connection is removed at the end.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(root.filePath(QStringLiteral("velmora.db")));
        QVERIFY(db.open());
    }
    // Loading a fresh database already leaves rows in `servers`. Their number is the evidence that
    // the second start repairs the layout without rebuilding everything.
    const int servers = count(QStringLiteral("SELECT COUNT(*) FROM servers"));
    QVERIFY(servers > 0);
    if (!removal.isEmpty()) {
        QSqlQuery query(QSqlDatabase::database(connection));
        QVERIFY2(query.exec(removal), qPrintable(query.lastError().text()));
        // Makes sure the object is really gone; otherwise the second start would have nothing to
        // repair and the case would prove nothing.
        QCOMPARE(count(present), 0);
    }

    info = CSystemInfo::CreateInstence();
    QCOMPARE(info->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QCOMPARE(info->LoadSystemInfo(), 0);
    CSystemInfo::DestroyInstence();

    // Exactly one, seen from a separate connection after the instance has gone, so the repair must
    // have reached the database file.
    QCOMPARE(count(present), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM servers")), servers);
    QSqlDatabase::removeDatabase(connection);
}

void TestCSystemInfoLifecycle::callsBeforeLoadingAreRefused()
{
    TestSupport::TempDataRoot root;
    CSystemInfo *info = CSystemInfo::CreateInstence();
    LogCapture log;
    // The same refusals are expected at three points: before connecting, after connecting but
    // before loading, and after a failed reconnect. Only a successful LoadSystemInfo opens the
    // way.
    expectEverythingRefused(info);
    QCOMPARE(info->ConnectDatabase("", 0, "", "", "velmora"), 0);
    expectEverythingRefused(info);
    QCOMPARE(info->LoadSystemInfo(), 0);
    // A freshly loaded database has servers to list, so a list here shows that the refusals above
    // came from the missing load.
    DT_SERVER_INFO_LIST *servers = info->GetServerParam(805, nullptr, 0, false);
    QVERIFY(servers);
    info->ReleaseServerParamList(servers);

    // A failed reconnect takes the loaded database away again.
    info->SetEngine("mysql");
    // The database loaded before was in working order. Even so the layer must not go on serving
    // it, as the caller asked for another one and was told it failed.
    QVERIFY(info->ConnectDatabase("127.0.0.1", closedPort(), "nobody", "", "velmora") < 0);
    expectEverythingRefused(info);
}

void TestCSystemInfoLifecycle::callsOutsideTheGuiThreadAreRefused()
{
    TestSupport::TempDataRoot root;
    CSystemInfo *info = CSystemInfo::CreateInstence();
    QCOMPARE(info->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QCOMPARE(info->LoadSystemInfo(), 0);
    const DT_DEVICE_PARAM stored = device("DEV-1", DT_OWNER_SERVER_GUID);
    // DEV-1 is stored so that the remove tried from the other thread has a real record to hit.
    QCOMPARE(info->SetDeviceParam(1, &stored, 1, nullptr, 0), 0);

    LogCapture log;
    // The worker only notes results; they are checked after the join, because a failing QVERIFY
    // would merely return from the worker's function. The numbers start at 0 and readNull at
    // false, so a call that never happened fails its check.
    struct Seen
    {
        bool readNull = false;
        int write = 0;
        int remove = 0;
        int verify = 0;
        int connect = 0;
        int load = 0;
        CSystemInfo *created = nullptr;
        CSystemInfo *instance = nullptr;
        QByteArray key;
    } seen;
    std::thread worker([&seen] {
        CSystemInfo *shared = CSystemInfo::GetInstence();
        seen.instance = shared;
        seen.readNull = !shared->GetDeviceParam(6, nullptr, 0, false);
        const DT_DEVICE_PARAM other = device("DEV-2", DT_OWNER_SERVER_GUID);
        seen.write = shared->SetDeviceParam(1, &other, 1, nullptr, 0);
        const DT_DEVICE_PARAM doomed = device("DEV-1", DT_OWNER_SERVER_GUID);
        seen.remove = shared->SetDeviceParam(3, &doomed, 1, nullptr, 0);
        seen.verify = shared->VerifyUser("admin", "secret", nullptr);
        seen.connect = shared->ConnectDatabase("", 0, "", "", "other");
        seen.load = shared->LoadSystemInfo();
        shared->ReleaseDeviceParamList(nullptr);
        // An instance exists, yet the worker must get null and not the shared object: creating is
        // refused by thread, before the question of an existing instance counts.
        seen.created = CSystemInfo::CreateInstence();
        CSystemInfo::DestroyInstence();
        char key[48];
        CSystemInfo::GetGuid(key, sizeof key);
        seen.key = DtText::bytes(key);
    });
    worker.join();

    QCOMPARE(seen.instance, info);
    QVERIFY(seen.readNull);
    QVERIFY(seen.write < 0);
    QVERIFY(seen.remove < 0);
    QVERIFY(seen.verify < 0);
    QVERIFY(seen.connect < 0);
    QVERIFY(seen.load < 0);
    QVERIFY(!seen.created);
    QCOMPARE(seen.key.size(), 36); // keys come from any thread
    const QStringList warnings = log.warnings();
    // One each for the read, write, remove, login check, connect, load, release, create and
    // destroy: nine calls, nine warnings.
    QCOMPARE(warnings.size(), 9); // every call but GetInstence and GetGuid
    for (const QString &warning : warnings)
        QVERIFY2(warning.contains(QLatin1String("GUI thread")), qPrintable(warning));

    // Nothing happened: same instance, same database, same records.
    QCOMPARE(CSystemInfo::GetInstence(), info);
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("other.db"))));
    DT_DEVICE_PARAM_LIST *devices = info->GetDeviceParam(6, nullptr, 0, false);
    QVERIFY(devices);
    // A write that got through would make this 2, a remove 0. If both had got through it would be
    // 1 again, with DEV-2 in place of DEV-1, which is why the bytes are compared too.
    QCOMPARE(devices->count, 1);
    QCOMPARE(bytesOf(devices->items[0]), bytesOf(stored));
    info->ReleaseDeviceParamList(devices);
}

void TestCSystemInfoLifecycle::listsGoBackOnceAndOnlyToTheirKind()
{
    TestSupport::TempDataRoot root;
    CSystemInfo *info = CSystemInfo::CreateInstence();
    QCOMPARE(info->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QCOMPARE(info->LoadSystemInfo(), 0);

    LogCapture log;
    DT_SERVER_INFO_LIST *servers = info->GetServerParam(805, nullptr, 0, false);
    QVERIFY(servers);
    // Handed to the wrong kind's release: reported, not freed.
    info->ReleaseArchiveParamList(reinterpret_cast<DT_ARCHIVE_INFO_LIST *>(servers));
    QCOMPARE(log.warnings().size(), 1);
    // Reading the list after the wrong release checks that it is still intact and still belongs to
    // the caller, who can hand it back properly next.
    QCOMPARE(servers->count, 1);
    info->ReleaseServerParamList(servers);
    // Still 1: the correct release adds no warning, so the earlier refusal did not take the list
    // off the books.
    QCOMPARE(log.warnings().size(), 1);
    info->ReleaseServerParamList(servers); // a second time: reported
    // This one lives on the stack, so a release that freed whatever it was given would break here.
    DT_SERVER_INFO_LIST foreign {};
    info->ReleaseServerParamList(&foreign); // never handed out: reported
    QCOMPARE(log.warnings().size(), 3);

    // A list kept past the end is reported when the instance goes.
    QVERIFY(info->GetSchedulesInfo(385, nullptr, 0, false));
    CSystemInfo::DestroyInstence();
    QCOMPARE(log.warnings().size(), 4);
    QVERIFY(log.warnings().last().contains(QLatin1String("never handed back")));
}

void TestCSystemInfoLifecycle::writeWaitsOutAnotherWritersLock()
{
    TestSupport::TempDataRoot root;
    CSystemInfo *info = CSystemInfo::CreateInstence();
    QCOMPARE(info->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QCOMPARE(info->LoadSystemInfo(), 0);
    const QString file = root.filePath(QStringLiteral("velmora.db"));

    // Another writer (a second console process during a restart) holds the write lock for a
    // while: the write waits and then succeeds, or gives up after the busy time-out.
    const auto holdLock = [&file](int milliseconds, std::promise<void> *locked) {
        const QString name = QStringLiteral("other-writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.open();
            QSqlQuery query(db);
            // IMMEDIATE takes the write lock right away; a plain BEGIN would wait for the first
            // write and hold nothing until then.
            query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            // Signalled once BEGIN has been run, so the test starts its write and its clock while
            // the other side is holding on.
            locked->set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            query.exec(QStringLiteral("COMMIT"));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };

    const QList<DT_DEVICE_PARAM> devices { device("DEV-1", DT_OWNER_SERVER_GUID),
        device("DEV-2", DT_OWNER_SERVER_GUID) };
    {
        std::promise<void> locked;
        std::thread other(holdLock, 1000, &locked);
        QVERIFY(
            locked.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready);
        QElapsedTimer timer;
        timer.start();
        const int result = info->SetDeviceParam(1, &devices[0], 1, nullptr, 0);
        const qint64 waited = timer.elapsed();
        // Joined before the results are checked: a failing check leaves the function, and
        // destroying a thread that is still joinable ends the whole program.
        other.join();
        QCOMPARE(result, 0);
        // The lock is held for about 1000 ms. Asking for 500 leaves slack for a late start of the
        // clock and still rules out a write that never had to wait.
        QVERIFY2(waited >= 500, qPrintable(QString::number(waited)));
    }
    {
        LogCapture log;
        std::promise<void> locked;
        std::thread other(holdLock, 7000, &locked);
        QVERIFY(
            locked.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready);
        QElapsedTimer timer;
        timer.start();
        const int result = info->SetDeviceParam(1, &devices[1], 1, nullptr, 0);
        const qint64 waited = timer.elapsed();
        other.join();
        QVERIFY(result < 0);
        // At least 4000 ms shows that the layer really waited; less than the 7000 ms of the lock
        // shows that it gave up by itself and was not let in when the lock ended.
        QVERIFY2(waited >= 4000 && waited < 7000, qPrintable(QString::number(waited)));
    }
    DT_DEVICE_PARAM_LIST *stored = info->GetDeviceParam(6, nullptr, 0, false);
    QVERIFY(stored);
    // Only DEV-1, from the first block. The write that timed out left nothing behind, not even
    // after the lock was released.
    QCOMPARE(stored->count, 1);
    info->ReleaseDeviceParamList(stored);
}

std::unique_ptr<TestDatabase> TestCSystemInfoLifecycle::openDatabase(
    TestDatabase::Engine engine, TcpRelay *relay)
{
    // MariaDB is reached through the relay, so that a case can cut the line without touching the
    // server; SQLite gets port 0 and the relay is never started. The first problem found goes into
    // `error`, which also keeps open() from being tried.
    const bool mariaDb = engine == TestDatabase::Engine::MariaDb;
    QString error;
    if (mariaDb && !TestDatabase::mariaDbConfigured())
        error = QStringLiteral("no MariaDB server named (ORVANE_TEST_MYSQL_*)");
    else if (mariaDb && !relay->start())
        error = QStringLiteral("no relay");
    auto database = std::make_unique<TestDatabase>(engine);
    if (error.isEmpty() && database->open(&error, mariaDb ? relay->port() : 0))
        return database;
    // A MariaDB that can't be reached skips the case unless the run requires one; an SQLite
    // failure always fails it. The functions are called directly because the QSKIP and QFAIL
    // macros contain a plain `return;`, which doesn't fit a function with a result. Callers have
    // to stop when they get null.
    if (mariaDb && !TestDatabase::mariaDbRequired())
        QTest::qSkip(qPrintable(error), __FILE__, __LINE__);
    else
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return nullptr;
}

// A read that cannot be done is no empty answer: null with a warning and LastReadFailed, the
// login check negative, never "no such user". Once the database can be read again, null means
// "nothing matches" again.
void TestCSystemInfoLifecycle::failedReadIsNoEmptyAnswer_data()
{
    // The engine travels as an int, which QTest can store in a column without the enum being
    // registered as a meta type; the test casts it back.
    QTest::addColumn<int>("engine");
    QTest::newRow("sqlite: another connection holds the lock past the busy time-out")
        << int(TestDatabase::Engine::Sqlite);
    QTest::newRow("mariadb: the server is gone") << int(TestDatabase::Engine::MariaDb);
}

void TestCSystemInfoLifecycle::failedReadIsNoEmptyAnswer()
{
    QFETCH(int, engine);
    const auto kind = static_cast<TestDatabase::Engine>(engine);
    // Declared before the database and therefore destroyed after it, so the line is still there
    // while the database is closed. On the SQLite row it is built but not started.
    TcpRelay relay(TestDatabase::mariaDbHost(), TestDatabase::mariaDbPort());
    const std::unique_ptr<TestDatabase> database = openDatabase(kind, &relay);
    if (!database)
        return;
    CSystemInfo *info = database->info();
    const DT_USER_INFO alice = user("USR-1", QStringLiteral("alice"), "alice-pw", 1);
    QCOMPARE(info->SetUserInfo(401, &alice, 1), 0);
    const DT_USER_CHANNEL_RIGHTS granted = rights("R-1", "CH-1", "USR-1");
    QCOMPARE(info->SetChannelRightsParam(501, &granted, 1), 0);
    DT_USER_CHANNEL_RIGHTS byChannel {};
    // Only the channel key is filled in. The right stored above matches it, so a null from this
    // lookup during the failure can't be explained by there being nothing to find.
    DtText::setBytes(byChannel.channelGuid, "CH-1");

    QSqlDatabase other = database->sql();
    QSqlQuery lock(other);
    // EXCLUSIVE, where the lock-wait case uses IMMEDIATE: in SQLite's rollback-journal mode a
    // writer's lock still lets readers in, and this case needs the reads to fail. The lock stays
    // until the ROLLBACK below.
    if (kind == TestDatabase::Engine::Sqlite)
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    else
        relay.cut();

    {
        LogCapture log;
        DT_USER_INFO found {};
        QVERIFY(info->VerifyUser("alice", "alice-pw", &found) < 0);
        // Asked after each single call, because the answer changes from read to read: further down
        // a successful read turns it back to false.
        QVERIFY(info->LastReadFailed());
        QVERIFY(!info->GetUserInfo(405, nullptr, 0, false));
        QVERIFY(info->LastReadFailed());
        QVERIFY(!info->GetChannelRightsParam(504, &byChannel, 1, false));
        QVERIFY(info->LastReadFailed());
        QVERIFY(log.warnings().size() >= 3);
        if (kind == TestDatabase::Engine::MariaDb) {
            // One attempt to open the connection again per call, no more.
            const QStringList attempts = log.warnings().filter(QStringLiteral("opened again"));
            // Three reads, three attempts. More would mean retrying within a call and making the
            // caller wait longer; fewer would mean that a call gave up without trying.
            QCOMPARE(attempts.size(), 3);
        }
    }

    if (kind == TestDatabase::Engine::Sqlite)
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    else
        QVERIFY(relay.restore());
    // Works on the same instance without a new ConnectDatabase or LoadSystemInfo: the layer has to
    // recover by itself.
    DT_USER_INFO_LIST *users = info->GetUserInfo(405, nullptr, 0, false);
    QVERIFY(users);
    QVERIFY(!info->LastReadFailed());
    info->ReleaseUserInfo(users);
    // With the negative result above, these two lines cover the three answers of the login check:
    // 1 for a match, 0 for no such user, below 0 when it could not be checked.
    QCOMPARE(info->VerifyUser("alice", "alice-pw", nullptr), 1);
    QCOMPARE(info->VerifyUser("nobody", "alice-pw", nullptr), 0);
    QVERIFY(!info->LastReadFailed());
    DT_USER_CHANNEL_RIGHTS_LIST *found = info->GetChannelRightsParam(504, &byChannel, 1, false);
    QVERIFY(found);
    info->ReleaseChannelRightsList(found);
    QVERIFY(!info->GetDeviceParam(6, nullptr, 0, false)); // nothing stored: null, and no failure
    QVERIFY(!info->LastReadFailed());
}

// After the server dropped the connection (killed from an admin connection, or the server going
// away and coming back) the next call opens it again and works, whatever that call is.
void TestCSystemInfoLifecycle::lostConnectionIsOpenedAgain_data()
{
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("call");
    // Two kinds of loss times three kinds of call give six rows, so each call gets to be the first
    // one to meet the dead connection.
    for (const char *loss : { "killed", "server restarted" }) {
        for (const char *call : { "read", "write", "login check" })
            QTest::addRow("%s, then a %s", loss, call) << loss << call;
    }
}

void TestCSystemInfoLifecycle::lostConnectionIsOpenedAgain()
{
    QFETCH(QString, loss);
    QFETCH(QString, call);
    TcpRelay relay(TestDatabase::mariaDbHost(), TestDatabase::mariaDbPort());
    const std::unique_ptr<TestDatabase> database
        = openDatabase(TestDatabase::Engine::MariaDb, &relay);
    if (!database)
        return;
    CSystemInfo *info = database->info();
    const DT_USER_INFO alice = user("USR-1", QStringLiteral("alice"), "alice-pw", 1);
    QCOMPARE(info->SetUserInfo(401, &alice, 1), 0);
    const DT_DEVICE_PARAM first = device("DEV-1", DT_OWNER_SERVER_GUID);
    QCOMPARE(info->SetDeviceParam(1, &first, 1, nullptr, 0), 0);

    if (loss == QLatin1String("killed")) {
        // The layer's connection is the one to this database that is not the test's own.
        QSqlDatabase admin = database->sql();
        const auto layerConnections = [&admin, &database] {
            QSqlQuery query(admin);
            // CONNECTION_ID() leaves out the admin connection that asks. A failing query gives an
            // empty list, which the comparison with 1 below catches before anything is killed.
            query.prepare(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST "
                                         "WHERE DB = ? AND ID <> CONNECTION_ID()"));
            query.addBindValue(database->name());
            QList<qlonglong> ids;
            if (query.exec()) {
                while (query.next())
                    ids << query.value(0).toLongLong();
            }
            return ids;
        };
        const QList<qlonglong> ids = layerConnections();
        QCOMPARE(ids.size(), 1);
        QSqlQuery kill(admin);
        QVERIFY(kill.exec(QStringLiteral("KILL CONNECTION %1").arg(ids.first())));
        // KILL returns before the server has finished ending the connection, so the list is polled
        // until it is gone. Otherwise the next call might still find the old connection alive.
        QTRY_VERIFY(layerConnections().isEmpty());
    } else {
        // Cut and restored before the call under test: the old connection is dead, but a new one
        // can be made. In failedReadIsNoEmptyAnswer the line stays cut during the calls.
        relay.cut();
        QVERIFY(relay.restore());
    }

    // Starts after the loss, so the messages counted at the end belong to the calls below.
    LogCapture log;
    if (call == QLatin1String("read")) {
        DT_DEVICE_PARAM_LIST *devices = info->GetDeviceParam(6, nullptr, 0, false);
        QVERIFY(devices);
        QCOMPARE(devices->count, 1);
        QCOMPARE(bytesOf(devices->items[0]), bytesOf(first));
        info->ReleaseDeviceParamList(devices);
    } else if (call == QLatin1String("write")) {
        const DT_DEVICE_PARAM second = device("DEV-2", DT_OWNER_SERVER_GUID);
        QCOMPARE(info->SetDeviceParam(1, &second, 1, nullptr, 0), 0);
        DT_DEVICE_PARAM_LIST *devices = info->GetDeviceParam(6, nullptr, 0, false);
        QVERIFY(devices);
        // Two records: the write that met the dead connection was carried out on the new one, and
        // the record stored before the loss is still there.
        QCOMPARE(devices->count, 2);
        info->ReleaseDeviceParamList(devices);
    } else {
        QCOMPARE(info->VerifyUser("alice", "alice-pw", nullptr), 1);
    }
    QVERIFY(!info->LastReadFailed());
    // Exactly once, also in the write case with its two calls: the first opens the connection
    // again and the second uses it.
    QCOMPARE(log.all().filter(QStringLiteral("is open again")).size(), 1);
}

ORVANE_TEST_MAIN(TestCSystemInfoLifecycle)
#include "tst_csysteminfo_lifecycle.moc"
