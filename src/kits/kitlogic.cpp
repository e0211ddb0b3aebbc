/*
 * Pure helpers for kit lines: the price and commission arithmetic, the formats for line values, a
 * digits-only check, and returned quantities compared after rounding to whole pieces.
 */
#include "kits/kitlogic.h"

#include "core/formats.h"

#include <cmath>

namespace kav::kits {

double lineTotal(double unit, double quantity)
{
    return unit * quantity;
}

std::optional<double> commissionFromPrices(double suggested, double unit)
{
    if (suggested == 0.0)
        return std::nullopt;
    // The commission is the suggested price's margin over the unit price. For example, suggested
    // 100 and unit 70 give 30%, and a zero suggested price gives no value.
    return (suggested - unit) / suggested * 100.0;
}

double unitFromCommission(double suggested, double commission)
{
    // This is the inverse of commissionFromPrices: suggested 100 with 30% gives a unit price of
    // 70.
    return suggested - suggested * commission / 100.0;
}

QString formatLineTotal(double value)
{
    return formatNumber(value, 4);
}

QString formatLineValue(double value)
{
    return formatMoney(value);
}

bool isAllDigits(const QString &text)
{
    // An empty text is rejected, and only the ASCII digits 0 to 9 count.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool isFullyReturned(double qt, double qtdevolucao)
{
    return std::llround(qtdevolucao) >= std::llround(qt);
}

double remainingToReturn(double qt, double qtdevolucao)
{
    // Both quantities are rounded first. For example, qt 5 with 2 returned leaves 3.
    return double(std::llround(qt) - std::llround(qtdevolucao));
}

} // namespace kav::kits
