#include "cpasswordsettings.h"

#include "orvanepaths.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *KeyFileName = "TarvexConfig.key";
constexpr const char *Prefix = "sbx1:";

// A key held in memory only as long as one call needs it; wiped when it goes.
struct SecretKey
{
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    SecretKey() { sodium_memzero(bytes, sizeof bytes); }
    ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
    SecretKey(const SecretKey &) = delete;
    SecretKey &operator=(const SecretKey &) = delete;
};

bool sodiumReady()
{
    // sodium_init is safe to call from several threads and more than once.
    return sodium_init() >= 0;
}

// Moves `size` bytes with `step` (one read or write from an offset), going on after a signal
// cut a call short.
template<typename Step>
bool transferAll(size_t size, Step step)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += static_cast<size_t>(moved);
    }
    return true;
}

bool readAll(int fd, unsigned char *buffer, size_t size)
{
    return transferAll(size, [&](size_t done) { return ::read(fd, buffer + done, size - done); });
}

bool writeAll(int fd, const unsigned char *buffer, size_t size)
{
    return transferAll(size, [&](size_t done) { return ::write(fd, buffer + done, size - done); });
}

enum class KeyState { Loaded, Missing, Unusable };

// Reads the key file. A file that others may read is made private again first: the key is only
// worth anything while nobody else has it. A file of the wrong size or owner is never replaced:
// values sealed with it would be lost for good.
KeyState loadKey(const QByteArray &path, SecretKey &key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Unusable;
    struct stat info
    {
    };
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_size == static_cast<off_t>(sizeof key.bytes);
    if (ok && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ok = ok && readAll(fd, key.bytes, sizeof key.bytes);
    ::close(fd);
    return ok ? KeyState::Loaded : KeyState::Unusable;
}

// Creates the key file when there is none. The key is written to a private temporary file that
// is then linked under the final name, so a second process starting at the same moment either
// wins or reads the key the first one wrote; nobody ever reads a half-written key.
bool createKey(const QByteArray &path)
{
    // A random name of its own, so two threads or processes never share the temporary file.
    unsigned char tag[8];
    randombytes_buf(tag, sizeof tag);
    const QByteArray temporary
        = path + ".tmp." + QByteArray(reinterpret_cast<const char *>(tag), sizeof tag).toHex();
    const int fd
        = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    SecretKey key;
    crypto_secretbox_keygen(key.bytes);
    bool ok = writeAll(fd, key.bytes, sizeof key.bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(temporary.constData(), path.constData()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(temporary.constData());
    return ok;
}

bool obtainKey(SecretKey &key, bool createWhenMissing)
{
    if (!sodiumReady())
        return false;
    const QByteArray path = QFile::encodeName(CPasswordSettings::keyFilePath());
    const KeyState state = loadKey(path, key);
    if (state != KeyState::Missing || !createWhenMissing)
        return state == KeyState::Loaded;
    return createKey(path) && loadKey(path, key) == KeyState::Loaded;
}

// QSettings reads an unquoted value with commas as a list; a plain legacy password may hold one.
QString storedText(const QVariant &value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString CPasswordSettings::protectedPrefix()
{
    return QString::fromLatin1(Prefix);
}

QString CPasswordSettings::keyFilePath()
{
    return Orvane::dataRoot() + QLatin1Char('/') + QString::fromLatin1(KeyFileName);
}

bool CPasswordSettings::isProtected(const QString &stored)
{
    return stored.startsWith(protectedPrefix());
}

QString CPasswordSettings::protect(const QString &password)
{
    if (password.isEmpty())
        return QString();
    SecretKey key;
    if (!obtainKey(key, true))
        return QString();
    QByteArray plain = password.toUtf8();
    QByteArray sealed(
        static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
            + plain.size(),
        Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), nonce, key.bytes);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return protectedPrefix() + QString::fromLatin1(sealed.toBase64());
}

QString CPasswordSettings::reveal(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(protectedPrefix().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &sealed = decoded.decoded;
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || sealed.size() < overhead)
        return QString();
    SecretKey key;
    if (!obtainKey(key, false))
        return QString();
    QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
        nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
        key.bytes);
    if (opened != 0)
        return QString();
    const QString password = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return password;
}

QString CPasswordSettings::read(const QSettings &settings, const QString &key)
{
    const QString stored = storedText(settings.value(key));
    const QString password = reveal(stored);
    if (password.isEmpty() && !stored.isEmpty())
        qWarning() << "protected password setting" << key
                   << "cannot be opened; the key file or the value changed";
    return password;
}

bool CPasswordSettings::write(QSettings &settings, const QString &key, const QString &password)
{
    const QString stored = protect(password);
    if (stored.isEmpty() && !password.isEmpty()) {
        qWarning() << "password setting" << key << "not written: no key file at" << keyFilePath();
        return false;
    }
    settings.setValue(key, stored);
    return true;
}
