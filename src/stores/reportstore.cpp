#include "stores/reportstore.h"

#include "core/conexao.h"
#include "core/errors.h"
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kav {

using report::ClientSearch;
using report::DateColumn;
using report::Period;
using report::RouteSearch;

namespace {

// The names below are the only ones ever spliced into these statements.
QString dateColumn(DateColumn column)
{
    return column == DateColumn::Retorno ? QStringLiteral("cadbloco.dtvolta")
                                         : QStringLiteral("cadbloco.dtsaida");
}

QString routeSearchColumn(RouteSearch searchedBy)
{
    return searchedBy == RouteSearch::Representante ? QStringLiteral("cadfunc.nome")
                                                    : QStringLiteral("cadrotavenda.descricao");
}

QString clientSearchColumn(ClientSearch searchedBy)
{
    switch (searchedBy) {
    case ClientSearch::CPF: return QStringLiteral("cadcliente.cpf");
    case ClientSearch::RG: return QStringLiteral("cadcliente.rg");
    case ClientSearch::Nome: break;
    }
    return QStringLiteral("cadcliente.cliente");
}

// The route totals of the blocks of a period, both sales lists alike; each list adds its own
// narrowing after it. Inner joins: a block without its route or representative row counts for
// nothing.
QString salesOfPeriod(DateColumn column)
{
    return QStringLiteral("select cadrotavenda.*, "
                          "ifnull(cadfunc.apelido, cadfunc.nome) as representante, "
                          "sum(cadbloco.vltotal) as vltotal "
                          "from cadrotavenda, cadbloco, cadfunc "
                          "where cadbloco.codrota=cadrotavenda.CodRotaVenda "
                          "and cadfunc.codfunc=cadbloco.codfunc "
                          "and ")
           + dateColumn(column) + QStringLiteral(" between ? and ?");
}

const QString salesTail =
    QStringLiteral(" group by cadrotavenda.CodRotaVenda order by cadrotavenda.CodRotaVenda");

// The clients with the sums of their kits. The kits are summed per client before the join, so
// a page of the list reads the sums of its own clients only.
const QString clientsWithSums =
    QStringLiteral("from cadcliente left join ("
                   "select codcli, sum(vlkit) as vlkit, sum(vlrepasse) as vlrepasse, "
                   "sum(vlvendido) as vlvendido, sum(vlfalta) as vlfalta "
                   "from clientekit group by codcli) kits using (codcli)");

// The clients the search keeps; their sums do not narrow anything.
QString clientsWhere(ClientSearch searchedBy)
{
    return QStringLiteral(" where ") + clientSearchColumn(searchedBy) + QStringLiteral(" like ?");
}

QString clientsFromWhere(ClientSearch searchedBy)
{
    return clientsWithSums + clientsWhere(searchedBy);
}

} // namespace

ReportStore::ReportStore(TConexao &conexao)
    : m_sql(conexao)
{
}

void ReportStore::showSalesByRoute(QueryGridModel &grid, const Period &period,
                                   RouteSearch searchedBy, const QString &text) const
{
    grid.setQuery(salesOfPeriod(period.column) + QStringLiteral(" and ")
                      + routeSearchColumn(searchedBy) + QStringLiteral(" like ?") + salesTail,
                  {period.first, period.last, likeContains(text)});
}

void ReportStore::showSalesByRepresentative(QueryGridModel &grid, const Period &period,
                                            const QString &representative) const
{
    QString statement = salesOfPeriod(period.column);
    QVariantList values{period.first, period.last};
    if (!representative.isEmpty()) {
        // The name or the nickname: the list shows the nickname, and the name is what a
        // representative is registered by.
        statement += QStringLiteral(" and (cadfunc.nome like ? or cadfunc.apelido like ?)");
        values << likeContains(representative) << likeContains(representative);
    }
    grid.setQuery(statement + salesTail, values);
}

QStringList ReportStore::clientListOrder()
{
    return {QStringLiteral("codcli")};
}

void ReportStore::showClientList(PagedQueryModel &grid, ClientSearch searchedBy,
                                 const QString &text) const
{
    // The page's clients are found in the clients alone; only their sums are read.
    grid.setQuery(QStringLiteral("from cadcliente") + clientsWhere(searchedBy),
                  {likeContains(text)}, clientsWithSums);
}

double ReportStore::clientListKitTotal(ClientSearch searchedBy, const QString &text) const
{
    return m_sql
        .scalar(QStringLiteral("select sum(clientekit.vlkit) from clientekit "
                               "join cadcliente on cadcliente.codcli = clientekit.codcli where ")
                    + clientSearchColumn(searchedBy) + QStringLiteral(" like ?"),
                {likeContains(text)})
        .toDouble();
}

int ReportStore::readClientList(ClientSearch searchedBy, const QString &text,
                                const std::function<bool(const report::ClientLine &)> &line) const
{
    TConexao &conexao = m_sql.conexao();
    conexao.ensureOpen();
    // Forward only: the rows go one by one to the report and nothing keeps them afterwards.
    QSqlQuery query(conexao.database());
    query.setForwardOnly(true);
    const QString statement =
        QStringLiteral("select codcli, cadcliente.cliente, cadcliente.cpf, kits.vlkit ")
        + clientsFromWhere(searchedBy) + QStringLiteral(" order by ")
        + clientListOrder().join(QStringLiteral(", "));
    if (!query.prepare(statement))
        throw TConexao::errorOf(query.lastError());
    query.bindValue(0, likeContains(text));
    if (!query.exec())
        throw TConexao::errorOf(query.lastError());
    int handed = 0;
    report::ClientLine client;
    while (query.next()) {
        client.codcli = query.value(0).toLongLong();
        client.cliente = query.value(1).toString();
        client.cpf = query.value(2).toString();
        client.vlkit = query.value(3);
        ++handed;
        if (!line(client))
            break;
    }
    if (query.lastError().isValid())
        throw TConexao::errorOf(query.lastError());
    return handed;
}

} // namespace kav
