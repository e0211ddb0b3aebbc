#pragma once

#include "blocks/blocklogic.h"
#include "core/sql.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

namespace kav {

class QueryGridModel;
class TConexao;
struct SignedInUser;

namespace blocks {

// A kit being loaded into a block, as the entry row gives it.
struct KitLoad
{
    qint64 codbloco = 0;
    qint64 codkit = 0;
    int qtd = 0;
    double vlrunitario = 0;
    double vltotal = 0;
};

// The grids a block's detail shows when the block is opened.
struct BlockGrids
{
    QueryGridModel &expenses;
    QueryGridModel &kits;
    QueryGridModel &receivables;
    QueryGridModel &clientKits;
};

// The totals shown with an opened block.
struct OpenedBlock
{
    double expenseTotal = 0;
    KitTotal kitTotal;
};

// A client kit as the "Clientes" tab gives it. Without a code it is a new one.
struct ClientKit
{
    std::optional<qint64> codclientekit;
    qint64 codbloco = 0;
    qint64 codkitbloco = 0;
    QVariant codcli;
    int numficha = 0;
    QVariant vlkit;
    QVariant vlvendido;
    QVariant vlrepasse;
    QVariant vlfalta;
    QVariant qtpecas;
    QVariant qtpecastroca;
    QDate dtprestaconta;
    QString obs;
};

struct ClientKitSave
{
    ClientKitOutcome outcome = ClientKitOutcome::Saved;
    qint64 codclientekit = 0;
    int itemsCopied = 0;
};

struct BlockDeletion
{
    bool deleted = false;
    BlockContents contents;  // what the block still holds when it was not deleted
    QString message;         // why not, for the screen to show
};

} // namespace blocks

// What block assembly reads and writes: the block list, a block's header rows, its loaded
// kits, its client kits with their items, and its totals. The header row itself is edited
// through the screen's live table. Every method throws DbError on a data-layer failure.
class BlockStore
{
public:
    explicit BlockStore(TConexao &conexao);

    // ---- Block list -------------------------------------------------------------------------

    // The saved blocks (ativo set and not N) with a route, representative and vehicle, whose
    // chosen column contains the typed text (taken literally), newest first. The block code is
    // matched as text: 1 finds 1, 10, 11 and 21.
    void showBlocks(QueryGridModel &grid, blocks::BlockFilter filter, const QString &typed) const;

    // ---- Trip header ------------------------------------------------------------------------

    // Creates a block dated today and still unsaved (hidden from the list until its header is
    // saved); returns the code the server gave that very row.
    qint64 createBlock() const;
    std::optional<QSqlRecord> block(qint64 codbloco) const;

    // The rows the header's code fields show; nothing when the code names none.
    std::optional<QSqlRecord> route(qint64 codrotavenda) const;
    std::optional<QSqlRecord> representative(qint64 codfunc) const;
    std::optional<QSqlRecord> vehicle(qint64 codveiculo) const;
    std::optional<QSqlRecord> promotion(qint64 codpromocao) const;

    // ---- Opening a block --------------------------------------------------------------------

    // The six loads of an opened block, all for the same code.
    blocks::OpenedBlock openBlock(const blocks::BlockGrids &grids, qint64 codbloco) const;
    // The expenses not cancelled, with the login of who entered them.
    void showExpenses(QueryGridModel &grid, qint64 codbloco) const;
    double expenseTotal(qint64 codbloco) const;
    // The loaded kits with their client's name.
    void showBlockKits(QueryGridModel &grid, qint64 codbloco) const;
    blocks::KitTotal kitTotal(qint64 codbloco) const;
    void showReceivables(QueryGridModel &grid, qint64 codbloco) const;
    // The client kits with the client's name and the kit's description.
    void showClientKits(QueryGridModel &grid, qint64 codbloco) const;
    // The same, only those whose client's name or CPF contains the typed text (taken literally).
    void showClientKits(QueryGridModel &grid, qint64 codbloco, blocks::ClientKitFilter filter,
                        const QString &typed) const;

    // ---- Kits of a block --------------------------------------------------------------------

    // The kit the entry row's code names.
    std::optional<QSqlRecord> kit(qint64 codkit) const;
    // Loads a kit into a block unless any block holds it already. The check, the insert and the
    // block's totals are one transaction with the kit's row locked, so two workstations loading
    // the same kit cannot both pass the check. The description is copied from the kit.
    blocks::LoadOutcome loadKit(const blocks::KitLoad &load, const SignedInUser &user) const;
    // Sets a loaded kit's quantity and its total (quantity × its unit value, to the cent), and
    // the block's kit count and value; false when the loaded kit is gone.
    bool changeKitQuantity(qint64 codkitbloco, int qtd) const;
    // Takes a loaded kit out of its block and recomputes the block's totals. Client kits handed
    // out from it stay.
    void removeKit(qint64 codkitbloco) const;

    // Recomputes the block's totals from its client kits, expenses and loaded kits, writes them
    // into the block row (vltotal with the sold value) and returns them.
    blocks::BlockTotals calculatotaisbloco(qint64 codbloco) const;
    // The totals as the block row holds them.
    blocks::BlockTotals totals(qint64 codbloco) const;

    // ---- Clients of a block -----------------------------------------------------------------

    std::optional<QSqlRecord> client(qint64 codcli) const;
    // The loaded kit the Kit field names, with its client's name.
    std::optional<QSqlRecord> loadedKit(qint64 codkitbloco) const;
    // "Pesquisa Kit": the loaded kits of every block whose description contains the text.
    void showKitSearch(QueryGridModel &grid, const QString &typed) const;
    // The block's first client kit, where the client-kit form stands when a block is opened.
    std::optional<qint64> firstClientKit(qint64 codbloco) const;
    std::optional<QSqlRecord> clientKit(qint64 codclientekit) const;
    // Saves a client kit and recomputes the block's totals, in one transaction. A new one gets
    // its code from its own insert and a copy of its kit's items (not returned), made by one
    // statement; a failure leaves neither. Saving an existing one copies nothing.
    blocks::ClientKitSave saveClientKit(const blocks::ClientKit &clientKit) const;

    // ---- Deleting a block -------------------------------------------------------------------

    // Deletes an empty block; one that holds loaded kits, client kits, expenses or receivables
    // is left alone and the answer says what it holds.
    blocks::BlockDeletion deleteBlock(qint64 codbloco) const;

private:
    bool lockBlock(qint64 codbloco) const;
    void syncKitTotals(qint64 codbloco) const;

    Sql m_sql;
};

} // namespace kav
