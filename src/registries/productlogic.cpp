/*
 * Holds the product screen's price arithmetic apart from its widgets. One set of working prices
 * lives for the whole run. Each leave function copies it, reads the needed boxes into the copy in
 * order, derives the remaining price, and returns a PriceOutcome. The caller then stores the
 * outcome's prices and, on success, shows its boxes. priceFromDescription reads a price typed at
 * the end of a description and proposes both prices from it.
 */
#include "registries/productlogic.h"

#include "core/formats.h"

#include <QRegularExpression>

namespace kav {

// A function-local static, so every caller shares one instance, created on first use.
WorkingPrices &workingPrices()
{
    static WorkingPrices prices;
    return prices;
}

QString firmPriceCaption() { return QStringLiteral("Preço ZB:"); }
QString suggestedPriceCaption() { return QStringLiteral("Preço Sugerido de venda:"); }
QString commissionCaption() { return QStringLiteral("% de Comissão"); }

PriceBoxes shownPrices(const WorkingPrices &prices)
{
    return {formatMoney(prices.firm), formatMoney(prices.suggested),
            formatMoney(prices.commission)};
}

std::optional<double> readPriceBox(const QString &text, const QString &caption, QString *message)
{
    const std::optional<double> value = parseMoney(text);
    // The message is filled only when a pointer is given. Blank text and text that fails to parse
    // get different wordings.
    if (!value && message) {
        *message = text.trimmed().isEmpty()
                       ? QStringLiteral("O campo \"%1\" está vazio: informe um número.").arg(caption)
                       : QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número válido.")
                             .arg(text.trimmed(), caption);
    }
    return value;
}

namespace {

// The prices are returned even on failure, so values read before the failing box are kept, and the
// boxes stay empty.
PriceOutcome failure(const QString &message, const WorkingPrices &prices)
{
    PriceOutcome outcome;
    outcome.message = message;
    outcome.prices = prices;
    return outcome;
}

// Only success reformats the boxes, from the prices just computed.
PriceOutcome success(const WorkingPrices &prices)
{
    PriceOutcome outcome;
    outcome.ok = true;
    outcome.prices = prices;
    outcome.boxes = shownPrices(prices);
    return outcome;
}

} // namespace

namespace {

// Reads a box into its working value at once; false, with the message, when it is no number.
bool readInto(double &working, const QString &text, const QString &caption, QString *message)
{
    // On a failed read the working value keeps what it held.
    const auto value = readPriceBox(text, caption, message);
    if (value)
        working = *value;
    return value.has_value();
}

} // namespace

PriceOutcome leaveFirmPrice(const WorkingPrices &current, const PriceBoxes &shown)
{
    WorkingPrices prices = current;
    QString message;
    // The reads short-circuit: if the firm box fails, the suggested box is not read, and the
    // message is the first failing box's.
    if (!readInto(prices.firm, shown.firm, firmPriceCaption(), &message)
        || !readInto(prices.suggested, shown.suggested, suggestedPriceCaption(), &message))
        return failure(message, prices);
    // The commission is a share of the suggested price, which cannot then be zero.
    if (prices.suggested == 0.0)
        return failure(QStringLiteral("O \"%1\" está zerado: a comissão é calculada sobre ele. "
                                      "Informe o preço sugerido antes do preço ZB.")
                           .arg(suggestedPriceCaption()),
                       prices);
    // Example: S = 100 and P = 70 give C = (100 - 70) / 100 * 100 = 30.
    prices.commission = (prices.suggested - prices.firm) / prices.suggested * 100.0;
    return success(prices);
}

PriceOutcome leaveCommission(const WorkingPrices &current, const PriceBoxes &shown)
{
    WorkingPrices prices = current;
    QString message;
    // The firm price is read too, and kept should the suggested price fail, though the result
    // replaces it.
    if (!readInto(prices.commission, shown.commission, commissionCaption(), &message)
        || !readInto(prices.firm, shown.firm, firmPriceCaption(), &message)
        || !readInto(prices.suggested, shown.suggested, suggestedPriceCaption(), &message))
        return failure(message, prices);
    // The firm price read above is replaced here. Example: S = 100 and C = 30 give P = 100 - 30 =
    // 70.
    prices.firm = prices.suggested - prices.suggested * prices.commission / 100.0;
    return success(prices);
}

// The typed box texts are discarded; the boxes return to the working prices as they are.
PriceOutcome leaveSuggestedPrice(const WorkingPrices &current)
{
    return success(current);
}

DescriptionPrice priceFromDescription(const QString &description)
{
    DescriptionPrice found;
    // Blanks typed after the price are not part of it, nor do they make a final "0" count.
    qsizetype end = description.size();
    // Example: "PERFUME 049,90  " gives end at the final "0", before the blanks.
    while (end > 0 && description.at(end - 1).isSpace())
        --end;
    // The last character is not looked at: "CREME 10" carries no price.
    const qsizetype zero = description.left(end - 1).indexOf(u'0');
    // Without such a "0" the result stays None with empty text, and no price is changed.
    if (zero < 0)
        return found;
    // The text runs from the first "0" anywhere to the last non-blank, so in "LOTE 10 CREME 25,00"
    // it is "0 CREME 25,00".
    found.text = description.mid(zero, end - zero);
    static const QRegularExpression space(QStringLiteral("\\s"));
    // Text holding a blank, as in that example, is NotANumber without being parsed.
    const std::optional<double> value =
        found.text.contains(space) ? std::nullopt : parseMoney(found.text);
    if (!value) {
        found.result = DescriptionPrice::Result::NotANumber;
        found.message = QStringLiteral("O preço no fim da descrição (\"%1\") não é um número "
                                       "válido; os preços não foram alterados.")
                            .arg(found.text);
        return found;
    }
    found.result = DescriptionPrice::Result::Found;
    found.suggested = *value;
    // Example: S = 49.90 gives P = 49.90 - 14.97 = 34.93.
    found.firm = *value - *value * 30.0 / 100.0;
    return found;
}

} // namespace kav
