#pragma once
// Console user passwords as the database keeps them: libsodium's crypto_pwhash_str (Argon2id,
// a random salt per hash, the parameters inside the text it returns). The cost is the
// INTERACTIVE level (2 passes over 64 MiB, well under a second): a login or a user write waits
// for one hash, and guessing from a stolen database costs the same per try.

#include <QByteArray>

namespace PasswordHash {

// The hash text of `password`, or an empty array when the hash cannot be made (out of memory).
QByteArray hash(const QByteArray &password);

// Whether `password` is the one `hashText` was made from. An empty or malformed hash matches
// nothing.
bool verify(const QByteArray &hashText, const QByteArray &password);

// Overwrites `secret` in place so the password does not linger in freed memory.
void wipe(QByteArray &secret);

} // namespace PasswordHash
