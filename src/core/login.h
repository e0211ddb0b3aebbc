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
inline const QString sharedSchemaTitle = QStringLiteral("Senhas dos usuários");
inline const QString sharedSchema = QStringLiteral(
    "Este banco de dados não é mantido pelo Kavelor: ele é compartilhado com o sistema anterior "
    "da empresa. Por isso as senhas dos usuários continuam guardadas como o sistema anterior as "
    "guarda (o texto da senha, sem criptografia), para que ele ainda possa conferi-las; o "
    "Kavelor confere as senhas sem enviá-las ao servidor.\n\n"
    "Quando todas as estações usarem o Kavelor, passe a empresa para ele rodando "
    "\"kavelor --setup\" neste banco de dados (faça uma cópia antes). A partir daí as senhas "
    "são guardadas cifradas.");
} // namespace loginText

enum class SignInResult { MissingField, WrongCredentials, Inactive, SignedIn };

// The columns every later screen expects to read from the signed-in user's row.
QStringList signInColumns();

// Looks the user up by name in cadusuario, checks the password here and, on success, fills the
// user record. A row that still holds a plain-text password is re-stored as a hash when it
// matches, where the schema keeps hashes (storesPasswordHashes); elsewhere it stays as it is.
// Throws DbError for a failure of the data layer.
SignInResult signIn(TConexao &conexao, const QString &name, const QString &password,
                    SignedInUser &user);

// Whether the signed-in user should hear loginText::sharedSchema: profile 1 on a schema this
// program does not manage, whose passwords stay as the earlier software keeps them.
bool warnsOfSharedSchema(TConexao &conexao, const SignedInUser &user);

} // namespace kav
