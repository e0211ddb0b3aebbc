#pragma once

#include "blocks/settlementlogic.h"
#include "core/sql.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

namespace kav {

class QueryGridModel;
class TConexao;
struct SignedInUser;

namespace settlement {

struct BlockSearch
{
    TextFilter textColumn = TextFilter::DescricaoBloco;
    QString typed;
    DateFilter dateColumn = DateFilter::Saida;
    QDate from;
    QDate to;
};

// What the receivables table of this schema can keep besides the entry itself: a schema this
// program manages has the holder and the cancellation columns; a shared older one may not.
struct EntryColumns
{
    bool holder = false;
    bool cancellation = false;
    ChequeColumn cheque;
};

struct Bank
{
    qint64 codbanco = 0;
    QString banco;
    QString numbanco;
};

} // namespace settlement

// What the block settlement reads and writes: the block list by text and dates, a block's
// expenses and entries with their totals, its client kits, the bank list and the printed
// sheet's details. Writing an expense or cancelling one keeps the block's totaldespesas in the
// same transaction. Every method throws DbError on a data-layer failure.
class BlockSettlementStore
{
public:
    explicit BlockSettlementStore(TConexao &conexao);

    void showBlocks(QueryGridModel &grid, const settlement::BlockSearch &search) const;
    std::optional<QSqlRecord> vehicle(qint64 codveiculo) const;
    std::optional<QSqlRecord> client(qint64 codcli) const;

    // ---- Expenses ---------------------------------------------------------------------------
    void showExpenses(QueryGridModel &grid, qint64 codbloco) const;
    // The sum of the expenses not cancelled; nothing when there is none.
    std::optional<double> expenseTotal(qint64 codbloco) const;
    // Inserts the expense and sets the block's totaldespesas, in one transaction; returns the
    // new total.
    double addExpense(qint64 codbloco, const settlement::Expense &expense,
                      const SignedInUser &user) const;
    // Marks the expense cancelled (day and user) and sets its block's totaldespesas, in one
    // transaction; returns the new total, or nothing when the expense is gone or was already
    // cancelled.
    std::optional<double> cancelExpense(qint64 coddespesa, const SignedInUser &user) const;

    // ---- Entries ----------------------------------------------------------------------------
    const settlement::EntryColumns &entryColumns() const;
    // The block's entries not cancelled, with the means of payment by name (nomemoeda).
    void showEntries(QueryGridModel &grid, qint64 codbloco) const;
    std::optional<double> entryTotal(qint64 codbloco) const;
    // Stores an entry of the block for its representative; returns its code.
    qint64 addEntry(qint64 codbloco, const QVariant &codfunc, const settlement::Entry &entry,
                    const SignedInUser &user) const;
    // Marks an entry cancelled; false when the schema cannot, or the entry is gone or already
    // cancelled.
    bool cancelEntry(qint64 codrec, const SignedInUser &user) const;
    std::vector<settlement::Bank> banks() const;

    // ---- Client kits ------------------------------------------------------------------------
    // The block's client kits, those whose client's name (or CPF) holds the typed text.
    void showClientKits(QueryGridModel &grid, qint64 codbloco, bool byCpf = false,
                        const QString &typed = {}) const;
    // The sums of the block's client kits: sold and returned.
    std::pair<double, double> clientKitSums(qint64 codbloco) const;

    // ---- Printed sheet ----------------------------------------------------------------------
    std::optional<settlement::BlockDetails> details(qint64 codbloco) const;

private:
    QString activeEntries() const;
    void lockBlock(const QVariant &codbloco) const;
    double syncExpenseTotal(const QVariant &codbloco) const;

    Sql m_sql;
    mutable std::optional<settlement::EntryColumns> m_columns;
};

} // namespace kav
