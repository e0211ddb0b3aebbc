#pragma once

#include "core/sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kav {

class PagedQueryModel;
class QueryGridModel;
class TConexao;

namespace report {

// Which date of a block places it in a period.
enum class DateColumn { Saida, Retorno };  // cadbloco.dtsaida, cadbloco.dtvolta

// What the search text of the sales by route list is matched against.
enum class RouteSearch { Rota, Representante };  // cadrotavenda.descricao, cadfunc.nome

// The searched column of the client list.
enum class ClientSearch { Nome, CPF, RG };  // cadcliente.cliente, cpf, rg

// A period of blocks, both days included.
struct Period
{
    QDate first;
    QDate last;
    DateColumn column = DateColumn::Saida;
};

// One client of the client list as it is printed.
struct ClientLine
{
    qint64 codcli = 0;
    QString cliente;
    QString cpf;
    QVariant vlkit;  // null for a client who received no kit
};

} // namespace report

// What the three report screens read: the route totals of the blocks of a period (by route or
// by representative) and the clients with the sums of the kits they received.
class ReportStore
{
public:
    explicit ReportStore(TConexao &conexao);

    // One row per route with a block in the period whose representative exists: the route's
    // columns (CodRotaVenda, Descricao, CodVendedor, Ativo, obs), representante (the nickname
    // or the name of one of those blocks' representatives) and vltotal (the sum of the blocks'
    // vltotal). Narrowed to the blocks whose route name or representative name contains the
    // text. In route order. Throws DbError.
    void showSalesByRoute(QueryGridModel &grid, const report::Period &period,
                          report::RouteSearch searchedBy, const QString &text) const;
    // The same rows, narrowed to the blocks of the representatives whose name or nickname
    // contains the text; an empty text narrows nothing. Throws DbError.
    void showSalesByRepresentative(QueryGridModel &grid, const report::Period &period,
                                   const QString &representative) const;

    // The order of the client list, its key last.
    static QStringList clientListOrder();
    // The clients whose searched column contains the text (a client whose column is empty is
    // left out), with the sums over their client kits: codcli, cliente, cpf, rg, vlkit,
    // vlrepasse, vlvendido, vlfalta (null sums for a client without kits). Throws DbError.
    void showClientList(PagedQueryModel &grid, report::ClientSearch searchedBy,
                        const QString &text) const;
    // The sum of the kits of the listed clients. Throws DbError.
    double clientListKitTotal(report::ClientSearch searchedBy, const QString &text) const;
    // Reads the listed clients in the list's order, one at a time, without holding them in a
    // grid, and hands each to `line` until it returns false. Returns how many were handed.
    // Throws DbError.
    int readClientList(report::ClientSearch searchedBy, const QString &text,
                       const std::function<bool(const report::ClientLine &)> &line) const;

private:
    Sql m_sql;
};

} // namespace kav
