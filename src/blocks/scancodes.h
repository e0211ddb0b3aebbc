#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kav::scancodes {

// What a bar code scanner reads back in the office, and what the sheets print for it. No
// database and no widgets.

// ---- Sheets ---------------------------------------------------------------------------------

// A client sheet is named by the loaded kit it was printed for and its number.
struct SheetCode
{
    qint64 codkitbloco = 0;
    int numficha = 0;
    bool operator==(const SheetCode &) const = default;
};

// The code printed on a sheet: "K", the loaded kit's code in six digits, "-", the sheet number
// in four (K000123-0041). Longer numbers print whole.
QString sheetCode(qint64 codkitbloco, int numficha);
// A scanned or typed sheet code, blanks around it and the letter's case aside; nothing when
// the text is not one.
std::optional<SheetCode> parseSheetCode(const QString &text);

// ---- Products -------------------------------------------------------------------------------

// Whether the text is 13 digits whose last is the EAN-13 check digit of the other twelve.
bool isValidEan13(const QString &text);

enum class ProductSymbol { None, Ean13, Code128 };
// How an item line prints its product's stored bar code: EAN-13 when valid, Code 128 for any
// other code, nothing when there is none.
ProductSymbol productSymbol(const QString &ean13);

// ---- Returning one piece --------------------------------------------------------------------

struct LineQuantities
{
    int qt = 0;
    int qtdevolvido = 0;
};

// The line a scanned piece returns to, among the lines of one product in the kit's order: the
// first with pieces still out. Nothing when every line is wholly back (or there is none).
std::optional<std::size_t> lineForScan(const std::vector<LineQuantities> &lines);

} // namespace kav::scancodes
