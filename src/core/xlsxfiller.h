#pragma once

// Fills cells of a spreadsheet template (.xlsx) by rewriting the package itself: only the
// active sheet's XML is rewritten, and in it only the cells named; every other entry of the
// package is copied byte for byte, compressed as it was.

#include <QString>

#include <variant>
#include <vector>

namespace kav::xlsx {

struct Cell
{
    QString reference;                       // "D3", "A11"
    std::variant<QString, double> value;     // text goes in as an inline string
};

// The row and column (both from 1) of a reference such as "AB12"; {0, 0} when it is none.
std::pair<int, int> parseReference(const QString &reference);

// Writes a copy of the template with the cells set to the given values, each keeping the
// template's style for its place (a new cell takes the style of the cell above it in its
// column). The output is written whole or not at all. An empty text when written, else what
// went wrong, in words for the user.
QString fillTemplate(const QString &templatePath, const QString &outputPath,
                     const std::vector<Cell> &cells);

} // namespace kav::xlsx
