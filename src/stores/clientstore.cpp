/*
 * Builds the client listing, the client's receivables grids and a credit summary from cadcliente,
 * cadfunc and contasreceber. Search choices map to fixed column names while typed text, city and
 * seller always travel as bound values. Both receivable grids and the summary append the condition
 * from liveReceivables to their contasreceber reads.
 */
#include "stores/clientstore.h"

#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "stores/receivables.h"

namespace kav {

namespace {

// The searched column of each choice; only these names are ever spliced into the statement.
QString searchColumn(ClientFilter filter)
{
    switch (filter) {
    case ClientFilter::Cliente: return QStringLiteral("cliente");
    case ClientFilter::CPF: return QStringLiteral("cpf");
    case ClientFilter::RG: return QStringLiteral("rg");
    case ClientFilter::CNPJ: return QStringLiteral("cnpj");
    case ClientFilter::IE: return QStringLiteral("ie");
    case ClientFilter::Fantasia: return QStringLiteral("fantasia");
    case ClientFilter::Telefone: return QStringLiteral("tel1");
    case ClientFilter::Endereco: return QStringLiteral("endereco");
    }
    // Reached only by a value outside the enum; it searches by name.
    return QStringLiteral("cliente");
}

// The column the listing is ordered by for a filter.
QString orderColumn(ClientFilter filter)
{
    // CPF, RG, CNPJ and IE searches are listed by name, as is the name search.
    switch (filter) {
    case ClientFilter::Fantasia: return QStringLiteral("fantasia");
    case ClientFilter::Telefone: return QStringLiteral("tel1");
    case ClientFilter::Endereco: return QStringLiteral("endereco");
    case ClientFilter::Cliente:
    case ClientFilter::CPF:
    case ClientFilter::RG:
    case ClientFilter::CNPJ:
    case ClientFilter::IE: break;
    }
    return QStringLiteral("cliente");
}

} // namespace

ClientStore::ClientStore(TConexao &conexao)
    : m_sql(conexao)
{
}

QStringList ClientStore::allClientsOrder()
{
    return {QStringLiteral("codcli")};
}

QStringList ClientStore::searchOrder(ClientFilter filter)
{
    // codcli breaks ties, so clients sharing the ordering value always come in one fixed order.
    return {orderColumn(filter), QStringLiteral("codcli")};
}

void ClientStore::showAllClients(PagedQueryModel &grid) const
{
    grid.setQuery(QStringLiteral("from cadcliente"), {}, QStringLiteral("from cadcliente"));
}

void ClientStore::showClients(PagedQueryModel &grid, const ClientSearchOptions &options) const
{
    // The pattern is bound as a value, never spliced into the statement.
    const QString pattern = likePrefix(options.text);
    QVariantList values;
    QString where;
    // Values are appended in placeholder order. For a phone search narrowed by city, the where
    // becomes "(tel1 like ? or tel2 like ?) and cidade = ?" with values pattern, pattern, city.
    if (options.filter == ClientFilter::Telefone) {
        // Brackets: the city and the seller narrow both phones, not only the second.
        where = QStringLiteral("(tel1 like ? or tel2 like ?)");
        values << pattern << pattern;
    } else {
        where = searchColumn(options.filter) + QStringLiteral(" like ?");
        values << pattern;
    }
    // City and seller narrow the search only when set; unset means every city or seller.
    if (options.city) {
        where += QStringLiteral(" and cidade = ?");
        values << *options.city;
    }
    if (options.seller) {
        where += QStringLiteral(" and CodFunc = ?");
        values << *options.seller;
    }
    grid.setQuery(QStringLiteral("from cadcliente where ") + where, values,
                  QStringLiteral("from cadcliente"));
}

QVariantList ClientStore::cities() const
{
    QVariantList cities;
    for (const QSqlRecord &row : m_sql.rows(QStringLiteral(
             "select distinct(cidade) cidade from cadcliente order by cidade")))
        cities << row.value(0);
    return cities;
}

std::vector<ClientStore::Seller> ClientStore::sellers() const
{
    std::vector<Seller> sellers;
    // Only employees who receive commission are listed, shown by nickname or by name when the
    // nickname is null. An empty nickname yields length 0 and drops the employee instead of
    // falling back to the name.
    for (const QSqlRecord &row : m_sql.rows(QStringLiteral(
             "select codfunc, ifnull(apelido, nome) nome2 from cadfunc "
             "where length(ifnull(apelido, nome)) > 1 and recebecomissao = 'S' "
             "order by nome2")))
        sellers.push_back({row.value(0).toLongLong(), row.value(1).toString()});
    return sellers;
}

void ClientStore::showOpenReceivables(QueryGridModel &grid, const QVariant &codcli) const
{
    // The inner join to cadmoeda leaves out receivables whose currency code is not in that table.
    // `dias` counts days since the due date, so it is negative while the receivable is not yet
    // due.
    grid.setQuery(QStringLiteral(
                      "select contasreceber.codrec, contasreceber.numped, cadmoeda.moeda, "
                      "contasreceber.dtfaturamento, contasreceber.dtvencimento, "
                      "datediff(current_date, contasreceber.dtvencimento) dias, "
                      "contasreceber.vlliq "
                      "from contasreceber "
                      "join cadcliente on cadcliente.codcli = contasreceber.codcli "
                      "join cadmoeda on contasreceber.moeda = cadmoeda.codmoeda "
                      "where contasreceber.dtquitacao is null and contasreceber.codcli = ? ")
                      + liveReceivables(m_sql)
                      + QStringLiteral(
                          " order by contasreceber.dtvencimento, contasreceber.codrec"),
                  {codcli});
}

void ClientStore::showPaidReceivables(QueryGridModel &grid, const QVariant &codcli) const
{
    // Here `dias` is how late the payment came: due on the 10th and paid on the 13th gives 3; an
    // early payment is negative.
    grid.setQuery(QStringLiteral(
                      "select contasreceber.codrec, contasreceber.numped, cadmoeda.moeda, "
                      "contasreceber.dtvencimento, contasreceber.dtquitacao, "
                      "datediff(contasreceber.dtquitacao, contasreceber.dtvencimento) dias, "
                      "contasreceber.vlliq "
                      "from contasreceber "
                      "join cadmoeda on contasreceber.moeda = cadmoeda.codmoeda "
                      "where contasreceber.dtquitacao is not null and contasreceber.codcli = ? ")
                      + liveReceivables(m_sql)
                      + QStringLiteral(
                          " order by contasreceber.dtvencimento, contasreceber.codrec"),
                  {codcli});
}

ClientCreditSummary ClientStore::creditSummary(const QVariant &codcli) const
{
    // Every receivable counts, whatever its means of payment: the debt is the client's even when
    // the payment code is unknown to the currency table the grids join.
    const QString live = liveReceivables(m_sql);
    // An aggregate without group by yields one row even for a client with no receivables, and
    // ifnull turns its empty sums into 0. `atrasado` marks an unpaid receivable due before today.
    // For 100 unpaid and due yesterday, 50 unpaid and due tomorrow, and 30 paid: atraso 100,
    // qtatrasados 1, maxatraso 1, aberto 150, quitado 30, servicos 180. The left join on 1 = 1
    // attaches the latest invoiced receivable, with codrec deciding between ones of the same date,
    // or nulls when there is none.
    const QString statement = QStringLiteral(
        "select totais.*, ultimo.dtfaturamento dtultimo, ultimo.vlliq vlultimo from ("
        " select"
        "  round(ifnull(sum(case when atrasado then vlliq end), 0), 2) atraso,"
        "  ifnull(max(case when atrasado then datediff(current_date, dtvencimento) end), 0)"
        "   maxatraso,"
        "  count(case when atrasado then 1 end) qtatrasados,"
        "  round(ifnull(sum(case when dtquitacao is null then vlliq end), 0), 2) aberto,"
        "  round(ifnull(sum(case when dtquitacao is not null then vlliq end), 0), 2) quitado,"
        "  round(ifnull(sum(vlliq), 0), 2) servicos"
        " from (select vlliq, dtquitacao, dtvencimento,"
        "        dtquitacao is null and dtvencimento < current_date atrasado"
        "       from contasreceber where codcli = ?")
        + live
        + QStringLiteral(") receber"
                         ") totais left join ("
                         " select dtfaturamento, vlliq from contasreceber"
                         " where codcli = ? and dtfaturamento is not null")
        + live
        + QStringLiteral(" order by dtfaturamento desc, codrec desc limit 1"
                         ") ultimo on 1 = 1");
    ClientCreditSummary summary;
    // codcli is bound twice, once for the totals and once for the latest receivable, in that
    // order.
    const auto row = m_sql.firstRow(statement, {codcli, codcli});
    // With no row, the summary keeps its defaults.
    if (!row)
        return summary;
    summary.overdue = row->value(QStringLiteral("atraso")).toDouble();
    summary.maxDaysOverdue = row->value(QStringLiteral("maxatraso")).toInt();
    summary.overdueCount = row->value(QStringLiteral("qtatrasados")).toInt();
    summary.open = row->value(QStringLiteral("aberto")).toDouble();
    summary.paid = row->value(QStringLiteral("quitado")).toDouble();
    summary.totalServices = row->value(QStringLiteral("servicos")).toDouble();
    summary.lastServiceDate = row->value(QStringLiteral("dtultimo")).toDate();
    const QVariant lastValue = row->value(QStringLiteral("vlultimo"));
    // A last value is set only when a latest receivable was found, so the date and value stand or
    // fall together.
    if (summary.lastServiceDate.isValid() && !lastValue.isNull())
        summary.lastServiceValue = lastValue.toDouble();
    return summary;
}

} // namespace kav
