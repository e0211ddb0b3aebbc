/*
 * Builds supplier credit statements from SupplierPayables with supplierStatement and checks them
 * in two ways. The first is the text records of each page, placed on numbered lines and columns.
 * The second is the text pdftotext reads back from a PDF written into a temporary directory.
 * textsOn and find query the records, and pdfPages writes and reads the PDF. Passing true as the
 * second argument leaves the paid items out.
 */
#include "reports/reportoutput.h"
#include "reports/supplierstatement.h"
#include "support/pdftext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kav::report;

using namespace kav::test;

namespace {

// The pages of the statement as pdftotext lays them out, split at its form feeds.
QList<QString> pdfPages(const ReportDocument &document, const QString &path)
{
    // A PDF that cannot be written stops the program, since no later check would mean anything.
    if (!writePdf(document, path))
        qFatal("PDF not written");
    return pdfTextPages(path);
}

// The page's texts on a line, in column order.
QStringList textsOn(const ReportDocument &doc, int page, int line)
{
    std::vector<TextRecord> texts;
    for (const TextRecord &t : doc.page(page)) {
        if (t.line == line)
            texts.push_back(t);
    }
    // Records on one line are sorted by column, so the list reads left to right whatever order
    // they were added in.
    std::sort(texts.begin(), texts.end(),
              [](const TextRecord &a, const TextRecord &b) { return a.column < b.column; });
    QStringList out;
    for (const TextRecord &t : texts)
        out << t.text.trimmed();
    return out;
}

const TextRecord *find(const ReportDocument &doc, int page, const QString &text)
{
    // The page is copied into a static vector so the returned pointer outlives the call; it stays
    // valid only until the next call to find.
    static std::vector<TextRecord> kept;
    kept = doc.page(page);
    for (const TextRecord &t : kept) {
        if (t.text.trimmed() == text)
            return &t;
    }
    return nullptr;
}

PayableItem item(const QDate &due, const QDate &second, int dias, double valor,
                 const QString &conta)
{
    PayableItem i;
    i.vencimento = due;
    // The second date serves as both the posting and the payment date, so one helper builds open
    // and paid items.
    i.lancamento = second;
    i.pagamento = second;
    i.dias = dias;
    i.valor = valor;
    i.descricao = conta;
    return i;
}

} // namespace

class TestSupplierStatement : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir temp;
    const QDate day{2024, 3, 15};

    SupplierPayables sample()
    {
        SupplierPayables p;
        p.open.push_back(item(day, day.addDays(-20), 0, 100, "MERCADORIAS"));
        p.open.push_back(item(day.addDays(3), day.addDays(-20), -3, 1234.5, "FRETES"));
        p.paid.push_back(item(day.addDays(-10), day.addDays(-8), 2, 200, "SERVIÇOS"));
        // The summary is given as figures rather than worked out from the items; the tests expect
        // these figures printed as set here.
        p.summary = {true, 1534.5, 1334.5, 200, 210, 1334.5, 2, 2};
        return p;
    }

