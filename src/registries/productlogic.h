#pragma once

#include <QString>
#include <optional>

namespace kav {

// The prices the product screen works with: the firm price P, the suggested sale price S and
// the commission percentage C. They belong to the run, not to a product: they start at zero
// and carry over from one product to the next and across reopening the screen.
struct WorkingPrices
{
    double firm = 0.0;
    double suggested = 0.0;
    double commission = 0.0;
};

// The one set of working prices of this run.
WorkingPrices &workingPrices();

// The texts of the three price boxes, as shown or to be shown.
struct PriceBoxes
{
    QString firm;
    QString suggested;
    QString commission;
};

// What a price computation gives: the working prices after it, and on success what the boxes
// show. On failure the boxes are not rewritten, but the values read before the failing box have
// already become working prices, as each is stored the moment it is read.
struct PriceOutcome
{
    bool ok = false;
    QString message;
    WorkingPrices prices;
    PriceBoxes boxes;
};

// The captions naming the boxes in messages.
QString firmPriceCaption();
QString suggestedPriceCaption();
QString commissionCaption();

// The boxes showing the working prices ("##,##0.00").
PriceBoxes shownPrices(const WorkingPrices &prices);

// Reads a price box; a message naming the box when its text is not a number.
std::optional<double> readPriceBox(const QString &text, const QString &caption, QString *message);

// Leaving the firm price box: P and S from the boxes, C = (S - P) / S * 100.
PriceOutcome leaveFirmPrice(const WorkingPrices &current, const PriceBoxes &shown);
// Leaving the commission box: C, P and S from the boxes, then P = S - S * C / 100.
PriceOutcome leaveCommission(const WorkingPrices &current, const PriceBoxes &shown);
// Leaving the suggested price box: the boxes show the working prices; nothing is read.
PriceOutcome leaveSuggestedPrice(const WorkingPrices &current);

// The price written at the end of a description, from its first "0" that is not the last
// character ("PERFUME FLORAL 049,90" reads 49,90). The firm price is that price less a fixed
// 30 per cent.
struct DescriptionPrice
{
    enum class Result { None, Found, NotANumber };
    Result result = Result::None;
    QString text;        // the text read, from the "0" on
    double suggested = 0.0;
    double firm = 0.0;
    QString message;     // for NotANumber
};
DescriptionPrice priceFromDescription(const QString &description);

// The list's search options, as the user set them on the list tab.
struct ProductSearch
{
    // The column searched, in the order of the choices offered.
    enum class Column { Descricao, CodInterno, CodFabricante, CodBarras, Referencia, Aplicacao,
                        Chassi, CorVeiculo };
    // Kind and stage: "Todos" and no choice filter nothing.
    enum class Kind { None, Servico, Mercadoria, Imobilizado, Todos };
    enum class Stage { None, MateriaPrima, Inacabado, Final, Todos };

    QString text;
    Column column = Column::Descricao;
    Kind kind = Kind::None;
    Stage stage = Stage::None;
    bool onlyInStock = false;
    bool onlyNegativeStock = false;
    bool hideDeleted = true;
    bool onlyWithoutDescription = false;
    bool hideSoldVehicles = true;
};

} // namespace kav
