#pragma once

#include <QString>

namespace kav {

class Sql;

// Whether cadusuario.senha keeps Argon2id hashes: only on a schema Kavelor manages, and only
// where the column holds a hash whole. A schema shared with the firm's earlier software keeps
// the typed text, the one form that software can still sign its users in with. Throws DbError.
bool storesPasswordHashes(const Sql &sql);

// The text to write into cadusuario.senha for a newly chosen password: its hash where the
// schema keeps hashes, the password itself elsewhere. Throws DbError with a Portuguese message
// when the password is longer than the column, so nothing is ever cut.
QString passwordForStorage(const Sql &sql, const QString &password);

} // namespace kav
