#pragma once

#include <QString>
#include <optional>

namespace kav {

// What the client kit settlement computes, without the database; what it reads and writes is
// ClientKitStore's.
namespace clientkits {

// ---- One item -------------------------------------------------------------------------------

// What is left to come back of an item: the quantity handed over less what came back.
int remainingToReturn(int qt, int qtdevolvido);
// An item whose returned quantity reached what was handed over.
bool isFullyReturned(int qt, int qtdevolvido);

// The answer to a partial return of an item.
enum class ReturnOutcome { Returned, AlreadyReturned, AboveRemaining, NotPositive, NoSuchItem };

// Whether a partial return of the quantity may be added to what came back before: the quantity
// must be positive and no more than what remains.
ReturnOutcome checkPartialReturn(int qt, int qtdevolvido, int quantity);

// A quantity typed into the return panel: a whole number, surrounding blanks allowed. Nothing
// when the text is not one.
std::optional<int> parseQuantity(const QString &typed);

// ---- The client kit -------------------------------------------------------------------------

// The quantity and value of a client kit's items, or of its returned items. No item reads as
// zero.
struct Totals
{
    double qt = 0;
    double total = 0;
};

// What leaving the settlement writes into the client kit.
struct SettlementValues
{
    double vendido = 0;    // what the client kept: the items' value less the returned value
    double devolucao = 0;  // the returned value
};

SettlementValues settlementValues(const Totals &items, const Totals &returned);

} // namespace clientkits
} // namespace kav
