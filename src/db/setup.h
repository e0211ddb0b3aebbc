#pragma once

#include <QString>
#include <optional>

namespace kav {

class TConexao;

// Creates the connection's schema when it does not exist, then brings it to the latest version.
// Throws DbError.
void createOrUpgradeSchema(TConexao &conexao);

// At the first start there is nobody to sign in: creates the user ADMIN with profile 1 and a
// random password, written to passwordFile (readable by the owner only). Returns the password
// when a user was created, nothing when cadusuario already had users.
std::optional<QString> ensureFirstAdministrator(TConexao &conexao, const QString &passwordFile);

} // namespace kav
