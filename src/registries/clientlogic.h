#pragma once

#include <QDate>
#include <QString>
#include <QUrl>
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
