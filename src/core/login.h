#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class TConexao;
struct SignedInUser;

namespace loginText {
inline const QString title = QStringLiteral("Erro de login");
inline const QString fillAll = QStringLiteral("Preencha todos os campos para fazer login");
inline const QString wrong = QStringLiteral(
    "Credenciais erradas, tente novamente ou solicite uma senha ao administrador do sistema");
inline const QString inactive = QStringLiteral(
    "Usuário inativo. Solicite ao administrador do sistema a liberação do acesso.");
} // namespace loginText

enum class SignInResult { MissingField, WrongCredentials, Inactive, SignedIn };

// The columns every later screen expects to read from the signed-in user's row.
QStringList signInColumns();

// Checks the name and password against cadusuario and, on success, fills the user record.
// A row that still holds a plain-text password is re-stored as a hash when it matches.
// Throws DbError for a failure of the data layer.
SignInResult signIn(TConexao &conexao, const QString &name, const QString &password,
                    SignedInUser &user);

} // namespace kav
