#include "csqloperating.h"

#include "cdatabasesettings.h"
#include "ferrowinschema.h"
#include "orvanepaths.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>

namespace {

// Names that go into SQL as identifiers or into file names: the database names the data layer
// accepts (letters, digits, '_' and '-').
bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(name).hasMatch();
}

// The host part of an account as the server shows it in CURRENT_USER(): a name, an address or
// a pattern of them, nothing that could end a quoted text.
bool isAccountHost(const QString &host)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.:_%-]{1,255}$"));
    return plain.match(host).hasMatch();
}

// A database name as a GRANT takes it, quoted, with '_' and '%' escaped: unescaped they are
// wildcards, and "velmora_import" would also grant "velmoraXimport".
QString grantPattern(const QString &database)
{
    QString escaped;
    for (const QChar c : database) {
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

// The server's stored form of a password for its native log-in: the statements that set the
// load account's password carry this, never the password itself.
QByteArray storedPasswordHash(const QString &password)
{
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return '*' + QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper();
}

QString quotedServerName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

// A value in an option file of the MariaDB clients: double quotes, with the escapes the clients
// read back.
QByteArray optionFileValue(const QString &value)
{
    QByteArray escaped;
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '"':
            escaped += "\\\"";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            escaped += c;
        }
    }
    return '"' + escaped + '"';
}

QString lastLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const qint64 keep = 1024;
    if (file.size() > keep)
        file.seek(file.size() - keep);
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Removes a database connection of this thread once no handle to it is left.
class ConnectionScope
{
public:
    ConnectionScope(const QString &driver, const QString &name)
        : m_name(name)
    {
        QSqlDatabase::addDatabase(driver, m_name);
    }
    ~ConnectionScope()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QString execute(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return QString();
    return query.lastError().text();
}

QString recreateServerDatabase(QSqlQuery &query, const QString &name, const QString &createOptions)
{
    QString failure
        = execute(query, QStringLiteral("DROP DATABASE IF EXISTS ") + quotedServerName(name));
    if (failure.isEmpty())
        failure = execute(
            query, QStringLiteral("CREATE DATABASE ") + quotedServerName(name) + createOptions);
    return failure;
}

// A name read from a loaded file, fit for one log line. Such a name is only ever shown: it never
// goes into a statement.
QString shown(const QString &name)
{
    QString text = name.left(64);
    for (QChar &c : text) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A list for one log line: a file may make thousands of objects.
QString listed(const QStringList &items)
{
    constexpr int shownItems = 10;
    QString text = items.mid(0, shownItems).join(QStringLiteral(", "));
    if (items.size() > shownItems)
        text += QStringLiteral(" and %1 more").arg(items.size() - shownItems);
    return text;
}

// What a database holds: its tables, each with its columns (name to type as the engine reports
// it), and the objects that are neither tables nor indexes ("view x", "trigger y"), for the log.
struct CopyShape
{
    QMap<QString, QMap<QString, QString>> tables;
    QStringList others;
};

QString sqliteShape(const QSqlDatabase &db, CopyShape *shape)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master")))
        return query.lastError().text();
    while (query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        if (type == QLatin1String("table")) {
            // SQLite's own tables (sqlite_sequence, sqlite_stat1) are never copied.
            if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                shape->tables.insert(name, {});
        } else if (type != QLatin1String("index")) {
            shape->others << type + QLatin1Char(' ') + shown(name);
        }
    }
    query.finish();
    // table_xinfo also lists hidden and generated columns.
    query.prepare(QStringLiteral("SELECT name, type FROM pragma_table_xinfo(?)"));
    for (auto table = shape->tables.begin(); table != shape->tables.end(); ++table) {
        query.addBindValue(table.key());
        if (!query.exec())
            return query.lastError().text();
        while (query.next())
            table->insert(query.value(0).toString(), query.value(1).toString());
    }
    return QString();
}

QString serverShape(const QSqlDatabase &db, const QString &schema, CopyShape *shape)
{
    QSqlQuery query(db);
    auto rows = [&](const QString &sql, const std::function<void()> &take) {
        query.prepare(sql);
        query.addBindValue(schema);
        if (!query.exec())
            return false;
        while (query.next())
            take();
        return true;
    };
    const bool read
        = rows(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES "
                              "WHERE TABLE_SCHEMA = ?"),
              [&] {
                  const QString type = query.value(1).toString();
                  if (type == QLatin1String("BASE TABLE"))
                      shape->tables.insert(query.value(0).toString(), {});
                  else
                      shape->others
                          << type.toLower() + QLatin1Char(' ') + shown(query.value(0).toString());
              })
        && rows(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS "
                               "WHERE TRIGGER_SCHEMA = ?"),
            [&] { shape->others << QStringLiteral("trigger ") + shown(query.value(0).toString()); })
        && rows(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                               "WHERE ROUTINE_SCHEMA = ?"),
            [&] {
                shape->others << query.value(0).toString().toLower() + QLatin1Char(' ')
                        + shown(query.value(1).toString());
            })
        && rows(QStringLiteral("SELECT EVENT_NAME FROM information_schema.EVENTS "
                               "WHERE EVENT_SCHEMA = ?"),
            [&] { shape->others << QStringLiteral("event ") + shown(query.value(0).toString()); })
        && rows(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE "
                               "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ?"),
            [&] {
                const auto table = shape->tables.find(query.value(0).toString());
                if (table != shape->tables.end())
                    table->insert(query.value(1).toString(), query.value(2).toString());
            });
    return read ? QString() : query.lastError().text();
}

