/*
 * Prepares the database for first use: creates the schema if needed and migrates it, and seeds a
 * first administrator when no user exists. Creating the schema needs a connection with no schema
 * set, so createOrUpgradeSchema swaps the connection's settings and restores them on success and
 * on failure alike.
 */
#include "db/setup.h"

#include "core/conexao.h"
#include "core/errors.h"
#include "core/passwords.h"
#include "core/sql.h"
#include "db/migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kav {

void createOrUpgradeSchema(TConexao &conexao)
{
    const ConnectionSettings wanted = conexao.settings();
    ConnectionSettings serverOnly = wanted;
    // With no schema named, the open works even before the database exists.
    serverOnly.schema.clear();
    conexao.setSettings(serverOnly);
    try {
        conexao.open();
        Sql(conexao).exec(QStringLiteral("create database if not exists %1 "
                                         "character set utf8mb4 collate utf8mb4_unicode_ci")
                              .arg(quoteIdentifier(wanted.schema)));
    } catch (...) {
        // Closed and restored before rethrowing, so the caller never keeps the server-only
        // settings.
        conexao.close();
        conexao.setSettings(wanted);
        throw;
    }
    conexao.close();
    conexao.setSettings(wanted);
    conexao.open();
    migrate(conexao);
}

std::optional<QString> ensureFirstAdministrator(TConexao &conexao, const QString &passwordFile)
{
    const Sql sql(conexao);
    if (sql.scalar(QStringLiteral("select count(*) from cadusuario")).toInt() > 0)
        return std::nullopt;
    const QString password = randomPassword();

    QDir().mkpath(QFileInfo(passwordFile).absolutePath());
    QFile file(passwordFile);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The file is written before the user row: if writing fails, DbError leaves cadusuario empty
    // and the next start tries again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly))
        throw DbError(QStringLiteral("Não foi possível gravar %1: %2")
                          .arg(passwordFile, file.errorString()));
    // The permissions passed to open apply only to a file it creates; an existing file gets them
    // here.
    file.setPermissions(ownerOnly);
    file.write(QStringLiteral("Usuário: ADMIN\nSenha: %1\n").arg(password).toUtf8());
    file.close();

    sql.exec(QStringLiteral("insert into cadusuario (login, senha, perfil, status, depto) "
                            "values (?, ?, ?, ?, ?)"),
             {QStringLiteral("ADMIN"), hashPassword(password), QStringLiteral("1"),
              QStringLiteral("S"), QStringLiteral("ADMINISTRAÇÃO")});
    return password;
}

} // namespace kav
