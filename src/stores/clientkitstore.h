#pragma once

#include "blocks/clientkitlogic.h"
#include "core/querygridmodel.h"
#include "core/sql.h"

#include <QSqlRecord>
#include <optional>

namespace kav {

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

    // ---- Scanning -----------------------------------------------------------------------------

    enum class ScanOutcome { Returned, WhollyReturned, NotInKit };
    struct ScanResult
    {
        ScanOutcome outcome = ScanOutcome::NotInKit;
        qint64 coditemclientekit = 0;   // the line that took the piece (Returned)
        QString descricao;              // the product's description, when the code is one
        // Returned: that line's quantity handed over and returned, the piece included.
        // WhollyReturned: the same over every line of the product.
        int qt = 0;
        int qtdevolvido = 0;
        // Returned: every line of the client kit as the items grid and the returned items
        // grid show them once the piece is in, read under the same lock, so the screen can
        // follow without reading them again.
        GridRows items;
        GridRows returned;
    };
    // Returns one piece of the product whose bar code was scanned, added to what came back of
    // the first line of it with pieces still out. A code of no item of this client kit, or of
    // items wholly back, changes nothing.
    ScanResult returnScanned(qint64 codclientekit, const QString &code) const;
    struct SheetHolder
    {
        qint64 codclientekit = 0;
        qint64 codbloco = 0;
    };
    // The client kit recorded with the loaded kit and sheet number, if any, with its block.
    std::optional<SheetHolder> clientKitOfSheet(qint64 codkitbloco, int numficha) const;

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
    // Adds a checked quantity to an item's returned pieces; inside the caller's transaction.
    void addReturned(qint64 coditemclientekit, int quantity) const;
    clientkits::Totals totalsOf(const QString &statement, qint64 codclientekit) const;

    Sql m_sql;
    // A scanner sends a code every second or so: these two run on every scan.
    PreparedStatement m_scanLines;
    PreparedStatement m_addReturned;
};

} // namespace kav
