#include "core/login.h"

#include "core/errors.h"
#include "core/passwords.h"
#include "core/signedinuser.h"
#include "core/sql.h"
#include "db/migrations.h"
#include "stores/passwordstorage.h"

namespace kav {

QStringList signInColumns()
{
    return {QStringLiteral("codusur"),        QStringLiteral("login"),
            QStringLiteral("senha"),          QStringLiteral("perfil"),
            QStringLiteral("status"),         QStringLiteral("depto"),
            QStringLiteral("codcaixa"),       QStringLiteral("AlteraJuros"),
            QStringLiteral("LiberaPreco"),    QStringLiteral("LiberaAtraso"),
            QStringLiteral("codfunc"),        QStringLiteral("FechaCaixa"),
            QStringLiteral("ExcluiPedido"),   QStringLiteral("AlteraCompra"),
            QStringLiteral("CancelaSangria"), QStringLiteral("CancelaAbastecimento"),
            QStringLiteral("RecebeTitPeloCaixa")};
}

SignInResult signIn(TConexao &conexao, const QString &name, const QString &password,
                    SignedInUser &user)
{
    if (name.isEmpty() || password.isEmpty())
        return SignInResult::MissingField;

    const Sql sql(conexao);
    // Only the name goes to the server (compared without regard to case); the password is
    // checked here, so it never travels in a statement nor shows in the server's logs.
    const auto candidates = sql.rows(
        QStringLiteral("select * from cadusuario where login=? order by codusur"), {name});
    for (const QSqlRecord &row : candidates) {
        for (const QString &column : signInColumns()) {
            if (!row.contains(column))
                throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
        }
        const QString stored = row.value(QStringLiteral("senha")).toString();
        if (!passwordMatches(stored, password))
            continue;
        if (row.value(QStringLiteral("status")).toString().compare(
                QLatin1String("N"), Qt::CaseInsensitive)
            == 0)
            return SignInResult::Inactive;
        // A plain-text row becomes a hash only where the schema keeps hashes; a schema shared
        // with the earlier software keeps the text that software still checks.
        if (!isPasswordHash(stored) && storesPasswordHashes(sql)) {
            sql.execute(QStringLiteral("update cadusuario set senha=? where codusur=?"),
                        {passwordForStorage(sql, password), row.value(QStringLiteral("codusur"))});
        }
        user.code = row.value(QStringLiteral("codusur")).toString();
        user.login = row.value(QStringLiteral("login")).toString();
        user.profile = row.value(QStringLiteral("perfil")).toString();
        user.row = row;
        return SignInResult::SignedIn;
    }
    return SignInResult::WrongCredentials;
}

bool warnsOfSharedSchema(TConexao &conexao, const SignedInUser &user)
{
    return user.profile == QLatin1String("1") && !isManagedSchema(Sql(conexao));
}

} // namespace kav
