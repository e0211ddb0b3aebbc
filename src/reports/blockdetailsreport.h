#pragma once

#include "blocks/settlementlogic.h"
#include "reports/reportframe.h"

#include <QDateTime>

namespace kav {

// "Detalhes do Bloco": the settlement sheet of one trip on the report frame. The trip's
// header, its loaded kits, its client kits, its expenses, its entries and the settlement
// figures, each list with its total; the sheet a manager checks and signs.
report::ReportDocument blockDetailsReport(const settlement::BlockDetails &details,
                                          const QString &userLogin, const QDateTime &printedAt);

} // namespace kav
