#include "reports/supplierstatement.h"

#include "core/formats.h"

namespace kav::report {

namespace {

constexpr int firstLine = 8;
constexpr int lastLine = 63;
const QString moneyMask = QStringLiteral("##,##0.00");
const QString twoDigits = QStringLiteral("00");
// Characters of 12 cpi between column 64 and a blank before the value at column 87.
constexpr int descriptionWidth = (87 - 64 - 1) * 12 / kColumnsPerInch;

// A section of items: its title, its column titles, and one line per item; when the page is
// full the items go on at the top of the next page under the column titles again.
class Section
{
public:
    Section(DotMatrixReport &report, int &line, QString secondDateTitle)
        : m_report(report), m_line(line), m_secondDateTitle(std::move(secondDateTitle))
    {
    }

    void columnTitles()
    {
        m_report.text(m_line, 1, QStringLiteral("Vencimento"), Font::Cpi12);
        m_report.text(m_line, 30, m_secondDateTitle, Font::Cpi12);
        m_report.text(m_line, 45, QStringLiteral("Atraso"), Font::Cpi12);
        m_report.text(m_line, 64, QStringLiteral("Descrição"), Font::Cpi12);
        m_report.text(m_line, 91, QStringLiteral("Valor"), Font::Cpi12);
    }

    void nextItemLine()
    {
        ++m_line;
        if (m_line > lastLine) {
            m_report.newPage();
            m_line = firstLine;
            columnTitles();
            ++m_line;
        }
    }

    void item(const PayableItem &item, const QDate &secondDate)
    {
        m_report.text(m_line, 1, formatDate(item.vencimento), Font::Cpi12);
        m_report.text(m_line, 30, formatDate(secondDate), Font::Cpi12);
        m_report.rightEnded(m_line, 50, formatWithMask(item.dias, twoDigits), Font::Cpi12);
        // The description stops short of the value beside it.
        m_report.text(m_line, 64, item.descricao.left(descriptionWidth), Font::Cpi12);
        m_report.number(m_line, 87, item.valor, moneyMask, Font::Cpi12);
    }

private:
    DotMatrixReport &m_report;
    int &m_line;
    QString m_secondDateTitle;
};

// Moves the counter on by the lines given, to a new page when they would not fit.
void skip(DotMatrixReport &report, int &line, int lines, int needed = 1)
{
    line += lines;
    if (line + needed - 1 > lastLine) {
        report.newPage();
        line = firstLine;
    }
}

} // namespace

ReportDocument supplierStatement(const SupplierPayables &payables, bool onlyOpen)
{
    DotMatrixReport report(supplierStatementTitle);
    report.setRemoveAccents(true);
    report.begin();
    int line = firstLine;

    if (!payables.open.empty()) {
        // The title stays with its column titles and first item.
        report.text(line, 1, QStringLiteral("Contas a Pagar em Aberto:"), Font::Bold12);
        skip(report, line, 2, 2);
        Section section(report, line, QStringLiteral("Lançamento."));
        section.columnTitles();
        for (const PayableItem &item : payables.open) {
            section.nextItemLine();
            // Due today or overdue: in red.
            report.setColour(item.dias >= 0 ? Colour::Red : Colour::Default);
            section.item(item, item.lancamento);
            report.setColour(Colour::Default);
        }
        ++line;
    }

    if (!onlyOpen) {
        skip(report, line, 2, 4);
        if (!payables.paid.empty()) {
            report.text(line, 1, QStringLiteral("Contas a Pagar Quitado:"), Font::Bold12);
            skip(report, line, 2, 2);
            Section section(report, line, QStringLiteral("Pagamento"));
            section.columnTitles();
            for (const PayableItem &item : payables.paid) {
                section.nextItemLine();
                section.item(item, item.pagamento);
            }
            ++line;
        }
    }

    const PayablesSummary &s = payables.summary;
    skip(report, line, 2, 3);
    report.text(line, 1, QStringLiteral("Resumo:"), Font::Bold12);
    ++line;
    report.text(line, 1, QStringLiteral("Total em Compras:"));
    report.number(line, 20, s.purchases, moneyMask);
    report.text(line, 40, QStringLiteral("Total em Aberto.:"));
    report.number(line, 60, s.open, moneyMask);
    report.text(line, 70, QStringLiteral("Total em Atraso.:"));
    report.number(line, 90, s.overdue, moneyMask);
    ++line;
    report.text(line, 1, QStringLiteral("Total Quitado...:"));
    report.number(line, 20, s.settled, moneyMask);
    report.text(line, 40, QStringLiteral("Máximo Atraso...:"));
    report.number(line, 65, s.maxDelay, twoDigits);
    report.text(line, 70, QStringLiteral("Qtde. Atrasados.:"));
    report.number(line, 95, s.overdueCount, twoDigits);
    return report.end();
}

} // namespace kav::report