// How the columns of a loaded table differ from the data layer's; empty when they do not.
QString columnDifferences(
    const QMap<QString, QString> &loaded, const QMap<QString, QString> &expected)
{
    QStringList missing;
    QStringList extra;
    QStringList retyped;
    for (auto column = expected.cbegin(); column != expected.cend(); ++column) {
        const auto found = loaded.constFind(column.key());
        if (found == loaded.cend())
            missing << column.key();
        else if (*found != *column)
            retyped << QStringLiteral("the column %1 is %2, not %3")
                           .arg(column.key(), shown(*found), *column);
    }
    for (auto column = loaded.cbegin(); column != loaded.cend(); ++column) {
        if (!expected.contains(column.key()))
            extra << shown(column.key());
    }
    QStringList differences;
    if (!missing.isEmpty())
        differences << QStringLiteral("lacks the columns ") + missing.join(QStringLiteral(", "));
    if (!extra.isEmpty())
        differences << QStringLiteral("has the columns ") + listed(extra)
                + QStringLiteral(" the data layer does not keep");
    differences << retyped;
    return differences.join(QStringLiteral(", "));
}

// Empty when `loaded` holds exactly the tables of `expected`, each with the same columns of the
// same types, and nothing but tables and indexes; else what differs.
QString compareShapes(const CopyShape &loaded, const CopyShape &expected)
{
    if (!loaded.others.isEmpty())
        return QStringLiteral("the file makes objects other than tables and indexes: %1")
            .arg(listed(loaded.others));
    if (loaded.tables.isEmpty())
        return QStringLiteral("the file leaves no tables (cut off before its end, or not a "
                              "configuration backup)");
    QStringList missing;
    QStringList extra;
    QStringList differing;
    for (auto table = expected.tables.cbegin(); table != expected.tables.cend(); ++table) {
        const auto found = loaded.tables.constFind(table.key());
        if (found == loaded.tables.cend())
            missing << table.key();
        else if (*found != *table)
            differing << QStringLiteral("the table %1: %2")
                             .arg(table.key(), columnDifferences(*found, *table));
    }
    for (auto table = loaded.tables.cbegin(); table != loaded.tables.cend(); ++table) {
        if (!expected.tables.contains(table.key()))
            extra << shown(table.key());
    }
    QStringList problems;
    if (!missing.isEmpty())
        problems
            << QStringLiteral("it lacks the tables %1").arg(missing.join(QStringLiteral(", ")));
    if (!extra.isEmpty())
        problems
            << QStringLiteral("it has tables the data layer does not keep: %1").arg(listed(extra));
    problems << differing;
    if (problems.isEmpty())
        return QString();
    return QStringLiteral("the file does not hold the data layer's tables: ")
        + problems.join(QStringLiteral("; "));
}

