/*
 * Checks and converts what the block settlement screens take in (list dates, expenses, money
 * entries with their cheque data, odometer readings) and sums a block's detail lists for the
 * printed sheet. Each reader checks the boxes in a fixed order and returns at the first failure,
 * so one problem is reported at a time. Money passes through parseMoney and then
 * blocks::roundMoney before it is kept.
 */
#include "blocks/settlementlogic.h"

#include "blocks/blocklogic.h"
#include "core/formats.h"

namespace kav::settlement {

QDate searchWindowStart(const QDate &today)
{
    return today.addDays(-120);
}

std::optional<QDate> readDate(const QString &typed)
{
    // An invalid QDate, from blank or malformed text, becomes nothing.
    const QDate date = parseDate(typed);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// A mask leaves its literals and blanks behind when nothing was typed.
bool isBlankDate(const QString &typed)
{
    QString digits = typed;
    // An untouched mask such as "__/__/____" strips to nothing and counts as blank; "12/__/____"
    // keeps "12" and so is reported as invalid rather than missing.
    digits.remove(u'/').remove(u'_');
    return digits.trimmed().isEmpty();
}

bool allDigits(const QString &text)
{
    // Empty text is not all digits, so a blank cheque or bank number never passes here.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // QChar::isDigit takes any Unicode decimal digit, not only 0 to 9.
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

std::variant<Expense, ExpenseProblem> readExpense(const QString &descricao, const QString &valor,
                                                  const QString &documento,
                                                  bool allowBlankDocument)
{
    Expense expense;
    expense.descricao = descricao.trimmed();
    if (expense.descricao.isEmpty())
        return ExpenseProblem::NoDescription;
    if (valor.trimmed().isEmpty())
        return ExpenseProblem::NoValue;
    // Blank and unreadable values are told apart: blank is NoValue, text that parseMoney refuses
    // is ValueNotANumber.
    const auto value = parseMoney(valor);
    if (!value)
        return ExpenseProblem::ValueNotANumber;
    expense.valor = blocks::roundMoney(*value);
    expense.documento = documento.trimmed();
    // The document is checked last, so the question about a blank document only comes up when
    // everything else is right.
    if (expense.documento.isEmpty() && !allowBlankDocument)
        return ExpenseProblem::NoDocument;
    return expense;
}

QString entryKindLetter(EntryKind kind)
{
    // Any kind other than EmMaos is stored as D.
    return kind == EntryKind::EmMaos ? QStringLiteral("M") : QStringLiteral("D");
}

std::variant<Entry, EntryProblem> readEntry(const EntryInput &input, const ChequeColumn &column)
{
    Entry entry;
    entry.kind = input.kind;
    if (input.valor.trimmed().isEmpty())
        return EntryProblem{QStringLiteral("Valor:"),
                            QStringLiteral("Informe o valor da entrada em \"Valor:\".")};
    const auto value = parseMoney(input.valor);
    if (!value)
        return EntryProblem{QStringLiteral("Valor:"),
                            QStringLiteral("O valor digitado em \"Valor:\" não é um número: %1")
                                .arg(input.valor.trimmed())};
    entry.valor = blocks::roundMoney(*value);
    const auto data = readDate(input.data);
    // The same failure gets one of two messages, chosen by whether anything was typed in the mask.
    if (!data)
        return EntryProblem{QStringLiteral("Data:"),
                            isBlankDate(input.data)
                                ? QStringLiteral("Informe a data da entrada em \"Data:\".")
                                : QStringLiteral("A data digitada em \"Data:\" não é válida: %1")
                                      .arg(input.data)};
    entry.data = *data;
    entry.documento = input.documento.trimmed();
    entry.observacao = input.observacao.trimmed();
    entry.cheque = input.cheque;
    // A non-cheque entry returns here: numcheque stays empty, numbanco 0, codcli null and
    // vencimento an invalid date.
    if (!input.cheque)
        return entry;

    entry.numcheque = input.numcheque.trimmed();
    if (entry.numcheque.isEmpty())
        return EntryProblem{QStringLiteral("Nº do Cheque:"),
                            QStringLiteral("Informe o número do cheque em \"Nº do Cheque:\".")};
    // With a numeric column, "0012" passes here while "12A" is refused; a text column takes both.
    if (!column.isText && !allDigits(entry.numcheque))
        return EntryProblem{QStringLiteral("Nº do Cheque:"),
                            QStringLiteral("O número do cheque em \"Nº do Cheque:\" deve ter só "
                                           "algarismos: %1")
                                .arg(entry.numcheque)};
    // The length is counted after trimming, against the column's limit (15 by default).
    if (entry.numcheque.size() > column.maxLength)
        return EntryProblem{QStringLiteral("Nº do Cheque:"),
                            QStringLiteral("O número do cheque em \"Nº do Cheque:\" tem mais de "
                                           "%1 caracteres.")
                                .arg(column.maxLength)};
    const QString bank = input.numbanco.trimmed();
    if (bank.isEmpty())
        return EntryProblem{QStringLiteral("Banco:"),
                            QStringLiteral("Escolha o banco do cheque em \"Banco:\".")};
    if (!allDigits(bank))
        return EntryProblem{QStringLiteral("Banco:"),
                            QStringLiteral("O banco escolhido em \"Banco:\" não tem um número de "
                                           "banco válido: %1")
                                .arg(bank)};
    // The bank's number as a number: 001 is bank 1.
    entry.numbanco = bank.toInt();
    entry.titular = input.titular.trimmed();
    const QString cliente = input.cliente.trimmed();
    if (!cliente.isEmpty()) {
        // The client code is optional; when left blank codcli stays a null QVariant.
        const auto code = blocks::codeToLoad(cliente);
        if (!code)
            return EntryProblem{QStringLiteral("Cliente:"),
                                QStringLiteral("O código digitado em \"Cliente:\" não é um "
                                               "código de cliente: %1")
                                    .arg(cliente)};
        entry.codcli = *code;
    }
    // Only cheques reach this point, so only they need a due date.
    const auto vencimento = readDate(input.vencimento);
    if (!vencimento)
        return EntryProblem{QStringLiteral("Vencimento:"),
                            isBlankDate(input.vencimento)
                                ? QStringLiteral("Informe o vencimento do cheque em "
                                                 "\"Vencimento:\".")
                                : QStringLiteral("A data digitada em \"Vencimento:\" não é "
                                                 "válida: %1")
                                      .arg(input.vencimento)};
    entry.vencimento = *vencimento;
    return entry;
}

std::optional<double> distanceDriven(const QString &initial, const QString &final)
{
    // Readings 1200 and 1350 give 150; a blank initial reading with 350 gives 350; a final reading
    // below the initial one gives a negative distance.
    if (final.trimmed().isEmpty())
        return std::nullopt;
    const auto last = parseMoney(final);
    if (!last)
        return std::nullopt;
    double first = 0;
    if (!initial.trimmed().isEmpty()) {
        const auto read = parseMoney(initial);
        if (!read)
            return std::nullopt;
        first = *read;
    }
    return blocks::roundMoney(*last - first);
}

} // namespace kav::settlement

namespace kav::settlement {

DetailTotals detailTotals(const BlockDetails &details)
{
    // Each list is walked once; rounding comes after all the adding, so line values are summed at
    // full precision.
    DetailTotals totals;
    for (const LoadedKitLine &kit : details.kits)
        totals.kits += kit.vltotal;
    for (const ClientKitLine &line : details.clientKits) {
        totals.clientKitValue += line.vlkit;
        totals.sold += line.vlvendido;
        totals.returned += line.vldevolucao;
    }
    for (const ExpenseLine &expense : details.expenses)
        totals.expenses += expense.valor;
    for (const EntryLine &entry : details.entries) {
        // A cheque counts under cheques whatever its tipo; only non-cheque M lines are in hand,
        // and every other tipo, blank included, counts as a deposit.
        if (entry.cheque)
            totals.cheques += entry.valor;
        else if (entry.tipo == QLatin1String("M"))
            totals.inHand += entry.valor;
        else
            totals.deposits += entry.valor;
        // entries takes every line, so before rounding it equals cheques plus inHand plus
        // deposits.
        totals.entries += entry.valor;
    }
    for (double *sum : {&totals.kits, &totals.clientKitValue, &totals.sold, &totals.returned,
                        &totals.expenses, &totals.deposits, &totals.inHand, &totals.cheques,
                        &totals.entries})
        *sum = blocks::roundMoney(*sum);
    return totals;
}

} // namespace kav::settlement
