/*
 * Builds the filtered product list and hands it to a paged grid. searchStatement builds the
 * from-where text and its bound values side by side. Each filter adds its placeholder and its
 * value in the same order, so the n-th value always fills the n-th question mark. showProducts
 * reads the vehicle-resale setting only when the sold-vehicles box is ticked. The sold-vehicle
 * subquery is added only when both hold.
 */
#include "stores/productstore.h"

#include "core/pagedquerymodel.h"

namespace kav {

namespace {

// The part of the list statement after its column list, with the values it binds.
struct ListStatement
{
    QString fromWhere;
    QVariantList values;
};

// Worked example: a description search for "par" with stage Final, kind Mercadoria and hideDeleted
// gives "from cadprod where descricao like ? and cadprod.materiaprima=? and cadprod.revenda=? and
// cadprod.excluido=?" with values [likePrefix("par"), "N", "S", "N"].
ListStatement searchStatement(const ProductSearch &search, bool vehicleResale)
{
    ListStatement statement;
    QString &sql = statement.fromWhere;
    QVariantList &values = statement.values;

    // With this box the typed text and the chosen column are ignored and nothing is bound yet; a
    // description that is null, or shorter than two characters after trimming, counts as missing.
    if (search.onlyWithoutDescription) {
        // The filters that follow apply to every row found, so the "or" is bracketed.
        sql = QStringLiteral("from cadprod where (length(trim(descricao))<2 or descricao is null)");
    } else {
        QString condition;
        switch (search.column) {
        case ProductSearch::Column::Descricao: condition = QStringLiteral("descricao like ?"); break;
        // Codes match by their leading digits: 12 finds 12, 120 and 1234.
        case ProductSearch::Column::CodInterno:
            condition = QStringLiteral("cast(codprod as char) like ?");
            break;
        case ProductSearch::Column::CodFabricante:
            condition = QStringLiteral("codfabricante like ?");
            break;
        case ProductSearch::Column::CodBarras: condition = QStringLiteral("ean13 like ?"); break;
        case ProductSearch::Column::Referencia:
            condition = QStringLiteral("referencia like ?");
            break;
        case ProductSearch::Column::Aplicacao: condition = QStringLiteral("aplicacao like ?"); break;
        case ProductSearch::Column::Chassi: condition = QStringLiteral("VQchassi like ?"); break;
        case ProductSearch::Column::CorVeiculo: condition = QStringLiteral("VQxCor like ?"); break;
        }
        sql = QStringLiteral("from cadprod where ") + condition;
        values << likePrefix(search.text);
    }

    switch (search.stage) {
    case ProductSearch::Stage::MateriaPrima: values << QStringLiteral("S"); break;
    case ProductSearch::Stage::Inacabado: values << QStringLiteral("I"); break;
    case ProductSearch::Stage::Final: values << QStringLiteral("N"); break;
    case ProductSearch::Stage::None:
    case ProductSearch::Stage::Todos: break;
    }
    // This test must name exactly the cases the switch above binds a value for, or the values fall
    // out of step with the placeholders.
    if (search.stage != ProductSearch::Stage::None && search.stage != ProductSearch::Stage::Todos)
        sql += QStringLiteral(" and cadprod.materiaprima=?");

    // Both stock boxes ticked find nothing, as asked.
    if (search.onlyInStock)
        sql += QStringLiteral(" and cadprod.qtestoque>0");
    if (search.onlyNegativeStock)
        sql += QStringLiteral(" and cadprod.qtestoque<0");

    // The kind code goes to cadprod.revenda: service "N", goods "S", fixed asset "I"; as with the
    // stage, the condition below must be added exactly when a value is bound.
    switch (search.kind) {
    case ProductSearch::Kind::Servico: values << QStringLiteral("N"); break;
    case ProductSearch::Kind::Mercadoria: values << QStringLiteral("S"); break;
    case ProductSearch::Kind::Imobilizado: values << QStringLiteral("I"); break;
    case ProductSearch::Kind::None:
    case ProductSearch::Kind::Todos: break;
    }
    if (search.kind != ProductSearch::Kind::None && search.kind != ProductSearch::Kind::Todos)
        sql += QStringLiteral(" and cadprod.revenda=?");

    if (search.hideDeleted) {
        sql += QStringLiteral(" and cadprod.excluido=?");
        values << QStringLiteral("N");
    }

    // A vehicle counts as sold while a line of a valid outgoing invoice holds it unreturned.
    if (search.hideSoldVehicles && vehicleResale) {
        sql += QStringLiteral(
            " and cadprod.codprod not in (select nfsaidasitens.codprod from nfsaidas"
            " join nfsaidasitens on nfsaidas.numtranssaida=nfsaidasitens.numtranssaida"
            " join cadprod vendido on vendido.codprod=nfsaidasitens.codprod"
            " where nfsaidas.dtcancel is null and nfsaidasitens.Devolvido=?"
            " and nfsaidas.EntSai=? and vendido.veiculo=?)");
        // Bound in the order of the subquery's three placeholders: not returned, an outgoing note,
        // and a product marked as a vehicle.
        values << QStringLiteral("N") << QStringLiteral("SAIDA") << QStringLiteral("S");
    }
    return statement;
}

} // namespace

ProductStore::ProductStore(TConexao &conexao)
    : m_sql(conexao)
{
}

QStringList ProductStore::listOrder()
{
    return {QStringLiteral("descricao"), QStringLiteral("codprod")};
}

void ProductStore::showProducts(PagedQueryModel &grid, const ProductSearch &search) const
{
    // The setting matters only to the sold-vehicles box: no statement for it on every key.
    const ListStatement statement =
        searchStatement(search, search.hideSoldVehicles && vehicleResale());
    grid.setQuery(statement.fromWhere, statement.values, QStringLiteral("from cadprod"));
}

bool ProductStore::vehicleResale() const
{
    const QVariant value = m_sql.scalar(
        QStringLiteral("select RevendaVeiculos from cadparametos order by id limit 1"));
    // Only "N", in either case, turns resale off; any other stored value counts as reselling
    // vehicles.
    return value.toString().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

} // namespace kav
