#pragma once

#include "core/sql.h"
#include "reports/supplierstatement.h"

#include <QString>
#include <QVariant>

namespace kav {

class QueryGridModel;
class TConexao;

// The "Filtro:" choice of the supplier list, in the order of its buttons.
enum class SupplierFilter { Fantasia, RazaoSocial, Cnpj, Cpf };

// What the suppliers registry reads besides the row it edits: its list and the payables of one
// supplier. Payables are written by other software; a payable whose account is unknown is never
// counted. Every method throws DbError.
class SupplierStore
{
public:
    explicit SupplierStore(TConexao &conexao);

    // The suppliers whose chosen column begins with the typed text (taken literally), by that
    // column; a supplier whose column is empty never matches.
    void showSuppliers(QueryGridModel &grid, SupplierFilter filter, const QString &typed) const;

    // The open items (by due date; "dias" = today minus the due date) and the paid ones ("dias"
    // = payment date minus the due date) of a supplier, for its grids.
    void showOpenPayables(QueryGridModel &grid, const QVariant &codfornec) const;
    void showPaidPayables(QueryGridModel &grid, const QVariant &codfornec) const;

    // Everything the statement prints: both lists and the summary.
    report::SupplierPayables payables(const QVariant &codfornec) const;
    report::PayablesSummary summary(const QVariant &codfornec) const;
    // How many payables point to the supplier, whatever their account.
    int payableCount(const QVariant &codfornec) const;

private:
    Sql m_sql;
};

} // namespace kav
