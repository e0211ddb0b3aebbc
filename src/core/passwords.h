#pragma once

#include <QString>

namespace kav {

// Passwords are kept as Argon2id hashes of the upper-cased text, so the sign-in still matches
// without regard to case.
QString hashPassword(const QString &password);
bool isPasswordHash(const QString &stored);
// True when the typed password matches what is stored: a hash, or the plain text an older
// program wrote (compared without regard to case).
bool passwordMatches(const QString &stored, const QString &typed);
// A random password a user can type into the seven-character, lower-case sign-in field.
QString randomPassword(int length = 7);

} // namespace kav
