#pragma once

#include "blocks/clientkitlogic.h"
#include "core/sql.h"

#include <QSqlRecord>
#include <optional>

namespace kav {

class QueryGridModel;
class TConexao;
struct SignedInUser;

// What the client kit settlement reads and writes: one client kit with its client, its items
// and their returns, and the sold and returned values written when the settlement is left.
// Every method throws DbError on a data-layer failure.
class ClientKitStore
{
public:
    explicit ClientKitStore(TConexao &conexao);

    // ---- The client kit and its items ---------------------------------------------------------

    // The client kit with its client's name (`cliente`) and its kit's description
    // (`descricaokit`); nothing when there is no such client kit.
    std::optional<QSqlRecord> clientKit(qint64 codclientekit) const;
    // Every item, returned or not, with its unit price as `punit` and its value as `total`.
    void showItems(QueryGridModel &grid, qint64 codclientekit) const;
    // The returned items, with the returned quantity as `qt` and its value as `total`.
    void showReturnedItems(QueryGridModel &grid, qint64 codclientekit) const;
    clientkits::Totals itemTotals(qint64 codclientekit) const;
    clientkits::Totals returnedTotals(qint64 codclientekit) const;

    // ---- Returns ------------------------------------------------------------------------------

    // Returns part of an item: the quantity is added to what came back before.
    clientkits::ReturnOutcome returnPart(qint64 coditemclientekit, int quantity) const;
    // Returns the whole item: the returned quantity becomes the quantity handed over.
    clientkits::ReturnOutcome returnWhole(qint64 coditemclientekit) const;
    // Returns every item of the client kit whole.
    void returnWholeKit(qint64 codclientekit) const;
    // Puts an item back to not returned.
    void withdrawReturn(qint64 coditemclientekit) const;

    // ---- Leaving ------------------------------------------------------------------------------

    // Writes the client kit's sold and returned values from its items as they stand, dated
    // today and stamped with the user, and returns them.
    clientkits::SettlementValues settle(qint64 codclientekit, const SignedInUser &user) const;

private:
    struct LockedItem
    {
        int qt = 0;
        int qtdevolvido = 0;
    };
    // Reads an item's quantities and holds its row until the transaction ends.
    std::optional<LockedItem> lockItem(qint64 coditemclientekit) const;
    clientkits::Totals totalsOf(const QString &statement, qint64 codclientekit) const;

    Sql m_sql;
};

} // namespace kav