// The copy must have a layout the data layer loads: a version row, none above its own.
// `prefix` qualifies the table ("`db`." on a server, empty on SQLite).
QString checkLayoutVersion(const QSqlDatabase &db, const QString &prefix)
{
    const QString table = FerrowinSchema::layoutVersionTable();
    QString column;
    for (const FerrowinSchema::Table &known :
        FerrowinSchema::tables(FerrowinSchema::Engine::Sqlite)) {
        if (known.name == table)
            column = known.columns.value(0);
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT MAX(%1) FROM %2%3").arg(column, prefix, table)))
        return QStringLiteral("cannot read the layout version: %1").arg(query.lastError().text());
    const QVariant version = query.next() ? query.value(0) : QVariant();
    if (version.isNull())
        return QStringLiteral("the file holds no layout version");
    if (version.toLongLong() > FerrowinSchema::layoutVersion())
        return QStringLiteral("the file has layout %1; this console knows up to %2")
            .arg(version.toLongLong())
            .arg(FerrowinSchema::layoutVersion());
    return QString();
}

} // namespace

bool CSQLOperating::Database::isServer() const
{
    return engine.compare(QStringLiteral("mysql"), Qt::CaseInsensitive) == 0;
}

CSQLOperating::CSQLOperating(const QString &toolPath, const QString &filePath, Mode mode,
    const Database &database, QObject *parent)
    : QThread(parent)
    , m_toolPath(toolPath)
    , m_filePath(filePath)
    , m_mode(mode)
    , m_database(database)
{
}

CSQLOperating::~CSQLOperating()
{
    m_database.password.fill(QLatin1Char(' '));
    m_database.password.clear();
}

QString CSQLOperating::importDatabaseName(const QString &name)
{
    return name + QStringLiteral("_import");
}

QString CSQLOperating::previousDatabaseName(const QString &name)
{
    return name + QStringLiteral("_previous");
}

QString CSQLOperating::loadUserName(const QString &user)
{
    return user + QStringLiteral("_load");
}

