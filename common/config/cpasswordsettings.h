#pragma once
// The console's password settings: how passwords kept in TarvexConfig.ini (and in the shipped
// defaults file) are stored and read back.
//
// The console writes a password only in a protected form: "sbx1:" followed by the Base64 of a
// 24-byte nonce and the libsodium secret box (XSalsa20-Poly1305) of the password's UTF-8 bytes.
// The box is sealed with a per-install 32-byte key kept in "<data root>/TarvexConfig.key", a file
// that only its owner may read or write (created 0600 on the first protected write). A value
// without the prefix is a plain password from an older file and is read as it is, so existing
// files keep working. An empty value stays empty (callers read "empty" as "use the default").
//
// Nothing here logs a password, protected or not; failures are logged by key name only.

#include <QString>

class QSettings;

class CPasswordSettings
{
public:
    // The prefix that marks a protected value.
    static QString protectedPrefix();
    // "<data root>/TarvexConfig.key".
    static QString keyFilePath();

    // The password stored under `key` of `settings` (relative to its current group or array
    // element): a protected value is opened, a plain one returned as it is. A protected value that
    // cannot be opened (key file missing or replaced, value altered) gives an empty text.
    static QString read(const QSettings &settings, const QString &key);
    // Stores `password` under `key` in the protected form (an empty password as an empty value).
    // False when the key file cannot be created or read; then nothing is written.
    static bool write(QSettings &settings, const QString &key, const QString &password);

    // The stored form of a password; empty for an empty password or when the key is unavailable.
    static QString protect(const QString &password);
    // The password a stored value holds: see read().
    static QString reveal(const QString &stored);
    static bool isProtected(const QString &stored);

    CPasswordSettings() = delete;
};