private slots:
    void noPayablesPrintsOnlyASummaryOfZeros()
    {
        const ReportDocument doc = supplierStatement({}, false);
        QCOMPARE(doc.title(), QStringLiteral("Análise de Crédito do Fornecedor"));
        QCOMPARE(doc.pageCount(), 1);
        const QString text = pdfPages(doc, temp.filePath("vazio.pdf")).join(QString());
        QVERIFY(!text.contains("Contas a Pagar"));
        QVERIFY(text.contains("Resumo:"));
        QVERIFY(QRegularExpression("Total em Compras:\\s+0,00\\s+Total em Aberto\\.:\\s+0,00"
                                   "\\s+Total em Atraso\\.:\\s+0,00")
                    .match(text).hasMatch());
        QVERIFY(QRegularExpression("Total Quitado\\.\\.\\.:\\s+0,00\\s+Maximo Atraso\\.\\.\\.:\\s+00"
                                   "\\s+Qtde\\. Atrasados\\.:\\s+00")
                    .match(text).hasMatch());
    }

    void itemsShowTheirDelayAndDueOnesAreRed()
    {
        const ReportDocument doc = supplierStatement(sample(), false);
        QCOMPARE(textsOn(doc, 0, 8), QStringList{"Contas a Pagar em Aberto:"});
        QCOMPARE(textsOn(doc, 0, 10),
                 (QStringList{"Vencimento", "Lancamento.", "Atraso", "Descricao", "Valor"}));
        // Twenty days before 15 March 2024 is 24 February, since 2024 is a leap year; a delay of 0
        // prints as 00 and -3 as -03.
        QCOMPARE(textsOn(doc, 0, 11),
                 (QStringList{"15/03/2024", "24/02/2024", "00", "MERCADORIAS", "100,00"}));
        QCOMPARE(textsOn(doc, 0, 12),
                 (QStringList{"18/03/2024", "24/02/2024", "-03", "FRETES", "1.234,50"}));
        for (const TextRecord &t : doc.page(0)) {
            const bool dueLine = t.line == 11;
            QCOMPARE(t.colour == Colour::Red, dueLine);
        }
        // The delay ends at column 50.
        const TextRecord *late = find(doc, 0, "-03");
        QVERIFY(late);
        QCOMPARE(late->anchor, Anchor::End);
        QCOMPARE(late->column, 50);
        // Paid items two lines further on, their delay as two digits.
        QCOMPARE(textsOn(doc, 0, 15), QStringList{"Contas a Pagar Quitado:"});
        QCOMPARE(textsOn(doc, 0, 17),
                 (QStringList{"Vencimento", "Pagamento", "Atraso", "Descricao", "Valor"}));
        // SERVIÇOS is printed as SERVICOS, without its accent.
        QCOMPARE(textsOn(doc, 0, 18),
                 (QStringList{"05/03/2024", "07/03/2024", "02", "SERVICOS", "200,00"}));
        QCOMPARE(textsOn(doc, 0, 21), QStringList{"Resumo:"});
        QCOMPARE(textsOn(doc, 0, 22), (QStringList{"Total em Compras:", "1.534,50",
                                                   "Total em Aberto.:", "1.334,50",
                                                   "Total em Atraso.:", "1.334,50"}));
        QCOMPARE(textsOn(doc, 0, 23), (QStringList{"Total Quitado...:", "200,00",
                                                   "Maximo Atraso...:", "02",
                                                   "Qtde. Atrasados.:", "02"}));
        const QString text = pdfPages(doc, temp.filePath("itens.pdf")).join(QString());
        QVERIFY(QRegularExpression("18/03/2024\\s+24/02/2024\\s+-03\\s+FRETES\\s+1\\.234,50")
                    .match(text).hasMatch());
    }

    void onlyOpenLeavesPaidItemsOutButNotTheSummary()
    {
        const ReportDocument doc = supplierStatement(sample(), true);
        const QString text = pdfPages(doc, temp.filePath("aberto.pdf")).join(QString());
        QVERIFY(text.contains("Contas a Pagar em Aberto:"));
        QVERIFY(!text.contains("Quitado:"));
        QVERIFY(!text.contains("05/03/2024"));
        QVERIFY(QRegularExpression("Total Quitado\\.\\.\\.:\\s+200,00").match(text).hasMatch());
    }

    void longStatementGoesOnWithTheColumnTitles()
    {
        SupplierPayables p;
        for (int i = 0; i < 70; ++i)
            p.open.push_back(item(day.addDays(i), day, -i, 10 + i, "CONTA"));
        p.paid.push_back(item(day, day.addDays(1), 1, 5, "PAGO"));
        const ReportDocument doc = supplierStatement(p, false);
        QCOMPARE(doc.pageCount(), 2);
        // Page 1: items from line 11 to 63; page 2 repeats the titles on line 8.
        QCOMPARE(textsOn(doc, 0, 63).first(), day.addDays(52).toString("dd/MM/yyyy"));
        QVERIFY(textsOn(doc, 0, 64).isEmpty());
        QCOMPARE(textsOn(doc, 1, 8),
                 (QStringList{"Vencimento", "Lancamento.", "Atraso", "Descricao", "Valor"}));
        QCOMPARE(textsOn(doc, 1, 9).first(), day.addDays(53).toString("dd/MM/yyyy"));
        for (int page = 0; page < doc.pageCount(); ++page) {
            for (const TextRecord &t : doc.page(page))
                QVERIFY2(t.line >= 1 && t.line <= 66, qPrintable(t.text));
        }
        const QList<QString> pages = pdfPages(doc, temp.filePath("longo.pdf"));
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[1].contains("Vencimento"));
        QVERIFY(pages[1].contains(day.addDays(69).toString("dd/MM/yyyy")));
        QVERIFY(pages[1].contains("Contas a Pagar Quitado:"));
        QVERIFY(pages[1].contains("Resumo:"));
        // The Resumo comes only after the last item, on the second page.
        QVERIFY(!pages[0].contains("Resumo:"));
    }
};

QTEST_MAIN(TestSupplierStatement)
#include "tst_supplierstatement.moc"
