#pragma once
// One configuration export or import, run by the database's own tools on a worker thread.
//
// Export: the dump tool writes the database as SQL into a temporary file beside the chosen file;
// only a complete dump (finished in time, exit code 0) replaces the chosen file, so a failing or
// missing tool leaves an older backup as it was.
//
// Import: the load tool replays the file into a fresh, empty copy (a scratch database on a
// MariaDB server, a new SQLite file), so a half-loaded file never reaches the live database. The
// file must also end outside any transaction: a load tool rolls a transaction left open back and
// still exits with 0. Then, before the live database is touched, the copy must hold exactly the
// data layer's tables (FerrowinSchema), each with the data layer's columns (names and types as
// the data layer's own statements make them on that engine), a layout version the data layer
// knows, and no views, triggers, routines or events; indexes in the file are ignored. Anything
// else fails the import with the reason in the log and leaves the live database as it was.
// Only rows cross: each of the data layer's tables is made anew by the data layer's own
// statements and filled from the copy's table of that name with INSERT ... SELECT over the data
// layer's column names, all in one step (one transaction on SQLite; on MariaDB the new tables
// are built beside the live ones and one RENAME TABLE swaps them in). Nothing read from the file
// is ever put into a statement. Tables of the live database that the data layer does not keep
// stay as they are.
//
// The load tools run with their client-side commands disabled (MariaDB's --sandbox,
// --local-infile=0 and --one-database, SQLite's -safe): the file is outside input and may only
// hold SQL, and reads no file of this machine. SQLite's -safe also refuses ATTACH, so a file
// reaches no database but the copy. MariaDB's
// --one-database only skips statements made while another database is the current one, and a
// statement runs with the rights of the account the tool logs in with, so the load tool never
// logs in with the console's account, which holds the live database: it uses the load account
// (loadUserName), which holds the scratch database the file is loaded into and nothing else. A
// statement of the file that names the live database, itself or through a routine or trigger
// it makes, is refused by the server, and the import fails. Before each import the console
// makes that account or brings it up to date over its own connection where its account may
// manage accounts; elsewhere the database installer made it. It must log in and reach neither
// the live database nor the other scratch database nor hold a right on the whole server, else
// the import fails without loading anything; there is no fall-back to the console's account.
// The database password, or the load account's, reaches a MariaDB tool through an option file
// that only its owner can read, never through the command line. The mode comes from the
// caller, never from the tool's name.

#include <QSqlDatabase>
#include <QString>
#include <QThread>

class CSQLOperating : public QThread
{
    Q_OBJECT
public:
    enum Mode { Export = 0, Import = 1 };

    // Where the configuration lives. `engine` as in the /SQL/ENGINE setting: empty (or "sqlite")
    // for the embedded SQLite file `sqliteFile`, "mysql" for the database `name` on a MySQL or
    // MariaDB server reached with host, port, user and password.
    struct Database
    {
        QString engine;
        QString host;
        int port = 0;
        QString user;
        QString password;
        QString name;
        QString sqliteFile;

        bool isServer() const;
    };

    // The database the console works on: the /SQL/... values of TarvexConfig.ini (working
    // directory) as start-up reads them, an empty value taking the shipped default; the SQLite
    // file is "<data root>/<name>.db".
    static Database databaseFromSettings();

    // The bound on one tool run.
    static constexpr int DefaultTimeoutMs = 30000;

    // The scratch databases an import on a server creates and drops beside the database `name`:
    // the one the file is loaded into (and the replaced tables leave through), and the one the
    // data layer's tables are built and filled in before they replace the live ones. The
    // console's account needs every right on them as on `name` itself. A server name is at most 64
    // characters, so an import takes names of at most MaxServerNameLength. An import on a server
    // also needs a plain user name (letters, digits, '_' and '-', at most 64 characters): it goes
    // into the statements that make the load account.
    static QString importDatabaseName(const QString &name);
    static QString previousDatabaseName(const QString &name);
    static constexpr int MaxServerNameLength = 64 - 9; // "_previous"

    // The account the load tool logs in with on a server, so that a statement of the file that
    // names another database is refused by the server: `user` with "_load" appended, at the host
    // of the console's own account, holding every right on importDatabaseName(name) and no other
    // right. Its password is worked out from the console's database password (`password`, the
    // /SQL/PASS setting), so nothing more is stored: the hex of HMAC-SHA256 keyed by it over a
    // fixed label. The password goes only into the tool's owner-only option file, never into a
    // log or a statement.
    static QString loadUserName(const QString &user);
    static QString loadPassword(const QString &password);
    // The statements, in order, that create that account for the console's account `user` at
    // `host` or bring it up to date, with the server's stored form of its password
    // (`passwordHash`, "*" and the upper-case hex of SHA1(SHA1(password))): create it when
    // missing, set its password, drop every right it held, grant every right on the import's
    // scratch database. The list is empty unless `user` and `name` are plain names (letters,
    // digits, '_' and '-'; `user` up to 64 characters, so that with "_load" it stays a valid
    // MariaDB user name (up to 128 characters); `name` up to MaxServerNameLength) and `host` is
    // a host as the server shows it (letters, digits and ".:-_%").
    static QStringList loadAccountStatements(const QString &user, const QString &host,
        const QString &name, const QByteArray &passwordHash);

    CSQLOperating(const QString &toolPath, const QString &filePath, Mode mode,
        const Database &database, QObject *parent = nullptr);
    ~CSQLOperating() override;

    // Tests shorten the bound; the console keeps the default.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    Mode mode() const { return m_mode; }

    // The tool for `mode` and `engine`: the absolute path configured under Backup/DumpTool or
    // Backup/LoadTool of TarvexConfig.ini, else the first of the engine's tool names found in an
    // absolute folder of PATH. Never a path relative to the working directory; empty when none.
    static QString findTool(Mode mode, const QString &engine);
    // The first executable named `names` in an absolute folder of `searchPath` (PATH's form).
    static QString findProgram(const QStringList &names, const QString &searchPath);

signals:
    // Emitted once from the worker thread before finished(): whether the export or import was
    // completed as described above.
    void done(bool success);

protected:
    void run() override;

private:
    // Each step returns an empty text on success, else why it failed (for the log; never holds a
    // password).
    QString exportDatabase();
    QString importDatabase();
    QString runTool(const QStringList &arguments, const QString &inputFile,
        const QString &outputFile, const QString &workFolder);
    QStringList serverArguments(const QString &optionFile, const QString &user) const;
    QString writeOptionFile(const QString &folder, const QString &password) const;
    QString prepareLoadAccount(QSqlDatabase db);
    QString writeLoadInput(const QString &folder) const;
    QString checkSqliteCopy(const QString &freshFile);
    QString replaceSqliteTables(const QString &freshFile);
    QString replaceServerTables(QSqlDatabase db, const QString &createOptions);

    const QString m_toolPath;
    const QString m_filePath;
    const Mode m_mode;
    Database m_database;
    int m_timeoutMs = DefaultTimeoutMs;
};
