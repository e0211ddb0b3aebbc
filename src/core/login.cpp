#include "core/login.h"

#include "core/errors.h"
#include "core/passwords.h"
#include "core/signedinuser.h"
#include "core/sql.h"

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
    // The name and a plain-text password are compared by the server, without regard to case;
    // hashed rows are checked here.
    const auto candidates = sql.rows(
        QStringLiteral("select * from cadusuario where login=? and (senha=? or senha like ?) "
                       "order by codusur"),
        {name, password, QStringLiteral("$argon2%")});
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
        if (!isPasswordHash(stored)) {
            sql.execute(QStringLiteral("update cadusuario set senha=? where codusur=?"),
                        {hashPassword(password), row.value(QStringLiteral("codusur"))});
        }
        user.code = row.value(QStringLiteral("codusur")).toString();
        user.login = row.value(QStringLiteral("login")).toString();
        user.profile = row.value(QStringLiteral("perfil")).toString();
        user.row = row;
        return SignInResult::SignedIn;
    }
    return SignInResult::WrongCredentials;
}

} // namespace kav
