#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>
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

// The paid receivables of one client (bind its codcli): numped, moeda, dtvencimento,
// dtquitacao, dias (days paid after the due date), vlliq; by due date.
QString paidReceivablesStatement();

class Sql;

// The credit standing of one client, from all its receivables.
struct ClientCreditSummary
{
    double overdue = 0;          // open and past due
    int maxDaysOverdue = 0;      // 0 when nothing is overdue
    int overdueCount = 0;
    double open = 0;             // every open one, due or not
    double paid = 0;
    QDate lastServiceDate;       // billing date of the last billed one; invalid when none
    std::optional<double> lastServiceValue;
    double totalServices = 0;    // every receivable, open or paid
};

// Reads the summary of the client in one statement. Throws DbError.
ClientCreditSummary clientCreditSummary(const Sql &sql, const QVariant &codcli);

// "N dias" for the longest delay ("1 dia"), empty when nothing is overdue.
QString formatDaysOverdue(int days);

// The parts of a client's address a map search needs.
struct ClientAddress
{
    QString endereco;
    QString numero;
    QString bairro;
    QString cidade;
    QString uf;

    // A street and a city are the least that finds the place on a map.
    bool isUsable() const;
    // "Rua X, 10, Bairro, Cidade, UF", leaving out the empty parts.
    QString text() const;
};

// The map search for an address, with the address as one percent-encoded query value.
QUrl mapSearchUrl(const ClientAddress &address);

} // namespace kav
