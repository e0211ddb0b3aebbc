#include "stores/adminstore.h"

#include "core/passwords.h"
#include "core/querygridmodel.h"
#include "stores/passwordstorage.h"

namespace kav {

AdminStore::AdminStore(TConexao &conexao)
    : m_sql(conexao)
{
}

void AdminStore::showBanks(QueryGridModel &grid) const
{
    grid.setQuery(QStringLiteral("select * from cadbanco order by banco"));
}

void AdminStore::showUsers(QueryGridModel &grid) const
{
    grid.setQuery(
        QStringLiteral("select codusur, login, perfil, status, depto from cadusuario order by login"));
}

QVariant AdminStore::profileName(const QString &typedCode) const
{
    // Compared as text: what is typed may not be a number at all.
    return m_sql.scalar(
        QStringLiteral("select perfil from cadperfil where cast(codperfil as char) = ?"),
        {typedCode});
}

QVariant AdminStore::bankName(const QString &typedCode) const
{
    return m_sql.scalar(QStringLiteral("select banco from cadbanco where codbanco = ?"),
                        {typedCode});
}

void AdminStore::showPromotions(QueryGridModel &grid, PromotionDate column, const QDate &first,
                                const QDate &last, const QString &typed) const
{
    // Only these two column names are ever spliced; the dates and the text are bound.
    const QString dateColumn =
        column == PromotionDate::Inicio ? QStringLiteral("dtinicio") : QStringLiteral("dtfim");
    grid.setQuery(QStringLiteral("select * from cadpromocoes where %1 between ? and ?"
                                 " and descricao like ? order by codpromocao")
                      .arg(dateColumn),
                  {first, last, likeContains(typed)});
}

QString AdminStore::pictureFolder() const
{
    return m_sql.scalar(QStringLiteral("select fotos from cadparametos")).toString();
}

bool AdminStore::companyExists() const
{
    return m_sql.scalar(QStringLiteral("select count(*) from cadempresa")).toInt() > 0;
}

QString AdminStore::passwordToStore(const QString &password) const
{
    return passwordForStorage(m_sql, password);
}

PasswordChange AdminStore::changeOwnPassword(qint64 codusur, const QString &current,
                                             const QString &chosen) const
{
    const QString selectStored = QStringLiteral("select senha from cadusuario where codusur=?");
    const auto read = m_sql.firstRow(selectStored, {codusur});
    if (!read)
        return PasswordChange::NoSuchUser;
    const QString stored = read->value(0).toString();
    // Hashing is slow on purpose: both hashes are worked out before any row is held.
    if (!passwordMatches(stored, current))
        return PasswordChange::WrongCurrent;
    const QString replacement = passwordForStorage(m_sql, chosen);

    Transaction transaction(m_sql.conexao());
    const auto held = m_sql.firstRow(selectStored + QStringLiteral(" for update"), {codusur});
    if (!held)
        return PasswordChange::NoSuchUser;
    // The check above was made against this very text; anything else was written meanwhile.
    if (held->value(0).toString() != stored)
        return PasswordChange::ChangedMeanwhile;
    m_sql.exec(QStringLiteral("update cadusuario set senha=? where codusur=?"),
               {replacement, codusur});
    transaction.commit();
    return PasswordChange::Changed;
}

} // namespace kav
