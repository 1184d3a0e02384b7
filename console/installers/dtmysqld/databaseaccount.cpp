/*
 * Turns names and password hashes into the SQL text that sets up the two accounts. statements()
 * puts it together, with databases() choosing what to grant on and grantPattern() quoting each
 * name; nothing is run here, and the caller adds the separators.
 */
#include "databaseaccount.h"

#include "backup/csqloperating.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace DatabaseAccount {

bool isPlainName(const QByteArray &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(QString::fromUtf8(name)).hasMatch();
}

QByteArray passwordHash(QByteArrayView password)
{
    // The second round takes the 20 raw bytes of the first, not their hex text; the result is '*'
    // and 40 digits, 41 characters.
    const QByteArray once = QCryptographicHash::hash(password, QCryptographicHash::Sha1);
    return '*' + QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper();
}

QList<QByteArray> databases(const QByteArray &database)
{
    QList<QByteArray> names { database };
    // A longer name the import refuses anyway, and its scratch names would not be valid names.
    if (database.size() <= CSQLOperating::MaxServerNameLength) {
        const QString name = QString::fromUtf8(database);
        names << CSQLOperating::importDatabaseName(name).toUtf8()
              << CSQLOperating::previousDatabaseName(name).toUtf8();
    }
    return names;
}

QByteArray grantPattern(const QByteArray &database)
{
    QByteArray escaped;
    for (const char c : database) {
        // The backslash is the escape character itself, so it is doubled. velmora_import becomes
        // velmora\_import between backquotes.
        if (c == '_' || c == '%' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return '`' + escaped + '`';
}

QByteArray loadPasswordHash(const QString &password)
{
    return passwordHash(CSQLOperating::loadPassword(password).toUtf8());
}

QList<QByteArray> statements(const QByteArray &user, const QByteArray &host,
    const QByteArray &database, const QByteArray &passwordHash, const QByteArray &loadPasswordHash)
{
    const QByteArray account = "'" + user + "'@'" + host + "'";
    // Order matters: CREATE leaves an existing account as it is, so ALTER must follow to set the
    // password, and the REVOKE must come before the grants or it would take them away again.
    QList<QByteArray> result {
        "CREATE USER IF NOT EXISTS " + account,
        "ALTER USER " + account + " IDENTIFIED BY PASSWORD '" + passwordHash + "'",
        // An account made before held its database unescaped, a pattern wider than the name.
        "REVOKE ALL PRIVILEGES, GRANT OPTION FROM " + account,
    };
    for (const QByteArray &name : databases(database))
        result << "GRANT ALL PRIVILEGES ON " + grantPattern(name) + ".* TO " + account;
    const QStringList load = CSQLOperating::loadAccountStatements(QString::fromUtf8(user),
        QString::fromUtf8(host), QString::fromUtf8(database), loadPasswordHash);
    for (const QString &statement : load)
        result << statement.toUtf8();
    return result;
}

} // namespace DatabaseAccount
