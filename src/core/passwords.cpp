/*
 * Hashes, recognises and checks sign-in passwords with libsodium's Argon2 functions, and makes
 * random ones. Every entry point that uses the library first calls initSodium, whose static flag
 * runs sodium_init once and throws DbError on each later call if that failed.
 */
#include "core/passwords.h"

#include "core/errors.h"

#include <sodium.h>

namespace kav {

namespace {
void initSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}
} // namespace

QString hashPassword(const QString &password)
{
    initSodium();
    // Upper-casing before hashing is what lets passwordMatches accept the typed text in any case.
    const QByteArray plain = password.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(QStringLiteral("Memória insuficiente para gravar a senha."));
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (isPasswordHash(stored)) {
        initSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray plain = typed.toUpper().toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                        quint64(plain.size()))
               == 0;
    }
    // A plain-text row: an empty stored value never matches, so a blank password cannot sign in.
    return !stored.isEmpty() && stored.compare(typed, Qt::CaseInsensitive) == 0;
}

QString randomPassword(int length)
{
    initSodium();
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    // Leaves out the terminating null, so randombytes_uniform picks evenly among the letters and
    // digits only.
    const quint32 size = sizeof(alphabet) - 1;
    QString result;
    for (int i = 0; i < length; ++i)
        result += QLatin1Char(alphabet[randombytes_uniform(size)]);
    return result;
}

} // namespace kav
