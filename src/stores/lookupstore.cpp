#include "stores/lookupstore.h"

#include "core/querygridmodel.h"
#include "core/sql.h"

namespace kav {

namespace {

// Each lookup's statement without its condition.
QString baseStatement(LookupKind kind)
{
    switch (kind) {
    case LookupKind::Produto: return QStringLiteral("select * from cadprod");
    case LookupKind::Promocao: return QStringLiteral("select * from cadpromocoes");
    case LookupKind::Representante: return QStringLiteral("select * from cadfunc");
    case LookupKind::Cliente: return QStringLiteral("select * from cadcliente");
    case LookupKind::Kit: return QStringLiteral("select * from kits");
    case LookupKind::Rota:
        // A left join, so that a route whose representative is gone still shows.
        return QStringLiteral(
            "select cadrotavenda.codrotavenda, cadrotavenda.codvendedor, cadfunc.nome, "
            "cadrotavenda.descricao from cadrotavenda left join cadfunc on cadfunc.codfunc = "
            "cadrotavenda.CodVendedor");
    case LookupKind::Veiculo: return QStringLiteral("select * from cadveiculo");
    }
    return {};
}

} // namespace

LookupStore::LookupStore(TConexao &conexao)
    : m_conexao(conexao)
{
}

QString LookupStore::searchStatement(LookupKind kind, const QString &column)
{
    // The column comes from the lookup's fixed list, never from the user.
    return baseStatement(kind) + QStringLiteral(" where ") + column + QStringLiteral(" like ?");
}

void LookupStore::showAll(QueryGridModel &grid, LookupKind kind) const
{
    grid.setQuery(baseStatement(kind));
}

void LookupStore::showMatching(QueryGridModel &grid, LookupKind kind, const QString &column,
                               const QString &typed) const
{
    grid.setQuery(searchStatement(kind, column), {likeContains(typed)});
}

} // namespace kav
