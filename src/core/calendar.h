#pragma once

#include <QDate>

namespace kav {

// Whole years between two dates: the difference in days over 365.25, truncated (an age).
int wholeYearsBetween(const QDate &from, const QDate &to);
// Whole days between two dates (the days a trip lasted).
int wholeDaysBetween(const QDate &from, const QDate &to);

} // namespace kav
