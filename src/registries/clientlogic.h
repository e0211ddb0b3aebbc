#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace kav {

// The "Filtros" choice of the client listing, in the order of its buttons.
enum class ClientFilter { Cliente, CPF, RG, CNPJ, IE, Fantasia, Telefone, Endereco };

// What the client listing is asked for.
struct ClientSearchOptions
{
    ClientFilter filter = ClientFilter::Cliente;
    QString text;                  // typed text, matched literally at the start of the column
    std::optional<QString> city;   // "Filtrar por Cidade" ticked: the city picked
    std::optional<qint64> seller;  // "Filtrar por Vendedor" ticked: the seller's codfunc
};

// A listing statement in the two pieces a paged grid needs: "from ... where ..." with its bound
// values, and the columns of a total order (the key last).
struct ClientListing
{
    QString fromWhere;
    QVariantList values;
    QStringList order;

    // The whole statement over the given column list ("*" for every column).
    QString statement(const QString &columns = QStringLiteral("*")) const;
};

// Every client, in the table's order: the listing as the screen opens.
ClientListing allClientsListing();

// The clients whose searched column begins with the typed text, narrowed by city and seller.
// The phone search looks in tel1 and tel2, and the city and seller narrow both.
ClientListing clientSearch(const ClientSearchOptions &options);

// The column the listing is ordered by for a filter.
QString clientOrderColumn(ClientFilter filter);

// The cities the listing can be filtered by, in order (a client without a city gives a null).
QString clientCitiesStatement();

// Commissioned employees with a name or nickname of two characters or more: codfunc, nome2.
QString clientSellersStatement();

// The open receivables of one client (bind its codcli): numped, moeda, dtfaturamento,
// dtvencimento, dias (days overdue), vlliq; by due date.
QString openReceivablesStatement();

} // namespace kav
