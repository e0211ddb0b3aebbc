#pragma once

#include <QString>
#include <optional>

namespace kav {

class TConexao;
struct SignedInUser;

namespace accessText {
inline const QString title = QStringLiteral("Atenção");
// %1: the caption of the action the screen belongs to.
inline const QString notAllowed = QStringLiteral(
    "Seu perfil não tem permissão para abrir esta tela (%1). "
    "Solicite a liberação ao administrador do sistema.");
inline const QString administratorsOnly = QStringLiteral(
    "Somente usuários do perfil 1 (administrador) podem abrir o Cadastro da Empresa.");
inline const QString administratorsOnlyUsers = QStringLiteral(
    "Somente usuários do perfil 1 (administrador) podem abrir o Cadastro de Usuários.");
inline const QString administratorsOnlyBackup = QStringLiteral(
    "Somente usuários do perfil 1 (administrador) podem fazer e restaurar cópias de segurança.");
} // namespace accessText

// Whether the profile grants the action. An action without a cadperfil column is open to every
// profile. Otherwise the profile's flag must be S (either case); a profile code that is not
// written as plain digits, or that names no row, grants nothing. Throws DbError.
bool profileAllows(TConexao &conexao, const QString &profileCode, const QString &actionName);

// Why the user may not open the screen of that action, or nothing when they may. A screen
// reserved to administrators also needs the profile to read exactly "1", and is refused with
// the given text. Throws DbError.
std::optional<QString> refusalForScreen(TConexao &conexao, const SignedInUser &user,
                                        const QString &actionName, bool administratorsOnly,
                                        const QString &administratorsOnlyText =
                                            accessText::administratorsOnly);

} // namespace kav
