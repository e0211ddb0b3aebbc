/*
 * Turns a kit's SheetData into a banded document of client sheets. sheetsOf builds the document
 * every caller starts from: the shared layout, the item and totals data views, and the photo and
 * logo images. parametersOf then gives each copy its own parameters, and numberedSheets or
 * blankSheet add the copies. Quantities, money and each item's bar code are formatted once, in the
 * views, so every copy prints the same rows.
 */
#include "reports/kitsheet.h"

#include "blocks/scancodes.h"
#include "core/formats.h"

#include <QImageReader>

#include <climits>
#include <cmath>

namespace kav::report::kitsheet {

namespace {

// The photo frame is 5.5 × 4.3 inches; 300 dots per inch is more than any printer needs.
constexpr int kLargestPictureSide = 1650;

// Whole quantities print without decimals, so 3.0 gives "3"; any fraction goes through
// formatNumber with two places.
QString quantity(double value)
{
    return std::floor(value) == value ? QString::number(qint64(value)) : formatNumber(value, 2);
}

banded::BandedDocument sheetsOf(const SheetData &data)
{
    banded::BandedDocument document(layout(), QStringLiteral("Ficha do Cliente"));
    document.setDataView(QStringLiteral("itens"), itemRows(data.items));
    document.setDataView(QStringLiteral("totais"), totalRows(data.totals));
    // One image object per picture: the PDF then holds it once however many sheets.
    if (!data.foto.isEmpty())
        document.setPicture(data.foto, loadPicture(data.foto));
    // The logo is registered under the fixed name "logo" that the layout's picture elements use.
    // The photo is keyed by its own path, the same text the "imagem" parameter carries.
    if (!data.logotipo.isEmpty())
        document.setPicture(QStringLiteral("logo"), loadPicture(data.logotipo));
    return document;
}

QHash<QString, QString> parametersOf(const SheetData &data, const QString &ficha, bool numbered,
                                     const QString &codigoficha = {})
{
    QHash<QString, QString> values{{QStringLiteral("ficha"), ficha},
                                   {QStringLiteral("imagem"), data.foto},
                                   {QStringLiteral("rota"), data.rota},
                                   {QStringLiteral("representante"), data.representante}};
    // Only numbered sheets carry the promotion and the sheet code; a blank sheet has none of these
    // parameters.
    if (numbered) {
        values.insert(QStringLiteral("imagem2"), data.imagem2);
        values.insert(QStringLiteral("promocao"), data.promocao);
        values.insert(QStringLiteral("codigoficha"), codigoficha);
    }
    return values;
}

} // namespace

std::vector<banded::Row> itemRows(const std::vector<Item> &items)
{
    std::vector<banded::Row> rows;
    rows.reserve(kItemLines);
    for (const Item &item : items) {
        // Items past the 31st are dropped, which is why the reserve above is for exactly
        // kItemLines rows.
        if (int(rows.size()) == kItemLines)
            break;
        const QString code = item.ean13.trimmed();
        // The symbol decides which bar code element gets the code: an EAN-13 goes to "ean13", any
        // other recognised code goes to "codigo128", and a code of neither kind leaves all three
        // fields empty.
        const scancodes::ProductSymbol symbol = scancodes::productSymbol(code);
        rows.push_back({{QStringLiteral("descricao"), item.descricao},
                        {QStringLiteral("ean13"),
                         symbol == scancodes::ProductSymbol::Ean13 ? code : QString()},
                        {QStringLiteral("codigo128"),
                         symbol == scancodes::ProductSymbol::Code128 ? code : QString()},
                        {QStringLiteral("codigobarras"),
                         symbol == scancodes::ProductSymbol::None ? QString() : code},
                        {QStringLiteral("qt"), quantity(item.qt)},
                        {QStringLiteral("punit"), formatMoney(item.punit)},
                        {QStringLiteral("vlliq"), formatMoney(item.vlliq)},
                        {QStringLiteral("psugestao"), formatMoney(item.psugestao)}});
    }
    // Pads with default rows so every sheet has the same 31 lines, whatever the kit's size.
    rows.resize(kItemLines);
    return rows;
}

std::vector<banded::Row> totalRows(const std::optional<Totals> &totals)
{
    // No totals gives an empty view; otherwise the view has a single row, which the layout's
    // totals band reads alone.
    if (!totals)
        return {};
    return {{{QStringLiteral("vlunit"), formatMoney(totals->vlunit)},
             {QStringLiteral("qt"), quantity(totals->qt)},
             {QStringLiteral("vlliqd"), formatMoney(totals->vlliqd)},
             {QStringLiteral("totalsugestao"), formatMoney(totals->totalsugestao)}}};
}

QImage loadPicture(const QString &path)
{
    QImageReader reader(path);
    // Applies the file's orientation metadata before any scaling, so a photo taken upright prints
    // upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is checked before reading so a large photo is decoded straight at the reduced size.
    // For example, a 4000 × 3000 photo comes out 1650 wide with its height reduced in the same
    // ratio. When the size cannot be read, the picture is read as it is.
    if (size.isValid() && std::max(size.width(), size.height()) > kLargestPictureSide)
        reader.setScaledSize(size.scaled(kLargestPictureSide, kLargestPictureSide,
                                         Qt::KeepAspectRatio));
    return reader.read();
}

QString sheetCodeOf(const SheetData &data, int numficha)
{
    // A kit with codkitbloco 0 or a number of zero or less gets no code, so the code field and its
    // bar code stay empty.
    if (data.codkitbloco <= 0 || numficha <= 0)
        return {};
    return scancodes::sheetCode(data.codkitbloco, numficha);
}

std::optional<banded::BandedDocument>
numberedSheets(const SheetData &data, int first, int count,
               const std::function<bool(int)> &keepGoing)
{
    banded::BandedDocument document = sheetsOf(data);
    for (int i = 0; i < count; ++i) {
        // The number is counted in 64 bits so first + i cannot overflow when first is near
        // INT_MAX. Numbers beyond int's range, and numbers of zero or less, get no sheet code.
        const qint64 number = qint64(first) + i;
        document.addCopy(parametersOf(data, QString::number(number), true,
                                      number > 0 && number <= INT_MAX
                                          ? sheetCodeOf(data, int(number))
                                          : QString()));
        // A false answer discards the whole document, including the sheets already made.
        if (keepGoing && !keepGoing(i + 1))
            return std::nullopt;
    }
    return document;
}

banded::BandedDocument blankSheet(const SheetData &data)
{
    banded::BandedDocument document = sheetsOf(data);
    // There is no number and no numbered parameters, so the "ficha" box prints empty.
    document.addCopy(parametersOf(data, QString(), false));
    return document;
}

} // namespace kav::report::kitsheet
