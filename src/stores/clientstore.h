#pragma once

#include "core/sql.h"
#include "registries/clientlogic.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace kav {

class PagedQueryModel;
class QueryGridModel;
class TConexao;

// What the clients registry reads: its listing and the cities and sellers that narrow it, and
// the receivables and credit standing of one client. The editing of the current client goes
// through the screen's live table.
class ClientStore
{
public:
    // A seller the listing can be narrowed to.
    struct Seller
    {
        qint64 code = 0;  // cadfunc.codfunc
        QString name;     // the nickname, or the name when there is none
    };

    explicit ClientStore(TConexao &conexao);

    // The order of each listing, the key last. A paged grid keeps the order it was built with,
    // so the listing's grid for a listing is built with that listing's order.
    static QStringList allClientsOrder();
    static QStringList searchOrder(ClientFilter filter);

    // Every client, in the table's order: the listing as the screen opens. Throws DbError.
    void showAllClients(PagedQueryModel &grid) const;
    // The clients whose searched column begins with the typed text, narrowed by city and seller.
    // The phone search looks in tel1 and tel2, and the city and seller narrow both. Throws
    // DbError.
    void showClients(PagedQueryModel &grid, const ClientSearchOptions &options) const;

    // The cities the listing can be filtered by, in order; a client without a city gives a null.
    QVariantList cities() const;
    // Commissioned employees with a name or nickname of two characters or more, by that name.
    std::vector<Seller> sellers() const;

    // The open receivables of one client: numped, moeda, dtfaturamento, dtvencimento, dias
    // (days overdue), vlliq; by due date. Throws DbError.
    void showOpenReceivables(QueryGridModel &grid, const QVariant &codcli) const;
    // The paid receivables of one client: numped, moeda, dtvencimento, dtquitacao, dias (days
    // paid after the due date), vlliq; by due date. Throws DbError.
    void showPaidReceivables(QueryGridModel &grid, const QVariant &codcli) const;

    // The credit standing of one client, from all its receivables, in one statement. Throws
    // DbError.
    ClientCreditSummary creditSummary(const QVariant &codcli) const;

private:
    Sql m_sql;
};

} // namespace kav
