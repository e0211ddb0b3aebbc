#include "registries/clientlogic.h"

#include "core/sql.h"

namespace kav {

QString ClientListing::statement(const QString &columns) const
{
    return QStringLiteral("select ") + columns + u' ' + fromWhere + QStringLiteral(" order by ")
           + order.join(QStringLiteral(", "));
}

ClientListing allClientsListing()
{
    return {QStringLiteral("from cadcliente"), {}, {QStringLiteral("codcli")}};
}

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
    return QStringLiteral("cliente");
}

} // namespace

QString clientOrderColumn(ClientFilter filter)
{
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

ClientListing clientSearch(const ClientSearchOptions &options)
{
    ClientListing listing;
    const QString pattern = likePrefix(options.text);
    QString where;
    if (options.filter == ClientFilter::Telefone) {
        // Brackets: the city and the seller narrow both phones, not only the second.
        where = QStringLiteral("(tel1 like ? or tel2 like ?)");
        listing.values << pattern << pattern;
    } else {
        where = searchColumn(options.filter) + QStringLiteral(" like ?");
        listing.values << pattern;
    }
    if (options.city) {
        where += QStringLiteral(" and cidade = ?");
        listing.values << *options.city;
    }
    if (options.seller) {
        where += QStringLiteral(" and CodFunc = ?");
        listing.values << *options.seller;
    }
    listing.fromWhere = QStringLiteral("from cadcliente where ") + where;
    listing.order = {clientOrderColumn(options.filter), QStringLiteral("codcli")};
    return listing;
}

QString clientCitiesStatement()
{
    return QStringLiteral("select distinct(cidade) cidade from cadcliente order by cidade");
}

QString clientSellersStatement()
{
    return QStringLiteral("select codfunc, ifnull(apelido, nome) nome2 from cadfunc "
                          "where length(ifnull(apelido, nome)) > 1 and recebecomissao = 'S' "
                          "order by nome2");
}

QString openReceivablesStatement()
{
    return QStringLiteral(
        "select contasreceber.codrec, contasreceber.numped, cadmoeda.moeda, "
        "contasreceber.dtfaturamento, contasreceber.dtvencimento, "
        "datediff(current_date, contasreceber.dtvencimento) dias, contasreceber.vlliq "
        "from contasreceber "
        "join cadcliente on cadcliente.codcli = contasreceber.codcli "
        "join cadmoeda on contasreceber.moeda = cadmoeda.codmoeda "
        "where contasreceber.dtquitacao is null and contasreceber.codcli = ? "
        "order by contasreceber.dtvencimento, contasreceber.codrec");
}

} // namespace kav
