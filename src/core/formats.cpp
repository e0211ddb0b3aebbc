/*
 * Formats and reads money, numbers and dates the pt_BR way, and turns edit masks into Qt input
 * masks. formatMoney goes through formatNumber, which formats with the brazil() locale. parseMoney
 * strips currency marks and spaces, uses tirapontos and trocavirgula to bring the text to a
 * point-decimal form, then checks it against a pattern before converting it. Dates use the fixed
 * dd/MM/yyyy pattern both ways, so unreadable text yields an invalid QDate.
 */
#include "core/formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace kav {

QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString formatMoney(double value)
{
    return formatNumber(value, 2);
}

QString formatNumber(double value, int decimals)
{
    // Avoid "-0,00" for values that round to zero.
    const double scale = std::pow(10.0, decimals);
    // With 2 decimals, -0.004 gives round(-0.4), which equals zero, so the value becomes 0.0 and
    // prints as "0,00".
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    return brazil().toString(value, 'f', decimals);
}

std::optional<double> parseMoney(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QStringLiteral("R$"));
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    if (t.isEmpty())
        return std::nullopt;
    // With a comma present, points are thousands separators and the comma is the decimal:
    // "1.234,56" becomes "1234,56", then "1234.56".
    if (t.contains(u',')) {
        t = trocavirgula(tirapontos(t));
    } else {
        // "1.234" has one point followed by three digits, so it reads as 1234; "12.5" and "1.2345"
        // keep their point as a decimal.
        const qsizetype dots = t.count(u'.');
        // Several points, or one followed by exactly three digits, are thousands separators.
        if (dots > 1 || (dots == 1 && t.size() - t.indexOf(u'.') - 1 == 3))
            t = tirapontos(t);
    }
    // Text left over after the clean-up must be a signed decimal with at most one point, so
    // "1,2,3" (now "1.2.3") or "12a" yields nothing rather than a partial number.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString tirapontos(const QString &text)
{
    QString result = text;
    result.remove(u'.');
    return result;
}

QString trocavirgula(const QString &text)
{
    QString result = text;
    result.replace(u',', u'.');
    return result;
}

QString qtInputMask(const QString &editMask)
{
    const QStringList sections = editMask.split(u';');
    // Only the mask and the blank-character sections are used; the blank defaults to "_" when the
    // third section is missing or empty, and only its first character is kept.
    const QString mask = sections.value(0);
    const QString blank = sections.size() > 2 && !sections.at(2).isEmpty()
                              ? sections.at(2).left(1)
                              : QStringLiteral("_");
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    // Characters that carry meaning in a Qt mask are escaped so they appear as typed; for example,
    // "99/99/0000;1;_" becomes "00/00/9999;_", with "/" passed through unchanged.
    auto literal = [&](QChar c) {
        return qtSpecial.contains(c) ? QString(u'\\') + c : QString(c);
    };
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '0': out += u'9'; break;  // required digit
        case '9': out += u'0'; break;  // optional digit
        case '#': out += u'#'; break;  // optional digit or sign
        case 'L': out += u'A'; break;  // required letter
        case 'l': out += u'a'; break;  // optional letter
        case 'A': out += u'N'; break;  // required letter or digit
        case 'a': out += u'n'; break;  // optional letter or digit
        case 'C': out += u'X'; break;  // required character
        case 'c': out += u'x'; break;  // optional character
        case '>': out += u'>'; break;
        case '<': out += u'<'; break;
        case '!': break;               // blank trimming has no Qt counterpart
        // A backslash makes the next character a literal; a trailing backslash with nothing after
        // it is dropped.
        case '\\':
            if (i + 1 < mask.size())
                out += literal(mask.at(++i));
            break;
        default: out += literal(c); break;
        }
    }
    return out + u';' + blank;
}

} // namespace kav
