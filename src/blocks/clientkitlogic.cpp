/*
 * Checks partial returns of a client kit's items and splits its value into sold and returned,
 * without the database.
 */
#include "blocks/clientkitlogic.h"

namespace kav::clientkits {

int remainingToReturn(int qt, int qtdevolvido)
{
    return qt - qtdevolvido;
}

bool isFullyReturned(int qt, int qtdevolvido)
{
    return qtdevolvido >= qt;
}

ReturnOutcome checkPartialReturn(int qt, int qtdevolvido, int quantity)
{
    if (quantity <= 0)
        return ReturnOutcome::NotPositive;
    // With qt 5 and 3 already back, 2 remain, so returning 3 is AboveRemaining while 2 is
    // accepted.
    if (remainingToReturn(qt, qtdevolvido) < quantity)
        return ReturnOutcome::AboveRemaining;
    return ReturnOutcome::Returned;
}

std::optional<int> parseQuantity(const QString &typed)
{
    bool ok = false;
    const int quantity = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return quantity;
}

// Items worth 100 with 30 returned give vendido 70 and devolucao 30.
SettlementValues settlementValues(const Totals &items, const Totals &returned)
{
    return {items.total - returned.total, returned.total};
}

} // namespace kav::clientkits