QString CSQLOperating::loadPassword(const QString &password)
{
    // A fixed label: the same password on every run, for the installer and the console alike.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(QByteArrayLiteral("Orvane configuration import load"),
            password.toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

QStringList CSQLOperating::loadAccountStatements(
    const QString &user, const QString &host, const QString &name, const QByteArray &passwordHash)
{
    static const QRegularExpression storedHash(QStringLiteral("^\\*[0-9A-F]{40}$"));
    if (!isPlainName(user) || !isAccountHost(host) || !isPlainName(name)
        || name.size() > MaxServerNameLength
        || !storedHash.match(QString::fromLatin1(passwordHash)).hasMatch())
        return {};
    const QString account = QStringLiteral("'%1'@'%2'").arg(loadUserName(user), host);
    return {
        QStringLiteral("CREATE USER IF NOT EXISTS ") + account,
        QStringLiteral("ALTER USER %1 IDENTIFIED BY PASSWORD '%2'")
            .arg(account, QString::fromLatin1(passwordHash)),
        // Whatever it held before goes, so that it never holds more than the scratch database.
        QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM ") + account,
        QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2")
            .arg(grantPattern(importDatabaseName(name)), account),
    };
}

CSQLOperating::Database CSQLOperating::databaseFromSettings()
{
    CDatabaseSettings settings;
    Database database;
    database.engine = QString::fromUtf8(settings.engine());
    database.host = QString::fromUtf8(settings.host());
    database.port = settings.port();
    database.user = QString::fromUtf8(settings.user());
    database.password = QString::fromUtf8(settings.password());
    settings.clearPassword();
    database.name = QString::fromUtf8(settings.name());
    // The name becomes part of a path: only a plain name may.
    if (isPlainName(database.name))
        database.sqliteFile
            = Orvane::dataRoot() + QLatin1Char('/') + database.name + QStringLiteral(".db");
    return database;
}

QString CSQLOperating::findProgram(const QStringList &names, const QString &searchPath)
{
    for (const QString &name : names) {
        for (const QString &folder : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            // A relative entry (".", "bin") would make the tool depend on the working directory.
            if (!QDir::isAbsolutePath(folder))
                continue;
            const QFileInfo candidate(QDir(folder).filePath(name));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return QString();
}

QString CSQLOperating::findTool(Mode mode, const QString &engine)
{
    const QString key
        = mode == Export ? QStringLiteral("Backup/DumpTool") : QStringLiteral("Backup/LoadTool");
    const QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    const QString configured = settings.value(key).toString().trimmed();
    if (!configured.isEmpty()) {
        if (QDir::isAbsolutePath(configured))
            return configured;
        qWarning() << "Backup tool setting" << key << "is not an absolute path; ignored";
    }
    QStringList names;
    if (engine.compare(QStringLiteral("mysql"), Qt::CaseInsensitive) == 0)
        names = mode == Export
            ? QStringList { QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump") }
            : QStringList { QStringLiteral("mariadb"), QStringLiteral("mysql") };
    else
        names = QStringList { QStringLiteral("sqlite3") };
    return findProgram(names, qEnvironmentVariable("PATH"));
}

void CSQLOperating::run()
{
    QString failure;
    if (m_toolPath.isEmpty() || !QFileInfo(m_toolPath).isExecutable())
        failure = QStringLiteral("the tool \"%1\" is missing").arg(m_toolPath);
    else if (!m_database.engine.isEmpty() && !m_database.isServer()
        && m_database.engine.compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) != 0)
        failure = QStringLiteral("unknown database engine \"%1\"").arg(m_database.engine);
    else if (m_database.isServer()
        && (!isPlainName(m_database.name) || m_database.name.size() > MaxServerNameLength))
        failure = QStringLiteral("the database name is not a plain name of at most %1 characters")
                      .arg(MaxServerNameLength);
    else
        failure = m_mode == Export ? exportDatabase() : importDatabase();

    const char *what = m_mode == Export ? "Configuration export" : "Configuration import";
    if (failure.isEmpty())
        qDebug().noquote() << what << "to/from" << m_filePath << "completed";
    else
        qWarning().noquote() << what << "of" << m_filePath << "failed:" << failure;
    emit done(failure.isEmpty());
}

QString CSQLOperating::writeOptionFile(const QString &folder, const QString &password) const
{
    // Inside a folder only the owner can enter, and itself owner-only: no other account can read
    // the password while the tool runs.
    const QString path = QDir(folder).filePath(QStringLiteral("client.cnf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QString();
    QByteArray text = "[client]\n";
    if (!password.isEmpty())
        text += "password=" + optionFileValue(password) + '\n';
    const bool written = file.write(text) == text.size();
    text.fill(' ');
    return written ? path : QString();
}

QStringList CSQLOperating::serverArguments(const QString &optionFile, const QString &user) const
{
    // The option file must come first; it is the only one read, so no personal or system option
    // file changes where the tool connects.
    return { QStringLiteral("--defaults-file=") + optionFile,
        QStringLiteral("--host=") + m_database.host,
        QStringLiteral("--port=") + QString::number(m_database.port),
        QStringLiteral("--user=") + user, QStringLiteral("--default-character-set=utf8mb4") };
}

QString CSQLOperating::runTool(const QStringList &arguments, const QString &inputFile,
    const QString &outputFile, const QString &workFolder)
{
    QProcess process;
    process.setProgram(m_toolPath);
    process.setArguments(arguments);
    process.setWorkingDirectory(workFolder);
    const QString errorFile = QDir(workFolder).filePath(QStringLiteral("tool.err"));
    process.setStandardErrorFile(errorFile, QIODevice::Truncate);
    process.setStandardInputFile(inputFile.isEmpty() ? QProcess::nullDevice() : inputFile);
    process.setStandardOutputFile(
        outputFile.isEmpty() ? QProcess::nullDevice() : outputFile, QIODevice::Truncate);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MYSQL_PWD"));
    process.setProcessEnvironment(environment);

    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(m_timeoutMs))
        return QStringLiteral("the tool did not start: %1").arg(process.errorString());
    const int left = qMax(0, m_timeoutMs - int(clock.elapsed()));
    if (!process.waitForFinished(left)) {
        process.kill();
        process.waitForFinished(5000);
        return QStringLiteral("the tool did not finish within %1 ms and was stopped")
            .arg(m_timeoutMs);
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the tool crashed");
    if (process.exitCode() != 0)
        return QStringLiteral("the tool ended with exit code %1: %2")
            .arg(process.exitCode())
            .arg(lastLines(errorFile));
    return QString();
}

QString CSQLOperating::exportDatabase()
{
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("no temporary folder");

    // The dump goes beside the chosen file first, so that the final rename cannot cross file
    // systems and an older backup survives a failed dump.
    const QFileInfo target(m_filePath);
    QTemporaryFile dump(
        target.absolutePath() + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    if (!dump.open())
        return QStringLiteral("cannot write in %1").arg(target.absolutePath());
    dump.close();

    QStringList arguments;
    if (m_database.isServer()) {
        const QString optionFile = writeOptionFile(work.path(), m_database.password);
        if (optionFile.isEmpty())
            return QStringLiteral("cannot write the tool's option file");
        arguments = serverArguments(optionFile, m_database.user);
        arguments << QStringLiteral("--single-transaction") << QStringLiteral("--hex-blob")
                  << QStringLiteral("--skip-dump-date") << m_database.name;
    } else {
        if (!QFileInfo::exists(m_database.sqliteFile))
            return QStringLiteral("the database file is missing");
        arguments << QStringLiteral("-batch") << QStringLiteral("-bail")
                  << QStringLiteral("-readonly") << m_database.sqliteFile
                  << QStringLiteral(".dump");
    }
    const QString failure = runTool(arguments, QString(), dump.fileName(), work.path());
    if (!failure.isEmpty())
        return failure;
    if (std::rename(QFile::encodeName(dump.fileName()).constData(),
            QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return QStringLiteral("cannot replace %1").arg(target.absoluteFilePath());
    dump.setAutoRemove(false);
    return QString();
}

QString CSQLOperating::writeLoadInput(const QString &folder) const
{
    // The file, then one statement that fails when the file has left a transaction open: a load
    // tool rolls such a transaction back at the end of its input and still exits with 0, so a
    // file cut off before its COMMIT would otherwise pass for complete. SQLite cannot BEGIN
    // inside a transaction; MariaDB cannot SET TRANSACTION inside one. The leading ";" ends a
    // last statement the file left without one.
    const QByteArray check = m_database.isServer()
        ? QByteArray("\n;\nSET TRANSACTION READ WRITE;\n")
        : QByteArray("\n;\nBEGIN;\n");
    const QString path = QDir(folder).filePath(QStringLiteral("load.sql"));
    QFile source(m_filePath);
    QFile input(path);
    if (!source.open(QIODevice::ReadOnly)
        || !input.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || input.write(chunk) != chunk.size())
            return QString();
    }
    if (input.write(check) != check.size())
        return QString();
    return path;
}

QString CSQLOperating::importDatabase()
{
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("no temporary folder");
    if (!QFileInfo(m_filePath).isFile())
        return QStringLiteral("the file is missing");
    const QString input = writeLoadInput(work.path());
    if (input.isEmpty())
        return QStringLiteral("cannot read the file");

    if (!m_database.isServer()) {
        if (!QFileInfo::exists(m_database.sqliteFile))
            return QStringLiteral("the database file is missing");
        const QString fresh = QDir(work.path()).filePath(QStringLiteral("fresh.db"));
        QString failure = runTool(
            { QStringLiteral("-batch"), QStringLiteral("-bail"), QStringLiteral("-safe"), fresh },
            input, QString(), work.path());
        if (failure.isEmpty())
            failure = checkSqliteCopy(fresh);
        if (failure.isEmpty())
            failure = replaceSqliteTables(fresh);
        return failure;
    }

    // The user goes into statements that make the load account.
    if (!isPlainName(m_database.user))
        return QStringLiteral("the database user is not a plain name of at most 64 characters");

    const QString connection
        = QStringLiteral("CSQLOperating-%1").arg(reinterpret_cast<quintptr>(this));
    ConnectionScope scope(QStringLiteral("QMYSQL"), connection);
    QSqlDatabase db = scope.database();
    db.setHostName(m_database.host);
    db.setPort(m_database.port);
    db.setUserName(m_database.user);
    db.setPassword(m_database.password);
    if (!db.open())
        return QStringLiteral("cannot connect: %1").arg(db.lastError().text());

    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME "
                                 "FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"));
    query.addBindValue(m_database.name);
    if (!query.exec() || !query.next())
        return QStringLiteral("the database %1 does not exist").arg(m_database.name);
    const QString charset = query.value(0).toString();
    const QString collation = query.value(1).toString();
    if (!isPlainName(charset) || !isPlainName(collation))
        return QStringLiteral("unexpected character set of the database");
    const QString createOptions
        = QStringLiteral(" CHARACTER SET %1 COLLATE %2").arg(charset, collation);

    const QString scratch = importDatabaseName(m_database.name);
    QString failure = recreateServerDatabase(query, scratch, createOptions);
    if (failure.isEmpty())
        failure = prepareLoadAccount(db);
    if (failure.isEmpty()) {
        // The file is loaded by the load account, never by the console's own: a statement of the
        // file that names the live database, directly or in a routine or trigger, is refused by
        // the server.
        const QString optionFile = writeOptionFile(work.path(), loadPassword(m_database.password));
        if (optionFile.isEmpty()) {
            failure = QStringLiteral("cannot write the tool's option file");
        } else {
            QStringList arguments = serverArguments(optionFile, loadUserName(m_database.user));
            // The sandbox still lets LOAD DATA LOCAL INFILE read any file of this machine that
            // the console can read into a table of the copy, and so into the configuration.
            arguments << QStringLiteral("--batch") << QStringLiteral("--sandbox")
                      << QStringLiteral("--local-infile=0") << QStringLiteral("--one-database")
                      << scratch;
            failure = runTool(arguments, input, QString(), work.path());
        }
    }
    if (failure.isEmpty())
        failure = replaceServerTables(db, createOptions);
    execute(query, QStringLiteral("DROP DATABASE IF EXISTS ") + quotedServerName(scratch));
    execute(query,
        QStringLiteral("DROP DATABASE IF EXISTS ")
            + quotedServerName(previousDatabaseName(m_database.name)));
    return failure;
}

QString CSQLOperating::prepareLoadAccount(QSqlDatabase db)
{
    QSqlQuery query(db);
    QString host;
    if (query.exec(QStringLiteral("SELECT CURRENT_USER()")) && query.next()) {
        const QString current = query.value(0).toString();
        host = current.mid(current.lastIndexOf(QLatin1Char('@')) + 1);
    }
    if (!isAccountHost(host))
        return QStringLiteral("cannot tell the host of the database account");
    const QString user = loadUserName(m_database.user);
    const QString account = QStringLiteral("'%1'@'%2'").arg(user, host);
    const QString password = loadPassword(m_database.password);

    // Made or brought up to date where the console's account may manage accounts; elsewhere the
    // database installer made it, and it is taken as it is. The password goes in only as its
    // stored hash.
    const QStringList statements = loadAccountStatements(
        m_database.user, host, m_database.name, storedPasswordHash(password));
    for (const QString &statement : statements) {
        const QString refused = execute(query, statement);
        if (!refused.isEmpty()) {
            qDebug().noquote() << "Configuration import: the load account" << account
                               << "is not brought up to date and is used as it is:" << refused;
            break;
        }
    }

    // It must log in, and reach neither the live database nor the other scratch database nor
    // hold any right on the whole server; it never falls back to the console's own account.
    ConnectionScope scope(QStringLiteral("QMYSQL"), db.connectionName() + QStringLiteral("-load"));
    QSqlDatabase load = scope.database();
    load.setHostName(m_database.host);
    load.setPort(m_database.port);
    load.setUserName(user);
    load.setPassword(password);
    if (!load.open())
        return QStringLiteral("the load account %1 cannot log in: %2")
            .arg(account, load.lastError().text());
    QSqlQuery check(load);
    check.prepare(QStringLiteral(
        "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN (?, ?)"));
    check.addBindValue(m_database.name);
    check.addBindValue(previousDatabaseName(m_database.name));
    if (!check.exec())
        return QStringLiteral("cannot check the load account %1: %2")
            .arg(account, check.lastError().text());
    if (check.next())
        return QStringLiteral("the load account %1 holds rights on the database %2; it may hold "
                              "rights on %3 only")
            .arg(account, check.value(0).toString(), importDatabaseName(m_database.name));
    if (!check.exec(QStringLiteral("SELECT DISTINCT PRIVILEGE_TYPE FROM "
                                   "information_schema.USER_PRIVILEGES "
                                   "WHERE PRIVILEGE_TYPE <> 'USAGE'")))
        return QStringLiteral("cannot check the load account %1: %2")
            .arg(account, check.lastError().text());
    QStringList global;
    while (check.next())
        global << check.value(0).toString();
    if (!global.isEmpty())
        return QStringLiteral("the load account %1 holds rights on the whole server (%2); it "
                              "may hold rights on %3 only")
            .arg(account, listed(global), importDatabaseName(m_database.name));
    return QString();
}

QString CSQLOperating::replaceServerTables(QSqlDatabase db, const QString &createOptions)
{
    const QString live = m_database.name;
    const QString scratch = importDatabaseName(live);
    const QString built = previousDatabaseName(live);
    const std::vector<FerrowinSchema::Table> tables
        = FerrowinSchema::tables(FerrowinSchema::Engine::MySql);

    // The data layer's own tables, empty, made by its own statements: what the loaded copy must
    // match, and where its rows go before they replace the live tables.
    QSqlQuery query(db);
    QString failure = recreateServerDatabase(query, built, createOptions);
    if (failure.isEmpty())
        failure = execute(query, QStringLiteral("USE ") + quotedServerName(built));
    for (const FerrowinSchema::Table &table : tables) {
        for (const QString &statement : table.createStatements) {
            if (failure.isEmpty())
                failure = execute(query, statement);
        }
    }
    if (!failure.isEmpty())
        return QStringLiteral("cannot make the data layer's tables: %1").arg(failure);

    CopyShape loaded;
    CopyShape expected;
    failure = serverShape(db, scratch, &loaded);
    if (failure.isEmpty())
        failure = serverShape(db, built, &expected);
    if (failure.isEmpty())
        failure = compareShapes(loaded, expected);
    if (failure.isEmpty())
        failure = checkLayoutVersion(db, quotedServerName(scratch) + QLatin1Char('.'));
    if (!failure.isEmpty())
        return failure;

    for (const FerrowinSchema::Table &table : tables) {
        const QString columns = table.columns.join(QStringLiteral(", "));
        failure = execute(query,
            QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %4.%2")
                .arg(quotedServerName(built), table.name, columns, quotedServerName(scratch)));
        if (!failure.isEmpty())
            return QStringLiteral("the rows of %1 do not fit the data layer's table: %2")
                .arg(table.name, failure);
    }

    // The loaded tables go; the replaced ones take their place on their way out. One RENAME
    // TABLE moves every pair at once: other sessions see the old tables or the new ones, never
    // a mix, and a failure leaves every table where it was.
    failure = recreateServerDatabase(query, scratch, createOptions);
    if (!failure.isEmpty())
        return failure;
    QStringList current;
    query.prepare(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                 "WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"));
    query.addBindValue(live);
    if (!query.exec())
        return QStringLiteral("cannot list the tables: %1").arg(query.lastError().text());
    while (query.next())
        current << query.value(0).toString();
    QStringList moves;
    for (const FerrowinSchema::Table &table : tables) {
        if (current.contains(table.name))
            moves << QStringLiteral("%1.%2 TO %3.%2")
                         .arg(quotedServerName(live), table.name, quotedServerName(scratch));
        moves << QStringLiteral("%1.%2 TO %3.%2")
                     .arg(quotedServerName(built), table.name, quotedServerName(live));
    }
    return execute(query, QStringLiteral("RENAME TABLE ") + moves.join(QStringLiteral(", ")));
}

QString CSQLOperating::checkSqliteCopy(const QString &freshFile)
{
    const QString suffix = QString::number(reinterpret_cast<quintptr>(this));
    CopyShape expected;
    QString failure;
    {
        // The data layer's own tables, made by its own statements in an empty database.
        ConnectionScope scope(
            QStringLiteral("QSQLITE"), QStringLiteral("CSQLOperating-expected-") + suffix);
        QSqlDatabase reference = scope.database();
        reference.setDatabaseName(QStringLiteral(":memory:"));
        if (!reference.open())
            return reference.lastError().text();
        QSqlQuery query(reference);
        for (const FerrowinSchema::Table &table :
            FerrowinSchema::tables(FerrowinSchema::Engine::Sqlite)) {
            for (const QString &statement : table.createStatements) {
                if (failure.isEmpty())
                    failure = execute(query, statement);
            }
        }
        query.finish();
        if (failure.isEmpty())
            failure = sqliteShape(reference, &expected);
    }
    if (!failure.isEmpty())
        return QStringLiteral("cannot make the data layer's tables: %1").arg(failure);

    ConnectionScope scope(
        QStringLiteral("QSQLITE"), QStringLiteral("CSQLOperating-copy-") + suffix);
    QSqlDatabase copy = scope.database();
    copy.setDatabaseName(freshFile);
    copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!copy.open())
        return QStringLiteral("cannot open the loaded copy: %1").arg(copy.lastError().text());
    CopyShape loaded;
    failure = sqliteShape(copy, &loaded);
    if (failure.isEmpty())
        failure = compareShapes(loaded, expected);
    if (failure.isEmpty())
        failure = checkLayoutVersion(copy, QString());
    return failure;
}

QString CSQLOperating::replaceSqliteTables(const QString &freshFile)
{
    const QString connection
        = QStringLiteral("CSQLOperating-%1").arg(reinterpret_cast<quintptr>(this));
    ConnectionScope scope(QStringLiteral("QSQLITE"), connection);
    QSqlDatabase db = scope.database();
    db.setDatabaseName(m_database.sqliteFile);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return QStringLiteral("cannot open the database: %1").arg(db.lastError().text());

    QSqlQuery query(db);
    query.prepare(QStringLiteral("ATTACH DATABASE ? AS fresh"));
    query.addBindValue(freshFile);
    if (!query.exec())
        return QStringLiteral("cannot open the loaded copy: %1").arg(query.lastError().text());

    // Each table is made again by the data layer's own statements, so its indexes are the data
    // layer's and no trigger from before survives; only the rows come from the copy. Every name
    // is one of the data layer's.
    QString failure = execute(query, QStringLiteral("BEGIN IMMEDIATE"));
    if (!failure.isEmpty())
        return failure;
    for (const FerrowinSchema::Table &table :
        FerrowinSchema::tables(FerrowinSchema::Engine::Sqlite)) {
        if (failure.isEmpty())
            failure = execute(query, QStringLiteral("DROP TABLE IF EXISTS main.") + table.name);
        // Unqualified, they make the table and its indexes in main, never in the attached copy.
        for (const QString &statement : table.createStatements) {
            if (failure.isEmpty())
                failure = execute(query, statement);
        }
        if (failure.isEmpty()) {
            const QString columns = table.columns.join(QStringLiteral(", "));
            failure = execute(query,
                QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM fresh.%1")
                    .arg(table.name, columns));
            if (!failure.isEmpty())
                failure = QStringLiteral("the rows of %1 do not fit the data layer's table: %2")
                              .arg(table.name, failure);
        }
    }
    if (failure.isEmpty())
        failure = execute(query, QStringLiteral("COMMIT"));
    if (!failure.isEmpty())
        execute(query, QStringLiteral("ROLLBACK"));
    query.finish();
    execute(query, QStringLiteral("DETACH DATABASE fresh"));
    return failure;
}
