#pragma once

// The client sheet ("ficha") of a kit: a two-page landscape form, the registration and
// contract with the kit's photo, then the list of the kit's items for the settlement. The
// layout is a table of bands (kitsheetlayout.cpp); this side turns a kit's data into the
// views and parameters the layout reads.

#include "reports/bandedreport.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kav::report::kitsheet {

// Every sheet lists this many item lines: the kit's items, then blank lines.
inline constexpr int kItemLines = 31;

struct Item
{
    QString descricao;
    double qt = 0;
    double punit = 0;
    double vlliq = 0;
    double psugestao = 0;
    QString ean13;   // the product's stored bar code, may be empty or not a valid EAN-13
};

struct Totals
{
    double vlunit = 0;
    double qt = 0;
    double vlliqd = 0;
    double totalsugestao = 0;
};

// What a kit's sheets print.
struct SheetData
{
    std::vector<Item> items;          // in the kit's order; only the first 31 are printed
    std::optional<Totals> totals;     // none for a kit without items
    QString foto;                     // the kit's picture file, may be empty
    QString rota;                     // the block's route description
    QString representante;            // the block's representative name
    QString imagem2;                  // the promotion's picture name (numbered sheets)
    QString promocao;                 // the promotion's description (numbered sheets)
    QString logotipo;                 // the company logo file, may be empty
    qint64 codkitbloco = 0;           // the loaded kit the numbered sheets are for; 0: none
};

// The layout of the sheet, built once.
std::shared_ptr<const banded::Layout> layout();

// The item lines as printed: the first 31 items formatted, then blank rows up to 31. The
// product's code goes to "ean13" when it is a valid EAN-13 and to "codigo128" otherwise, and
// as text to "codigobarras".
std::vector<banded::Row> itemRows(const std::vector<Item> &items);
std::vector<banded::Row> totalRows(const std::optional<Totals> &totals);

// A picture file read for the sheet, reduced to what prints sharply at its largest frame; a
// null image when the file is missing or unreadable.
QImage loadPicture(const QString &path);

// The code a numbered sheet prints beside its number: the loaded kit and the number, or
// nothing when the sheets are not for a loaded kit.
QString sheetCodeOf(const SheetData &data, int numficha);

// count sheets numbered first, first+1, ... (none when count is 0 or less). keepGoing is
// asked after each sheet with the sheets done; when it answers false nothing is returned.
std::optional<banded::BandedDocument>
numberedSheets(const SheetData &data, int first, int count,
               const std::function<bool(int sheetsDone)> &keepGoing = {});
// One sheet without a number and without the promotion.
banded::BandedDocument blankSheet(const SheetData &data);

} // namespace kav::report::kitsheet
