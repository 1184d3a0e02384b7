#pragma once
// What the users tests run on: a fresh database opened through CSystemInfo (SQLite in a
// temporary data root, or a database of its own on the MariaDB server of the test run), every log
// line captured, accounts and channels written straight through the data layer, and the checks
// every case ends with.

#include "csysteminfo.h"
#include "logcapture.h"
#include "testdatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

class UsersFixture
{
public:
    explicit UsersFixture(TestDatabase::Engine engine = TestDatabase::Engine::Sqlite);
    ~UsersFixture();
    UsersFixture(const UsersFixture &) = delete;
    UsersFixture &operator=(const UsersFixture &) = delete;

    // "mariadb" opens the MariaDB engine (false with a reason when the server is not named), any
    // other text SQLite.
    static std::unique_ptr<UsersFixture> open(const QString &engine, QString *error);
    // The same for the running test case: on failure it records a failure, or a skip for a
    // MariaDB case without a server named (unless ORVANE_REQUIRE_MYSQL=1), and returns null.
    static std::unique_ptr<UsersFixture> openForCase(const QString &engine);

    TestDatabase &database() { return *m_database; }
    TestDatabase::Engine engine() const { return m_database->engine(); }

    // Adds an account with all six access flags set; returns its key.
    QString addUser(const QString &name, int type, const QString &password);
    // Adds one device with `count` camera channels ("C1", "C2", ...); returns their keys.
    QStringList addChannels(int count);

    QList<DT_USER_INFO> users();
    DT_USER_INFO user(const QString &key);
    QList<DT_USER_CHANNEL_RIGHTS> rights();
    int rowCount(const QString &table);
    // The names of the view groups `ownerKey` owns.
    QStringList viewGroups(const QString &ownerKey);
    // Whether `password` opens `name`'s account.
    bool verifies(const QString &name, const QString &password);

    // Makes every `operation` (INSERT, UPDATE or DELETE) on `table` fail from now on.
    bool failWrites(const QString &table, const QString &operation);
    // Undoes failWrites.
    bool allowWrites(const QString &table, const QString &operation);

    // Log lines holding `text` since the last clearLog.
    int logCount(const QString &text) const;
    void clearLog();

    // Closes the data layer. An empty text when every list read was handed back and no log line
    // holds one of `secrets`; else what went wrong.
    QString finish(const QStringList &secrets);

    // Loads the console's style sheet into the application, as the console does at start.
    static bool loadStyleSheet();
    // Saves `widget` as `file` under $ORVANE_SCREENSHOT_DIR, else under `fallback`; the path
    // written, or empty on failure.
    static QString screenshot(QWidget *widget, const QString &file, const QString &fallback);

private:
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<TestDatabase> m_database;
    int m_logStart = 0;
};
