/*
 * Checks whether contasreceber has the three cancellation columns and, only when it does, builds
 * the condition that keeps cancelled entries out.
 */
#include "stores/receivables.h"

#include "core/sql.h"

namespace kav {

bool receivablesCanBeCancelled(const Sql &sql)
{
    // Column names are compared lowercased, so any letter case counts; only all three present
    // gives 3.
    return sql.scalar(QStringLiteral("select count(*) from information_schema.columns "
                                     "where table_schema=database() "
                                     "and table_name='contasreceber' and lower(column_name) in "
                                     "('ativo', 'dtcancelamento', 'codusurcancelamento')"))
               .toInt()
           == 3;
}

QString liveReceivables(const Sql &sql, const QString &table)
{
    return receivablesCanBeCancelled(sql)
               ? QStringLiteral(" and coalesce(%1.ativo,'S')<>'N'").arg(table)
               : QString();
}

} // namespace kav
