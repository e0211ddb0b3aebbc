#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kav {

// What block assembly computes and checks without the database; what it reads and writes is
// BlockStore's.
namespace blocks {

// ---- Block list -----------------------------------------------------------------------------

// The column the block list searches ("Filtrar por:").
enum class BlockFilter { Descricao, CodigoBloco, Representante, Rota };

// ---- Trip header ----------------------------------------------------------------------------

// The code a route, representative, vehicle, promotion, kit or client field names, or nothing
// when its lookup must open instead: the field is blank, or holds something that is no code.
std::optional<qint64> codeToLoad(const QString &typed);

// Whole days from departure to return, whichever comes first; 0 for a same-day trip.
int tripDays(const QDate &departure, const QDate &comeback);
// The same for the dates as typed (dd/mm/yyyy); nothing when either cannot be read, and then
// nothing may be written.
std::optional<int> tripDays(const QString &departure, const QString &comeback);

// ---- Kits of a block ------------------------------------------------------------------------

// Money as stored: to the cent, so 3 × 33,33 is 99.99 and not 99.990000000000009.
double roundMoney(double value);

// A quantity as typed: a whole number, read leniently ("2", "1.000"); nothing otherwise.
std::optional<int> readQuantity(const QString &typed);
// A unit value as typed, read leniently ("1.234,50", "1234.50"); nothing otherwise.
std::optional<double> readValue(const QString &typed);

// The entry row's total: unit value × quantity, to the cent.
double entryTotal(double unit, int quantity);

// The entry row as it goes into the block: the three numbers the insert binds.
struct KitEntry
{
    int quantity = 0;
    double unit = 0;
    double total = 0;
};
// Reads the typed quantity and unit value and computes the total; nothing when either is not
// a number.
std::optional<KitEntry> readEntry(const QString &quantity, const QString &unit);
// The total field's text after the quantity or the unit value is left: "##,##0.00", or empty
// while either cannot be read.
QString entryTotalText(const QString &quantity, const QString &unit);

// The kit total of a block: the sum of its loaded kits' values and their count.
struct KitTotal
{
    double total = 0;
    int qt = 0;
};

// The totals a block keeps in its row. The sales reports add up vltotal, which follows the
// sold value.
struct BlockTotals
{
    double vlvendido = 0;
    double vldevolucao = 0;
    double totaldespesas = 0;
    double vlkits = 0;
    int qtkits = 0;
    double vltotal = 0;
};

enum class LoadOutcome { Loaded, AlreadyInABlock, NoSuchKit, NoSuchBlock };

// ---- Clients of a block ---------------------------------------------------------------------

// The column the client-kit list of a block searches ("Filtrar por:").
enum class ClientKitFilter { Nome, Cpf };

enum class SheetNumberCheck { Ok, Blank, NotANumber };
// A sheet number must be given; blanks alone are no number.
SheetNumberCheck checkSheetNumber(const QString &typed);
// The sheet number as stored, when the check passes.
std::optional<int> sheetNumber(const QString &typed);

enum class ClientKitOutcome { Saved, NoSuchBlock, NoSuchLoadedKit, NoSuchClientKit };

// ---- Deleting a block -----------------------------------------------------------------------

// What still points to a block: rows that would lose their block if it went.
struct BlockContents
{
    int loadedKits = 0;
    int clientKits = 0;
    int expenses = 0;
    int receivables = 0;

    bool isEmpty() const { return loadedKits + clientKits + expenses + receivables == 0; }
};

// Why a block that holds something cannot be deleted, naming each kind it holds; empty for an
// empty block.
QString deleteRefusal(qint64 codbloco, const BlockContents &contents);

} // namespace blocks
} // namespace kav
