#include "stores/adminstore.h"

#include "core/querygridmodel.h"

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

} // namespace kav
