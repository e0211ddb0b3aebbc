/*
 * Fills the people screens' grids and lists: employees filtered by name start and active flag,
 * routes with their representative, and vehicles searched by one of three columns. Each method
 * runs its own statement on the shared Sql.
 */
#include "stores/peoplestore.h"

#include "core/querygridmodel.h"

namespace kav {

PeopleStore::PeopleStore(TConexao &conexao)
    : m_sql(conexao)
{
}

void PeopleStore::showEmployees(QueryGridModel &grid, const QString &typed,
                                EmployeeStatus status) const
{
    // likePrefix matches names that begin with the typed text. The vehicle search below matches
    // the text anywhere in the column.
    QString text = QStringLiteral("select * from cadfunc where nome like ?");
    switch (status) {
    case EmployeeStatus::Ativo: text += QStringLiteral(" and ativo='S'"); break;
    case EmployeeStatus::Inativo: text += QStringLiteral(" and ativo='N'"); break;
    case EmployeeStatus::Todos: break;
    }
    text += QStringLiteral(" order by nome");
    grid.setQuery(text, {likePrefix(typed)});
}

std::vector<QSqlRecord> PeopleStore::employeeNames() const
{
    return m_sql.rows(QStringLiteral("select codfunc, nome from cadfunc order by nome"));
}

std::vector<QSqlRecord> PeopleStore::routeRepresentatives() const
{
    return m_sql.rows(QStringLiteral("select * from cadfunc where revenda='S' order by codfunc"));
}

void PeopleStore::showRoutes(QueryGridModel &grid) const
{
    // The representative shows the nickname, or the name when the nickname is null. The left join
    // keeps routes whose seller is gone.
    grid.setQuery(QStringLiteral(
        "select cadrotavenda.*, ifnull(cadfunc.apelido, cadfunc.nome) as representante "
        "from cadrotavenda left join cadfunc on cadfunc.codfunc=cadrotavenda.CodVendedor "
        "order by cadrotavenda.CodRotaVenda"));
}

void PeopleStore::showVehicles(QueryGridModel &grid, const QString &typed,
                               VehicleSearchBy by) const
{
    const QString text = QStringLiteral(
        "select cadveiculo.codveiculo, cadveiculo.descricao, cadveiculo.marca, cadveiculo.modelo,"
        " cadveiculo.placa, cadveiculo.situacao, cadveiculo.combustivel,"
        " cadveiculo.situacaotanque, cadveiculo.ano, cadveiculo.cor, cadveiculo.chassi,"
        " cadveiculo.codrepresentante, cadfunc.nome, cadveiculo.kilometragem"
        " FROM cadveiculo left join cadfunc on cadfunc.codfunc=cadveiculo.codrepresentante");
    // Only these column names are ever spliced; the typed text is bound.
    QString column;
    switch (by) {
    // With no search column, every vehicle is listed and nothing is bound.
    case VehicleSearchBy::None:
        grid.setQuery(text + QStringLiteral(" order by cadveiculo.codveiculo"));
        return;
    case VehicleSearchBy::Descricao: column = QStringLiteral("cadveiculo.descricao"); break;
    case VehicleSearchBy::Placa: column = QStringLiteral("cadveiculo.placa"); break;
    case VehicleSearchBy::Representante: column = QStringLiteral("cadfunc.nome"); break;
    }
    // arg places one of the three fixed column names into the statement. The typed text goes in
    // only as the bound value.
    grid.setQuery(text + QStringLiteral(" where %1 like ? order by cadveiculo.codveiculo")
                             .arg(column),
                  {likeContains(typed)});
}

} // namespace kav
