/*
 * Decides what goes into cadusuario.senha. The column's declared width is read from
 * information_schema. A hash is stored only when the schema is managed and the column is wide
 * enough to hold one. Otherwise the plain password is kept, and it is refused when it is too long
 * for the column.
 */
#include "stores/passwordstorage.h"

#include "core/errors.h"
#include "core/passwords.h"
#include "core/sql.h"
#include "db/migrations.h"

#include <sodium.h>

namespace kav {

namespace {
// The declared width of cadusuario.senha in characters; 0 when unlimited or unknown.
qint64 passwordColumnWidth(const Sql &sql)
{
    // With no such column, the scalar is null and toLongLong gives 0, which reads as unlimited.
    return sql
        .scalar(QStringLiteral("select character_maximum_length from information_schema.columns "
                               "where table_schema = database() and table_name = ? "
                               "and column_name = ?"),
                {QStringLiteral("cadusuario"), QStringLiteral("senha")})
        .toLongLong();
}
} // namespace

bool storesPasswordHashes(const Sql &sql)
{
    // crypto_pwhash_STRBYTES counts the terminating zero.
    return isManagedSchema(sql) && passwordColumnWidth(sql) >= qint64(crypto_pwhash_STRBYTES - 1);
}

QString passwordForStorage(const Sql &sql, const QString &password)
{
    if (storesPasswordHashes(sql))
        return hashPassword(password);
    const qint64 width = passwordColumnWidth(sql);
    // toUcs4 counts code points, matching a width counted in characters. For example, with a width
    // of 10, an 11-character password throws. A width of 0 skips the check.
    if (width > 0 && password.toUcs4().size() > width)
        throw DbError(QStringLiteral("A senha pode ter no máximo %1 caracteres neste banco de dados.")
                          .arg(width));
    return password;
}

} // namespace kav
