/*
 * Builds the "Detalhes do Bloco" settlement sheet of one trip as a dot-matrix report. It prints
 * the trip header, then four listed sections (loaded kits, client kits, expenses, entries), each
 * followed by its totals, then a two-column grid of settlement figures and the signature lines. A
 * Listing cursor holds the current line. Each row writes its columns at fixed character positions
 * on at.line(), and nothing moves down until at.advance() is called. Totals are not summed while
 * printing: they come from detailTotals, computed once from the same details.
 */
#include "reports/blockdetailsreport.h"

#include "blocks/blocklogic.h"
#include "core/formats.h"
#include "reports/ruler.h"

namespace kav {

using namespace settlement;
using report::DotMatrixReport;
using report::Listing;

namespace {

// Pattern for kit, expense and entry amounts and their totals; the client-kit columns use the
// shorter "##,##0.00" pattern instead.
const QString money = QStringLiteral("###,###,##0.00");

// An invalid date prints as an empty string, so an unset date leaves its column blank.
QString dateText(const QDate &date)
{
    return date.isValid() ? formatDate(date) : QString();
}

QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : formatMoney(value.toDouble());
}

// A section's title and its column titles, then the separator.
void sectionHeading(DotMatrixReport &r, Listing &at, const QString &title,
                    const QList<std::pair<int, QString>> &columns)
{
    // This first advance leaves one blank line above the title, because the previous block already
    // ended with an advance. The last advance leaves the cursor on the first data line.
    at.advance();
    r.text(at.line(), 1, title, report::Font::Bold12);
    at.advance();
    for (const auto &[column, caption] : columns)
        r.text(at.line(), column, caption);
    at.advance();
}

void totalLine(DotMatrixReport &r, Listing &at, const QString &caption, int column, double value)
{
    // The caption starts 16 columns left of the amount: with column 80 it begins at 64, and "Total
    // despesas:" (15 characters) ends at 78.
    r.text(at.line(), column - 16, caption);
    r.number(at.line(), column, value, money);
    at.advance();
}

} // namespace

