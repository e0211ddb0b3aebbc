#pragma once

// The supplier's payables statement, "Análise de Crédito do Fornecedor": its open items (those
// due today or overdue in red), optionally its paid items, and a summary, on as many pages as
// the items need.

#include "reports/reportframe.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kav::report {

struct PayableItem
{
    QDate vencimento;
    QDate lancamento;
    QDate pagamento;   // invalid while open
    int dias = 0;      // days after the due date (open: until today; paid: until paid)
    double valor = 0;
    QString descricao; // the account's description
};

struct PayablesSummary
{
    bool hasPayables = false;   // without any, the screen shows its figures empty
    double purchases = 0;       // every item's value
    double open = 0;            // unpaid items' value
    double settled = 0;         // paid items' value
    double paid = 0;            // what was paid for them
    double overdue = 0;
    int overdueCount = 0;
    int maxDelay = 0;
};

struct SupplierPayables
{
    std::vector<PayableItem> open;
    std::vector<PayableItem> paid;
    PayablesSummary summary;
};

inline const QString supplierStatementTitle = QStringLiteral("Análise de Crédito do Fornecedor");

// The statement; with onlyOpen the paid items are left out, never the summary.
ReportDocument supplierStatement(const SupplierPayables &payables, bool onlyOpen);

} // namespace kav::report
