/*
 * Makes and reads the codes printed on client sheets, checks EAN-13 check digits to choose how a
 * product's code prints, and picks the kit line a returned piece counts against. parseSheetCode
 * accepts what sheetCode prints, and shorter spellings too.
 */
#include "blocks/scancodes.h"

#include "blocks/clientkitlogic.h"

#include <QRegularExpression>

namespace kav::scancodes {

QString sheetCode(qint64 codkitbloco, int numficha)
{
    return QStringLiteral("K%1-%2")
        .arg(codkitbloco, 6, 10, QLatin1Char('0'))
        .arg(numficha, 4, 10, QLatin1Char('0'));
}

std::optional<SheetCode> parseSheetCode(const QString &text)
{
    // Nine digits at most on each side keep both numbers well inside their types.
    static const QRegularExpression pattern(QStringLiteral("^K(\\d{1,9})-(\\d{1,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Trimming drops blanks a scanner or typist adds around the code; the anchors then refuse
    // anything else.
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const SheetCode code{match.captured(1).toLongLong(), match.captured(2).toInt()};
    if (code.codkitbloco <= 0 || code.numficha <= 0)
        return std::nullopt;
    return code;
}

bool isValidEan13(const QString &text)
{
    if (text.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        if (i < 12)
            sum += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    // A sum of 89 gives check digit 1; a sum of 90 gives 0, not 10, through the outer modulo.
    return (10 - sum % 10) % 10 == text.at(12).unicode() - u'0';
}

ProductSymbol productSymbol(const QString &ean13)
{
    const QString code = ean13.trimmed();
    if (code.isEmpty())
        return ProductSymbol::None;
    return isValidEan13(code) ? ProductSymbol::Ean13 : ProductSymbol::Code128;
}

std::optional<std::size_t> lineForScan(const std::vector<LineQuantities> &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines wholly back are skipped, so the first line still owed wins.
        if (clientkits::remainingToReturn(lines[i].qt, lines[i].qtdevolvido) > 0)
            return i;
    }
    return std::nullopt;
}

} // namespace kav::scancodes
