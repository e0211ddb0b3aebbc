/*
 * Turns a goods declaration into the cells of its spreadsheet template. It writes the fixed header
 * cells, adds the representative's cells only when there is one, writes one row of five cells per
 * item from kFirstItemRow down, and ends with the year. departureDate and declaredValue shape two
 * of those values.
 */
#include "reports/goodsdeclaration.h"

#include <array>
#include <cmath>

namespace kav::report::declaration {

QString templateFileName()
{
    return QStringLiteral("teste.xlsx");
}

QString oldTemplateFileName()
{
    return QStringLiteral("teste.xls");
}

QString departureDate(const QDate &date)
{
    // Fixed names rather than the locale's, whose abbreviations differ between systems.
    static const std::array<const char *, 12> months{"jan", "fev", "mar", "abr", "mai", "jun",
                                                     "jul", "ago", "set", "out", "nov", "dez"};
    // An invalid date leaves the cell empty, because its month would not index the month table.
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(QLatin1String(months[size_t(date.month() - 1)]))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

double declaredValue(double punit)
{
    // In whole cents, so a value ending in half a cent rounds up as money does.
    const double cents = std::round(punit * 100);
    // Example: 10.99 is 1099 cents, and 1099 × 70 / 100 = 769.3, which rounds to 769 and gives
    // 7.69.
    return std::round(cents * 70 / 100) / 100;
}

std::vector<xlsx::Cell> cells(const Declaration &declaration, const QDate &today)
{
    std::vector<xlsx::Cell> written{
        {QStringLiteral("D3"), double(declaration.qtkits)},
        {QStringLiteral("F3"), declaration.rota},
        {QStringLiteral("I3"), departureDate(declaration.dtsaida)},
    };
    if (declaration.hasRepresentative) {
        written.push_back({QStringLiteral("D5"), declaration.representante});
        written.push_back({QStringLiteral("C7"), declaration.cpf});
        written.push_back({QStringLiteral("G7"), declaration.kit});
    }
    // Items fill consecutive rows with no limit here, so the third item lands on row 13.
    int row = kFirstItemRow;
    for (const Item &item : declaration.items) {
        const QString r = QString::number(row++);
        written.push_back({QStringLiteral("A") + r, item.descricao});
        // The unit price is written rounded to the cent, while column D repeats the description
        // from column A.
        written.push_back({QStringLiteral("B") + r, std::round(item.punit * 100) / 100});
        written.push_back({QStringLiteral("C") + r, item.qt});
        written.push_back({QStringLiteral("D") + r, item.descricao});
        written.push_back({QStringLiteral("E") + r, declaredValue(item.punit)});
    }
    // Only the year is written, and it comes from today rather than from the departure date.
    written.push_back({QStringLiteral("H50"), today.toString(QStringLiteral("yyyy"))});
    return written;
}

} // namespace kav::report::declaration
