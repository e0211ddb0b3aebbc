#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

namespace kav {

class Sql;
class TConexao;
struct SignedInUser;

// What the kit screens compute and ask of the database, callable without widgets.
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

enum class KitSearch { Codigo, Descricao };
// The list statement; the typed text goes in as its one bound value, likeContains(text).
QString kitListStatement(KitSearch column);

// ---- A kit and its lines --------------------------------------------------------------------

// The kit's lines with the product's description; bound value: the kit code.
QString kitLinesStatement();

struct KitTotals
{
    bool hasLines = false;  // the totals query gives no row for a kit without lines
    int itens = 0;
    double qtitens = 0;
    double valor = 0;
    double psugestao = 0;
};
KitTotals kitTotals(const Sql &sql, qint64 codkit);

// Creates an empty kit dated today and stamped with the user; returns the code the server
// gave that very row, so two workstations pressing Novo together each get their own kit.
qint64 createKit(TConexao &conexao, const SignedInUser &user);

// Writes the kit's stored totals from its lines (qtitens to the nearest whole number).
void syncKitTotals(const Sql &sql, qint64 codkit);

// The product typed into the product box: a code when every character is a digit, otherwise a
// piece of the description (the first product that contains it). Nothing when none matches.
std::optional<QSqlRecord> findProduct(const Sql &sql, const QString &typed);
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
// Inserts a line unless the kit already holds the product. The check, the insert and the
// kit's totals are one transaction, with the kit's row locked so that two inserts of the same
// product cannot both pass the check.
InsertOutcome insertLine(TConexao &conexao, const NewLine &line, const SignedInUser &user);
// Deletes a line and brings its kit's totals in step, in one transaction.
void deleteLine(TConexao &conexao, qint64 coditemkit);

// ---- Returns --------------------------------------------------------------------------------

// Quantities are compared as whole numbers.
bool isFullyReturned(double qt, double qtdevolucao);
double remainingToReturn(double qt, double qtdevolucao);

// The four queries of the settlement; bound value: the kit code.
QString settlementLinesStatement();
QString settlementTotalsStatement();
QString returnedLinesStatement();
QString returnedTotalsStatement();

enum class ReturnOutcome { Returned, AlreadyReturned, AboveRemaining, NotPositive, NoSuchLine };
// Returns part of a line: the quantity is added to what came back before.
ReturnOutcome returnPart(TConexao &conexao, qint64 coditemkit, int quantity);
// Returns what is left of a line: the returned quantity becomes the line's quantity.
ReturnOutcome returnWhole(TConexao &conexao, qint64 coditemkit);
// Withdraws a line's return.
void withdrawReturn(const Sql &sql, qint64 coditemkit);

} // namespace kits
} // namespace kav
