#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace kav {

// The pt_BR locale every screen formats with.
QLocale brazil();

// Money as "##,##0.00": thousands with a point, two decimals after a comma (1.234,56).
QString formatMoney(double value);
// A number with a fixed count of decimals, pt_BR style (quantities "0.000", values "0.0000").
QString formatNumber(double value, int decimals);
// Reads a typed money or quantity value leniently: "1.234,56", "1234,56", "12,5", "12.5",
// "R$ 1.234" all read; nothing for text that is not a number.
std::optional<double> parseMoney(const QString &text);

// Dates as dd/mm/yyyy.
QString formatDate(const QDate &date);
QDate parseDate(const QString &text);

// Removes every "." (thousands points) from typed text.
QString tirapontos(const QString &text);
// Turns every "," (the decimal comma) into ".".
QString trocavirgula(const QString &text);

// Converts an edit mask in the "99/99/0000;1;_" notation (mask, keep-literals flag, blank
// character) into a Qt input mask.
QString qtInputMask(const QString &editMask);

} // namespace kav
