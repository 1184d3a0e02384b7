#pragma once
// The console's account on its own database server, as the installer sets it up: the statements
// that create the account or bring it up to date, so that it holds exactly the rights the console
// needs: everything on its database and on the two scratch databases a configuration import
// works in, nothing on any other database. Beside it the import's load account
// (CSQLOperating::loadUserName), which holds every right on the scratch database the file is
// loaded into and nothing else, so that a statement of an imported file never reaches the live
// database. A console whose account may not manage accounts relies on this one.
//
// Names go into the statements as identifiers and must be plain (isPlainName); the passwords
// go in only as the server's stored hashes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace DatabaseAccount {

// Letters, digits and '_', 1 to 64 characters: a user or database name that can go into a
// statement as it is.
bool isPlainName(const QByteArray &name);

// The server's stored form of a password ("*" and the upper-case hex of SHA1(SHA1(password))),
// so that the password itself never appears in a statement or on a command line.
QByteArray passwordHash(QByteArrayView password);

// The databases the account gets every right on: `database` and, when its name leaves room for
// them, the import's scratch databases.
QList<QByteArray> databases(const QByteArray &database);

// A database name as a GRANT takes it, quoted, with '_' and '%' escaped: unescaped they are
// wildcards, and "velmora_import" would also grant "velmoraXimport".
QByteArray grantPattern(const QByteArray &database);

// The stored hash of the load account's password, worked out from the console's database
// password (CSQLOperating::loadPassword).
QByteArray loadPasswordHash(const QString &password);

// The statements, in order, for 'user'@'host' on `database`: create the account when missing,
// set its password hash, drop every right it held and grant the rights above; then the same for
// the load account with `loadPasswordHash` (none when `database` is too long for an import).
QList<QByteArray> statements(const QByteArray &user, const QByteArray &host,
    const QByteArray &database, const QByteArray &passwordHash, const QByteArray &loadPasswordHash);

} // namespace DatabaseAccount
