#pragma once

#include <QString>

namespace kav {

class Sql;

// An entry typed in error is cancelled, marked and never deleted, on a schema that has the
// columns for it. Every reader of receivables leaves the cancelled ones out: a cancelled cheque
// is no debt. On a schema without the columns nothing is ever cancelled, and the condition is
// empty.
bool receivablesCanBeCancelled(const Sql &sql);
// " and <table>.ativo is not 'N'", or nothing; `table` is how the statement names contasreceber.
QString liveReceivables(const Sql &sql, const QString &table = QStringLiteral("contasreceber"));

} // namespace kav
