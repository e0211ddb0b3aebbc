#pragma once

#include <QString>
#include <optional>

namespace kav {

// What the kit screens compute, without the database; what they read and write is KitStore's.
namespace kits {

// ---- Line arithmetic ------------------------------------------------------------------------

// The line value: unit value times quantity.
double lineTotal(double unit, double quantity);
// The commission percentage left by selling at the suggested price: (S − U) / S × 100.
// Nothing when the suggested price is zero.
std::optional<double> commissionFromPrices(double suggested, double unit);
// The unit value that leaves the commission C on the suggested price: S − S × C / 100.
double unitFromCommission(double suggested, double commission);

// A line value as the line box shows it: four decimals, pt_BR (70,0000; 1.234,5000).
QString formatLineTotal(double value);
// Unit values, prices and percentages: "##,##0.00".
QString formatLineValue(double value);

// ---- Kit list -------------------------------------------------------------------------------

// The column the kit list searches.
enum class KitSearch { Codigo, Descricao };

// ---- A kit and its lines --------------------------------------------------------------------

struct KitTotals
{
    bool hasLines = false;  // the totals query gives no row for a kit without lines
    int itens = 0;
    double qtitens = 0;
    double valor = 0;
    double psugestao = 0;
};

// A product typed as all digits is looked up by its code, anything else by its description.
bool isAllDigits(const QString &text);

struct NewLine
{
    qint64 codkit = 0;
    qint64 codprod = 0;
    double punit = 0;
    double qt = 0;
    double vlliq = 0;
    double psugestao = 0;
    double perccomiss = 0;
    QString obs;
};

enum class InsertOutcome { Inserted, Duplicate };

// ---- Returns --------------------------------------------------------------------------------

// Quantities are compared as whole numbers.
bool isFullyReturned(double qt, double qtdevolucao);
double remainingToReturn(double qt, double qtdevolucao);

// The count and value of a kit's lines, or of its returned lines, in the settlement.
struct SettlementTotals
{
    bool hasLines = false;  // no row comes back when there is no such line
    int itens = 0;
    double valor = 0;
};

enum class ReturnOutcome { Returned, AlreadyReturned, AboveRemaining, NotPositive, NoSuchLine };

} // namespace kits
} // namespace kav
