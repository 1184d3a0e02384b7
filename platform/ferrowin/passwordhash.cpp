/*
 * Makes and checks password hashes with libsodium, which must be initialised before use, so both
 * directions call ready() first and report failure when it fails.
 */
#include "passwordhash.h"

#include <sodium.h>

#include <cstring>

namespace PasswordHash {

namespace {

bool ready()
{
    // Safe to call from any thread and more than once; negative only when no random source.
    return sodium_init() >= 0;
}

} // namespace

QByteArray hash(const QByteArray &password)
{
    if (!ready())
        return QByteArray();
    char text[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(text, password.constData(),
            static_cast<unsigned long long>(password.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QByteArray();
    // Copies up to the first zero byte, so the unused tail of the buffer is dropped.
    return QByteArray(text);
}

bool verify(const QByteArray &hashText, const QByteArray &password)
{
    // The size limit keeps room for a terminator in the zeroed buffer below.
    if (hashText.isEmpty() || hashText.size() >= crypto_pwhash_STRBYTES || !ready())
        return false;
    char text[crypto_pwhash_STRBYTES] = {};
    std::memcpy(text, hashText.constData(), static_cast<std::size_t>(hashText.size()));
    return crypto_pwhash_str_verify(
               text, password.constData(), static_cast<unsigned long long>(password.size()))
        == 0;
}

void wipe(QByteArray &secret)
{
    // A plain memset before clear() could be optimised away; sodium_memzero is not.
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), static_cast<std::size_t>(secret.size()));
    secret.clear();
}

} // namespace PasswordHash
