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

} // namespace kav