report::ReportDocument blockDetailsReport(const BlockDetails &details, const QString &userLogin,
                                          const QDateTime &printedAt)
{
    DotMatrixReport r(QStringLiteral("Detalhes do Bloco"));
    // Accented letters are dropped from printed text, which covers values taken from details as
    // well as the literals.
    r.setRemoveAccents(true);
    // Called once per page with its number. No value is passed for the heading's second field.
    r.setPageHeading([&](DotMatrixReport &report, int page) {
        report::printPageHeading(report,
                                 {QStringLiteral("Detalhes do Bloco"), std::nullopt, userLogin,
                                  printedAt},
                                 page);
    });
    // begin() comes before any text is written; the Listing cursor is built on r after it.
    r.begin();
    Listing at(r);
    // The totals lines below print these values, not a sum of the rows printed above them.
    const DetailTotals totals = detailTotals(details);

    // The trip.
    r.text(at.line(), 1, QStringLiteral("Bloco: %1 - %2").arg(details.codbloco).arg(details.descricao));
    at.advance();
    r.text(at.line(), 1, QStringLiteral("Rota: ") + details.rota);
    r.text(at.line(), 50, QStringLiteral("Representante: ") + details.representante);
    at.advance();
    r.text(at.line(), 1, QStringLiteral("Veiculo: ") + details.veiculo);
    at.advance();
    // A stored day count wins. Only when it is null are the days counted from the departure and
    // return dates.
    const int days = details.diastrabalhados.isNull()
                         ? blocks::tripDays(details.dtsaida, details.dtvolta)
                         : details.diastrabalhados.toInt();
    r.text(at.line(), 1, QStringLiteral("Saida: ") + dateText(details.dtsaida));
    r.text(at.line(), 25, QStringLiteral("Retorno: ") + dateText(details.dtvolta));
    r.text(at.line(), 50, QStringLiteral("Dias: %1").arg(days));
    at.advance();
    // distanceDriven works from the formatted odometer texts. When it gives no value,
    // "Percorrido:" prints with nothing after it.
    const auto driven = distanceDriven(numberText(details.kmveiculoinicial),
                                       numberText(details.kmveiculofinal));
    r.text(at.line(), 1, QStringLiteral("Km inicial: ") + numberText(details.kmveiculoinicial));
    r.text(at.line(), 25, QStringLiteral("Km final: ") + numberText(details.kmveiculofinal));
    r.text(at.line(), 50, QStringLiteral("Percorrido: ")
                              + (driven ? formatMoney(*driven) : QString()));
    at.advance();

    sectionHeading(r, at, QStringLiteral("Kits carregados"),
                   {{1, "Codigo"}, {10, "Descricao"}, {60, "Qtd"}, {66, "Vl. Unitario"},
                    {84, "Vl. Total"}});
    for (const LoadedKitLine &kit : details.kits) {
        r.text(at.line(), 1, QString::number(kit.codkitbloco));
        // 48 characters from column 10 end at column 57, before the quantity at column 60.
        r.text(at.line(), 10, kit.descricao.left(48));
        r.text(at.line(), 60, QString::number(kit.qtd));
        r.number(at.line(), 64, kit.vlrunitario, money);
        r.number(at.line(), 80, kit.vltotal, money);
        at.advance();
    }
    totalLine(r, at, QStringLiteral("Total dos kits:"), 80, totals.kits);

    sectionHeading(r, at, QStringLiteral("Fichas"),
                   {{1, "Ficha"}, {8, "Cliente"}, {36, "Kit"}, {58, "Vl. Kit"},
                    {71, "Vendido"}, {84, "Devolvido"}});
    for (const ClientKitLine &line : details.clientKits) {
        r.text(at.line(), 1, QString::number(line.numficha));
        // The client name ends at column 34 (8+27-1), before the kit at 36. The kit name ends at
        // column 53, before the kit value at 55.
        r.text(at.line(), 8, line.cliente.left(27));
        r.text(at.line(), 36, line.kit.left(18));
        r.number(at.line(), 55, line.vlkit, QStringLiteral("##,##0.00"));
        r.number(at.line(), 68, line.vlvendido, QStringLiteral("##,##0.00"));
        r.number(at.line(), 81, line.vldevolucao, QStringLiteral("##,##0.00"));
        at.advance();
    }
    // The totals line reuses the row columns, so each sum sits under its own column.
    r.text(at.line(), 36, QStringLiteral("Totais:"));
    r.number(at.line(), 55, totals.clientKitValue, QStringLiteral("##,##0.00"));
    r.number(at.line(), 68, totals.sold, QStringLiteral("##,##0.00"));
    r.number(at.line(), 81, totals.returned, QStringLiteral("##,##0.00"));
    at.advance();

    sectionHeading(r, at, QStringLiteral("Despesas"),
                   {{1, "Data"}, {13, "Descricao"}, {60, "Documento"}, {88, "Valor"}});
    for (const ExpenseLine &expense : details.expenses) {
        r.text(at.line(), 1, dateText(expense.data));
        // The description ends at column 58, before the document at 60. The document ends at
        // column 77, before the amount at 80.
        r.text(at.line(), 13, expense.descricao.left(46));
        r.text(at.line(), 60, expense.documento.left(18));
        r.number(at.line(), 80, expense.valor, money);
        at.advance();
    }
    totalLine(r, at, QStringLiteral("Total despesas:"), 80, totals.expenses);

    sectionHeading(r, at, QStringLiteral("Entradas"),
                   {{1, "Tipo"}, {10, "Data"}, {22, "Cheque"}, {38, "Banco"}, {60, "Vencimento"},
                    {88, "Valor"}});
    for (const EntryLine &entry : details.entries) {
        // The cheque flag decides first. Among other entries only tipo "M" reads as in hand; any
        // other tipo, empty included, reads as a deposit.
        const QString kind = entry.cheque ? QStringLiteral("Cheque")
                             : entry.tipo == QLatin1String("M") ? QStringLiteral("Em maos")
                                                                : QStringLiteral("Deposito");
        r.text(at.line(), 1, kind);
        r.text(at.line(), 10, dateText(entry.data));
        // Only cheques fill the number, bank and due-date columns; other entries leave them blank.
        if (entry.cheque) {
            r.text(at.line(), 22, entry.numcheque.left(15));
            r.text(at.line(), 38, entry.banco.left(21));
            r.text(at.line(), 60, dateText(entry.vencimento));
        }
        r.number(at.line(), 80, entry.valor, money);
        at.advance();
    }
    totalLine(r, at, QStringLiteral("Depositos:"), 80, totals.deposits);
    totalLine(r, at, QStringLiteral("Em maos:"), 80, totals.inHand);
    totalLine(r, at, QStringLiteral("Cheques:"), 80, totals.cheques);
    totalLine(r, at, QStringLiteral("Total entradas:"), 80, totals.entries);

    at.advance();
    r.text(at.line(), 1, QStringLiteral("Valores"), report::Font::Bold12);
    at.advance();
    // Each pair is a printed caption and the key read from details.valores. The order here is the
    // printing order, two figures to a line: 16 pairs give 8 lines.
    static const std::pair<const char *, const char *> figures[] = {
        {"Vlr. Depositado", "vldepositado"}, {"Vlr. Em maos", "vlemmaos"},
        {"Total de Despesas", "totaldespesas"}, {"Vlr da Diaria", "vldiaria"},
        {"Dias Trabalhados", "diastrabalhados"}, {"% de Comissao", "percentcomissao"},
        {"% de Repasse", "percentrepasse"}, {"Vlr Total dos Kits", "vlkits"},
        {"Vlr. Total dos Kits ZB", "vlkitszb"}, {"Vlr. Devolvido", "vldevolucao"},
        {"Vlr Vendido", "vlvendido"}, {"Vlr. Vendido ZB", "vlvendidozb"},
        {"Vlr. Recebido", "vlrecebido"}, {"Vlr. Repassado", "vlrepassado"},
        {"Qtd Pecas trocadas", "qtpecastrocadas"}, {"Qt. Pecas com Defeito", "qtpecasdefeitos"}};
    // half is 0 for the left column (1) and 1 for the right (50). Reaching 2 resets it and moves
    // down. With an even count of figures, the loop ends after an advance, so no half-filled line
    // is left.
    int half = 0;
    for (const auto &[caption, column] : figures) {
        const int left = half == 0 ? 1 : 50;
        r.text(at.line(), left, QString::fromUtf8(caption) + u':');
        // Values end at column 41 or 90. Day counts and percentages pass through the same money
        // formatting as the amounts, and a null value prints blank.
        r.rightEnded(at.line(), left + 40,
                     numberText(details.valores.value(QString::fromLatin1(column))));
        if (++half == 2) {
            half = 0;
            at.advance();
        }
    }
    // Two advances leave a blank line above the dashed rule; the next two leave one below it,
    // before the signature line.
    at.advance();
    at.advance();
    r.text(at.line(), 1, linhatracejada());
    at.advance();
    at.advance();
    r.text(at.line(), 1, QStringLiteral("Conferido por: ______________________________"));
    r.text(at.line(), 50, QStringLiteral("Representante: ______________________________"));
    // end() closes the report and yields the document returned to the caller.
    return r.end();
}

} // namespace kav
