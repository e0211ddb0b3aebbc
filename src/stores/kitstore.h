#pragma once

#include "core/sql.h"
#include "kits/kitlogic.h"

#include <QSqlRecord>
#include <QString>
#include <optional>

namespace kav {

class QueryGridModel;
class TConexao;
struct SignedInUser;

// What became of a request to delete a kit.
struct KitDeletion
{
    enum class Outcome { Deleted, Loaded, NoSuchKit };
    Outcome outcome = Outcome::NoSuchKit;
    // The block the kit is loaded into (Loaded only); nothing when the block is not named.
    std::optional<qint64> codbloco;
};

// What the kit screens read and write: the kits, their lines, the products put into them,
// the returns of the settlement and the folder the kit pictures go to. Every method throws
// DbError on a data-layer failure.
class KitStore
{
public:
    explicit KitStore(TConexao &conexao);

    // ---- Kit list -----------------------------------------------------------------------------

    // The kits whose chosen column contains the typed text (taken literally).
    void showKits(QueryGridModel &grid, kits::KitSearch column, const QString &typed) const;

    // ---- A kit and its lines ------------------------------------------------------------------

    // The kit's lines with the product's description.
    void showKitLines(QueryGridModel &grid, qint64 codkit) const;
    kits::KitTotals kitTotals(qint64 codkit) const;

    // Creates an empty kit dated today and stamped with the user; returns the code the server
    // gave that very row, so two workstations pressing Novo together each get their own kit.
    qint64 createKit(const SignedInUser &user) const;

    // Writes the kit's stored totals from its lines (qtitens to the nearest whole number).
    void syncKitTotals(qint64 codkit) const;

    // The product typed into the product box: a code when every character is a digit, otherwise
    // a piece of the description (the first product that contains it). Nothing when none
    // matches.
    std::optional<QSqlRecord> findProduct(const QString &typed) const;

    // Inserts a line unless the kit already holds the product. The check, the insert and the
    // kit's totals are one transaction, with the kit's row locked so that two inserts of the
    // same product cannot both pass the check.
    kits::InsertOutcome insertLine(const kits::NewLine &line, const SignedInUser &user) const;
    // Deletes a line and brings its kit's totals in step, in one transaction.
    void deleteLine(qint64 coditemkit) const;

    // Deletes the kit with its lines, in one transaction, unless a block has it loaded (its
    // own kit list or a client's kit names it); a loaded kit is left as it was.
    KitDeletion deleteKit(qint64 codkit) const;

    // The folder the kit pictures are written to, as the system parameters name it.
    QString pictureFolder() const;

    // ---- Settlement ---------------------------------------------------------------------------

    // Every line of the kit, and the lines with a return.
    void showSettlementLines(QueryGridModel &grid, qint64 codkit) const;
    void showReturnedLines(QueryGridModel &grid, qint64 codkit) const;
    kits::SettlementTotals settlementTotals(qint64 codkit) const;
    kits::SettlementTotals returnedTotals(qint64 codkit) const;

    // Returns part of a line: the quantity is added to what came back before.
    kits::ReturnOutcome returnPart(qint64 coditemkit, int quantity) const;
    // Returns what is left of a line: the returned quantity becomes the line's quantity.
    kits::ReturnOutcome returnWhole(qint64 coditemkit) const;
    // Withdraws a line's return.
    void withdrawReturn(qint64 coditemkit) const;

private:
    struct LockedLine
    {
        double qt = 0;
        double qtdevolucao = 0;
    };
    // Reads a line's quantities and holds its row until the transaction ends.
    std::optional<LockedLine> lockLine(qint64 coditemkit) const;
    // A return of the quantity, or of all that remains, checked against the locked line.
    kits::ReturnOutcome applyReturn(qint64 coditemkit, std::optional<int> quantity) const;
    kits::SettlementTotals settlementTotalsOf(const QString &statement, qint64 codkit) const;

    Sql m_sql;
};

} // namespace kav
