#include "csqloperating.h"

#include "cdatabasesettings.h"
#include "orvanepaths.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

namespace {

// Names that go into SQL as identifiers or into file names: the database names the data layer
// accepts (letters, digits, '_' and '-').
bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(name).hasMatch();
}

QString quotedServerName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString quotedSqliteName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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

QString CSQLOperating::writeOptionFile(const QString &folder) const
{
    // Inside a folder only the owner can enter, and itself owner-only: no other account can read
    // the password while the tool runs.
    const QString path = QDir(folder).filePath(QStringLiteral("client.cnf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QString();
    QByteArray text = "[client]\n";
    if (!m_database.password.isEmpty())
        text += "password=" + optionFileValue(m_database.password) + '\n';
    const bool written = file.write(text) == text.size();
    text.fill(' ');
    return written ? path : QString();
}

QStringList CSQLOperating::serverArguments(const QString &optionFile) const
{
    // The option file must come first; it is the only one read, so no personal or system option
    // file changes where the tool connects.
    return { QStringLiteral("--defaults-file=") + optionFile,
        QStringLiteral("--host=") + m_database.host,
        QStringLiteral("--port=") + QString::number(m_database.port),
        QStringLiteral("--user=") + m_database.user,
        QStringLiteral("--default-character-set=utf8mb4") };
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
        const QString optionFile = writeOptionFile(work.path());
        if (optionFile.isEmpty())
            return QStringLiteral("cannot write the tool's option file");
        arguments = serverArguments(optionFile);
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

QString CSQLOperating::importDatabase()
{
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("no temporary folder");
    if (!QFileInfo(m_filePath).isFile())
        return QStringLiteral("the file is missing");

    if (!m_database.isServer()) {
        if (!QFileInfo::exists(m_database.sqliteFile))
            return QStringLiteral("the database file is missing");
        const QString fresh = QDir(work.path()).filePath(QStringLiteral("fresh.db"));
        const QString failure = runTool(
            { QStringLiteral("-batch"), QStringLiteral("-bail"), QStringLiteral("-safe"), fresh },
            m_filePath, QString(), work.path());
        if (!failure.isEmpty())
            return failure;
        return replaceSqliteTables(fresh);
    }

    const QString optionFile = writeOptionFile(work.path());
    if (optionFile.isEmpty())
        return QStringLiteral("cannot write the tool's option file");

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

    const QString scratch = importDatabaseName(m_database.name);
    QString failure
        = execute(query, QStringLiteral("DROP DATABASE IF EXISTS ") + quotedServerName(scratch));
    if (failure.isEmpty())
        failure = execute(query,
            QStringLiteral("CREATE DATABASE %1 CHARACTER SET %2 COLLATE %3")
                .arg(quotedServerName(scratch), charset, collation));
    if (failure.isEmpty()) {
        QStringList arguments = serverArguments(optionFile);
        arguments << QStringLiteral("--batch") << QStringLiteral("--sandbox")
                  << QStringLiteral("--one-database") << scratch;
        failure = runTool(arguments, m_filePath, QString(), work.path());
    }
    if (failure.isEmpty())
        failure = replaceServerTables(db);
    execute(query, QStringLiteral("DROP DATABASE IF EXISTS ") + quotedServerName(scratch));
    return failure;
}

QString CSQLOperating::replaceServerTables(QSqlDatabase db)
{
    const QString live = m_database.name;
    const QString scratch = importDatabaseName(live);
    const QString previous = previousDatabaseName(live);

    auto baseTables = [&db](const QString &schema, QStringList *tables) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"));
        query.addBindValue(schema);
        if (!query.exec())
            return false;
        while (query.next())
            tables->append(query.value(0).toString());
        return true;
    };
    QStringList loaded;
    QStringList current;
    if (!baseTables(scratch, &loaded) || !baseTables(live, &current))
        return QStringLiteral("cannot list the tables: %1").arg(db.lastError().text());
    if (loaded.isEmpty())
        return QString();

    QSqlQuery query(db);
    QString failure
        = execute(query, QStringLiteral("DROP DATABASE IF EXISTS ") + quotedServerName(previous));
    if (failure.isEmpty())
        failure = execute(query, QStringLiteral("CREATE DATABASE ") + quotedServerName(previous));
    if (!failure.isEmpty())
        return failure;

    // One RENAME TABLE moves every pair at once: other sessions see the old tables or the new
    // ones, never a mix, and a failure leaves every table where it was.
    const QSet<QString> existing(current.cbegin(), current.cend());
    QStringList moves;
    for (const QString &table : std::as_const(loaded)) {
        const QString name = quotedServerName(table);
        if (existing.contains(table))
            moves << QStringLiteral("%1.%2 TO %3.%2")
                         .arg(quotedServerName(live), name, quotedServerName(previous));
        moves << QStringLiteral("%1.%2 TO %3.%2")
                     .arg(quotedServerName(scratch), name, quotedServerName(live));
    }
    failure = execute(query, QStringLiteral("RENAME TABLE ") + moves.join(QStringLiteral(", ")));
    execute(query, QStringLiteral("DROP DATABASE IF EXISTS ") + quotedServerName(previous));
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

    struct Object
    {
        QString type;
        QString name;
        QString sql;
    };
    QList<Object> objects;
    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM fresh.sqlite_master "
                                   "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
                                   "ESCAPE '\\' ORDER BY CASE type WHEN 'table' THEN 0 "
                                   "WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, rowid")))
        return query.lastError().text();
    while (query.next())
        objects.append(
            { query.value(0).toString(), query.value(1).toString(), query.value(2).toString() });
    query.finish();

    bool hasSequence = false;
    if (query.exec(QStringLiteral("SELECT 1 FROM fresh.sqlite_master WHERE name = "
                                  "'sqlite_sequence'")))
        hasSequence = query.next();
    query.finish();

    QString failure = execute(query, QStringLiteral("BEGIN IMMEDIATE"));
    if (!failure.isEmpty())
        return failure;
    for (const Object &object : std::as_const(objects)) {
        if (!failure.isEmpty())
            break;
        const QString name = quotedSqliteName(object.name);
        if (object.type == QLatin1String("table")) {
            // Dropping the live table also drops its indexes and triggers; the copy brings its
            // own.
            failure = execute(query, QStringLiteral("DROP TABLE IF EXISTS main.") + name);
            if (failure.isEmpty())
                failure = execute(query, object.sql);
            if (failure.isEmpty())
                failure = execute(
                    query, QStringLiteral("INSERT INTO main.%1 SELECT * FROM fresh.%1").arg(name));
            if (failure.isEmpty() && hasSequence) {
                query.prepare(QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ?"));
                query.addBindValue(object.name);
                const bool cleared = query.exec();
                query.prepare(QStringLiteral("INSERT INTO main.sqlite_sequence "
                                             "SELECT * FROM fresh.sqlite_sequence WHERE name = ?"));
                query.addBindValue(object.name);
                // main.sqlite_sequence exists only when a copied table uses AUTOINCREMENT.
                if (cleared && !query.exec())
                    failure = query.lastError().text();
            }
        } else if (object.type == QLatin1String("view")) {
            failure = execute(query, QStringLiteral("DROP VIEW IF EXISTS main.") + name);
            if (failure.isEmpty())
                failure = execute(query, object.sql);
        } else {
            failure = execute(query, object.sql);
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
