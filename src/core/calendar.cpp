/*
 * Date differences in whole years and whole days, whichever date comes first.
 */
#include "core/calendar.h"

#include <cstdlib>

namespace kav {

int wholeYearsBetween(const QDate &from, const QDate &to)
{
    const qint64 days = std::llabs(from.daysTo(to));
    // Example: 730 days gives 1.998, truncated to 1.
    return int(double(days) / 365.25);
}

int wholeDaysBetween(const QDate &from, const QDate &to)
{
    return int(std::llabs(from.daysTo(to)));
}

} // namespace kav
