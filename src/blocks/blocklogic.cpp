/*
 * Parses and checks what is typed into the block assembly screens without touching the database:
 * code fields, trip dates, kit quantities and unit values with their cent-rounded totals, and
 * sheet numbers. It also builds the Portuguese message that refuses deleting a block, from counts
 * of what still points to it. The functions keep no state; readEntry and entryTotalText build on
 * readQuantity, readValue and entryTotal.
 */
#include "blocks/blocklogic.h"

#include "core/calendar.h"
#include "core/formats.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace kav::blocks {

std::optional<qint64> codeToLoad(const QString &typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // Digits only, so "-5" or "+5" opens the lookup instead of loading a code; " 042 " trims to
    // "042" and loads 42.
    for (const QChar c : code) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = code.toLongLong(&ok);
    if (!ok)
        return std::nullopt;  // more digits than any key holds
    return value;
}

int tripDays(const QDate &departure, const QDate &comeback)
{
    return wholeDaysBetween(departure, comeback);
}

std::optional<int> tripDays(const QString &departure, const QString &comeback)
{
    const QDate from = parseDate(departure);
    const QDate to = parseDate(comeback);
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return tripDays(from, to);
}

double roundMoney(double value)
{
    // Scaled to cents, rounded half away from zero, scaled back: 3 × 33.33 gives 9999.000000000001
    // cents, rounded to 9999, so 99.99.
    return std::round(value * 100.0) / 100.0;
}

std::optional<int> readQuantity(const QString &typed)
{
    const auto value = parseMoney(typed);
    // A value with a fraction is refused, since trunc(2.5) is 2; so is one beyond int's range,
    // which int() could not hold.
    if (!value || *value != std::trunc(*value)
        || std::fabs(*value) > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(*value);
}

std::optional<double> readValue(const QString &typed)
{
    return parseMoney(typed);
}

double entryTotal(double unit, int quantity)
{
    return roundMoney(unit * quantity);
}

std::optional<KitEntry> readEntry(const QString &quantity, const QString &unit)
{
    const auto q = readQuantity(quantity);
    const auto u = readValue(unit);
    // Both must read; a good quantity with an unreadable unit value still gives nothing.
    if (!q || !u)
        return std::nullopt;
    return KitEntry{*q, *u, entryTotal(*u, *q)};
}

QString entryTotalText(const QString &quantity, const QString &unit)
{
    const auto entry = readEntry(quantity, unit);
    return entry ? formatMoney(entry->total) : QString();
}

SheetNumberCheck checkSheetNumber(const QString &typed)
{
    const QString number = typed.trimmed();
    if (number.isEmpty())
        return SheetNumberCheck::Blank;
    bool ok = false;
    // toInt fails on a number beyond int's range, so an overlong run of digits is NotANumber too.
    number.toInt(&ok);
    // Digits only: a sign or a grouping point is no sheet number.
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            ok = false;
    }
    return ok ? SheetNumberCheck::Ok : SheetNumberCheck::NotANumber;
}

std::optional<int> sheetNumber(const QString &typed)
{
    if (checkSheetNumber(typed) != SheetNumberCheck::Ok)
        return std::nullopt;
    return typed.trimmed().toInt();
}

namespace {

QString counted(int count, const char *one, const char *many)
{
    // Singular wording only for exactly one: 1 gives "1 despesa", 2 gives "2 despesas".
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

} // namespace

QString deleteRefusal(qint64 codbloco, const BlockContents &contents)
{
    if (contents.isEmpty())
        return {};
    QStringList held;
    if (contents.loadedKits > 0)
        held << counted(contents.loadedKits, "kit carregado", "kits carregados");
    if (contents.clientKits > 0)
        held << counted(contents.clientKits, "kit entregue a cliente", "kits entregues a clientes");
    if (contents.expenses > 0)
        held << counted(contents.expenses, "despesa", "despesas");
    if (contents.receivables > 0)
        held << counted(contents.receivables, "conta a receber", "contas a receber");
    // The last kind is joined with "e", the rest with commas: 2 loaded kits, 1 expense and 3
    // receivables read "2 kits carregados, 1 despesa e 3 contas a receber"; a single kind stands
    // alone.
    QString list = held.takeLast();
    if (!held.isEmpty())
        list = held.join(QStringLiteral(", ")) + QStringLiteral(" e ") + list;
    QString message = QStringLiteral("O bloco %1 não pode ser excluído, pois contém %2.\n"
                                     "Excluí-lo deixaria esses registros sem bloco")
                          .arg(codbloco)
                          .arg(list);
    // A loaded kit stays loaded for good: no other block could ever take it.
    if (contents.loadedKits > 0)
        message += QStringLiteral(" e os seus kits nunca mais poderiam ser carregados");
    return message + u'.';
}

} // namespace kav::blocks
