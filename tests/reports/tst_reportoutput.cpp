/*
 * Tests how report documents come out in four places: in PDF files, which are read back through
 * pdftotext's layout and bounding-box output; in ESC/P bytes for a dot-matrix printer; on a
 * painted page image; and through the preview window's buttons. Helpers build the documents:
 * markLines gives a grid of marked lines and numberedReport gives a multi-page listing.
 * PreviewServices holds the scripted dialogs and recording launcher that a preview is given.
 * Preview tests queue inputs or file names on the dialogs before clicking a button, then check the
 * commands the launcher recorded and the messages the dialogs collected. Every file a test writes
 * goes into the temporary directory the test class holds.
 */
#include "core/conexao.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "reports/reportoutput.h"
#include "reports/reportpreview.h"
#include "reports/ruler.h"
#include "support/pdftext.h"
#include "support/scripteddialogs.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::report;

using namespace kav::test;

namespace {

// pdftotext lays text out on a grid of this many points per character: the 17 cpi column.
const QString kColumnPoints = QString::number(72.0 / kColumnsPerInch, 'f', 4);

// Runs pdftotext with -layout, writing to stdout ("-"), and splits the result into lines. With
// onColumnGrid it adds -fixed at kColumnPoints, so one character cell of the text equals one 17
// cpi report column, and string indexes can be read as columns.
QStringList pdfLines(const QString &pdf, bool onColumnGrid)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (onColumnGrid)
        arguments << QStringLiteral("-fixed") << kColumnPoints;
    return toolOutput(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"))
        .split(u'\n');
}

// The pages of pdftotext's output, split at its form feeds.
QList<QStringList> pdfPages(const QString &pdf, bool onColumnGrid = true)
{
    // Starts with one empty page so that lines before the first form feed have somewhere to go. A
    // line can hold several form feeds: "abc\fdef" ends the current page with "abc" and opens the
    // next with "def".
    QList<QStringList> pages{{}};
    for (QString line : pdfLines(pdf, onColumnGrid)) {
        while (line.contains(u'\f')) {
            const qsizetype at = line.indexOf(u'\f');
            pages.last() << line.left(at);
            pages << QStringList();
            line = line.mid(at + 1);
        }
        pages.last() << line;
    }
    // Drops trailing pages that hold only blanks, such as the empty one opened after a final form
    // feed, so pages.size() counts real pages.
    while (!pages.isEmpty() && pages.last().join(QString()).trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The words pdftotext finds on the first page with their left and right edges in points.
QList<std::tuple<QString, double, double>> pdfWords(const QString &pdf)
{
    QProcess process;
    // "-l 1" stops after page 1; -bbox writes one word element per word, with its box in points.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                   QStringLiteral("-")});
    // Any failure or a run longer than 30 s aborts the whole test binary through qFatal, rather
    // than failing one test.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("pdftotext -bbox failed on %s", qPrintable(pdf));
    // Captures xMin, xMax and the word text in that order. The y values are matched but ignored,
    // and the text is kept as written in the HTML.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<std::tuple<QString, double, double>> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (const auto &m : word.globalMatch(html))
        words << std::tuple{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    return words;
}

// Maps each word to its right edge. When a word occurs twice, the later one wins, because insert
// replaces the value.
QMap<QString, double> wordRightEdges(const QString &pdf)
{
    QMap<QString, double> edges;
    for (const auto &[text, left, right] : pdfWords(pdf))
        edges.insert(text, right);
    return edges;
}

// Returns the left edge of the first word equal to wanted, or -1 when none is found.
double leftEdge(const QString &pdf, const QString &wanted)
{
    for (const auto &[text, left, right] : pdfWords(pdf)) {
        if (text == wanted)
            return left;
    }
    return -1;
}

// Every line of the page marked at column 1 ("|12"), so the layout keeps blank lines and
// shows where column 1 lies.
void markLines(ReportDocument &doc)
{
    for (int line = 1; line <= kLines; ++line)
        doc.add({line, 1, Font::Cpi17, Anchor::Start, QStringLiteral("|%1").arg(line)});
}

// A listing of numbered rows; with three lines a row, pages hold 20, 19, 19, 20, 19, 19, ... rows
// (rows 1-20, 21-39, 40-58, 59-78, 79-97, 98-116, ...).
ReportDocument numberedReport(int rows, const QString &title = QStringLiteral("Numerado"))
{
    // Accent removal makes "Conceição" come out as "Conceicao" in PDFs and printer bytes. The
    // fixed heading time makes two builds of the same report identical, which samePages and the
    // raw print test rely on.
    DotMatrixReport report(title);
    report.setRemoveAccents(true);
    const PageHeadingText heading{QStringLiteral("Relação de Teste"), std::nullopt,
                                  QStringLiteral("MARIA"),
                                  QDateTime(QDate(2025, 5, 6), QTime(8, 9, 10))};
    // The heading is drawn through this callback on every page the report opens.
    report.setPageHeading(
        [&](DotMatrixReport &r, int page) { printPageHeading(r, heading, page); });
    report.begin();
    Listing lines(report);
    // Each row takes three lines: the number at column 1, the zero-padded client name at column 10
    // (row 95 gives "Cliente 0095 Conceição") and row*10.5 under the mask at column 85; then a
    // dashed line; then a blank line.
    for (int row = 1; row <= rows; ++row) {
        report.text(lines.line(), 1, QString::number(row));
        report.text(lines.line(), 10, QStringLiteral("Cliente %1 Conceição").arg(row, 4, 10,
                                                                                  QChar(u'0')));
        // For row 100 the value is 1050.0, which the search test finds as "1.050,00".
        report.number(lines.line(), 85, row * 10.5, QStringLiteral("##,##0.00"));
        lines.advance();
        report.text(lines.line(), 1, linhatracejada());
        lines.advance();
        lines.advance();
    }
    // end() returns the finished document; the tests use its page count and page contents.
    return report.end();
}

// The services a preview needs; no database is opened.
struct PreviewServices
{
    InstallationSettings installation;
    // conexao is built from installation, so installation must stay declared before it, because
    // members are initialised in declaration order. The name "preview-test" only labels the
    // connection; nothing is opened.
    TConexao conexao{installation, QStringLiteral("preview-test")};
    test::ScriptedDialogs dialogs;
    SignedInUser user;
    test::RecordingLauncher launcher;

    // Tests may change fields, such as installation or launcher.installed, before calling this, so
    // that the preview sees the changes.
    AppContext context() { return {conexao, dialogs, user, installation, launcher}; }
};

void click(QWidget *window, const char *name)
{
    // Looks the button up by its objectName. A failed QVERIFY here returns only from click, so the
    // calling test goes on to its next check.
    auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Two documents match when their titles, page counts and, page by page, their items agree in order
// on line, column, font, anchor and text. Colour is not compared.
bool samePages(const ReportDocument &a, const ReportDocument &b)
{
    if (a.title() != b.title() || a.pageCount() != b.pageCount())
        return false;
    for (int p = 0; p < a.pageCount(); ++p) {
        const auto x = a.page(p);
        const auto y = b.page(p);
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i].line != y[i].line || x[i].column != y[i].column ||
                x[i].font != y[i].font || x[i].anchor != y[i].anchor || x[i].text != y[i].text)
                return false;
        }
    }
    return true;
}

} // namespace

// Each private slot is one Qt Test case, and each *_data slot feeds rows to the slot of the same
// name.
class TestReportOutput : public QObject
{
    Q_OBJECT
private:
    // QTemporaryDir removes itself and every file written into it when the test object is
    // destroyed.
    QTemporaryDir m_dir;

private slots:
    // Every test writes into m_dir, so a directory that could not be created stops the run before
    // any test starts.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Anchors are passed as int and cast back to Anchor in the test. startColumn is the 1-based
    // column where the first character should appear.
    void textLandsOnItsLineAndColumn_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startColumn");
        const int start = int(Anchor::Start), end = int(Anchor::End);
        const int centre = int(Anchor::Centre);
        QTest::newRow("column 10 of line 3") << 3 << 10 << start << "L3C10" << 10;
        QTest::newRow("middle of the page") << 33 << 47 << start << "MEIO" << 47;
        QTest::newRow("last line") << 66 << 20 << start << "FIM" << 20;
        // With the End anchor, "DIREITA" has 7 characters, so ending on column 96 means starting
        // at 96 - 7 + 1 = 90.
        QTest::newRow("ending at column 96") << 20 << 96 << end << "DIREITA" << 90;
        // With the Centre anchor, "CENTRO" has 6 characters, so centring on column 48 means
        // starting at 48 - 3 = 45.
        QTest::newRow("centred on column 48") << 30 << 48 << centre << "CENTRO" << 45;
        // A masked number is padded to the mask's width. startColumn is where the padded text
        // begins, and the test adds the padding back.
        QTest::newRow("masked number, short")
            << 8 << 80 << start << formatWithMask(175.5, QStringLiteral("##,##0.00")) << 80;
        QTest::newRow("masked number, full width")
            << 9 << 80 << start << formatWithMask(12345.67, QStringLiteral("##,##0.00")) << 80;
    }
    void textLandsOnItsLineAndColumn()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, anchor);
        QFETCH(QString, text);
        QFETCH(int, startColumn);
        ReportDocument doc(QStringLiteral("Grade"));
        doc.addPage();
        markLines(doc);
        // The text is added after the markers, so on its line it appears to the right of "|n".
        doc.add({line, column, Font::Cpi17, Anchor(anchor), text});
        const QString pdf = m_dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(writePdf(doc, pdf));

        const QList<QStringList> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QStringList &rows = pages.first();
        QVERIFY(rows.size() >= kLines);
        // pdftotext may indent the whole page for the margin, so columns are measured from where
        // "|1" lands rather than from index 0.
        const qsizetype origin = rows.at(0).indexOf(QStringLiteral("|1"));
        QVERIFY(origin >= 0);
        // Each checked line must begin with "|n" at the origin. This proves that layout row n-1 is
        // report line n, with no lines lost or merged.
        QVERIFY2(rows.at(line - 1).startsWith(QString(origin, u' ') + QStringLiteral("|%1")
                                                                          .arg(line)),
                 qPrintable(rows.at(line - 1)));
        const QString trimmed = text.trimmed();
        const qsizetype at = rows.at(line - 1).indexOf(trimmed);
        QVERIFY2(at >= 0, qPrintable(rows.at(line - 1)));
        // For example, text padded with three leading blanks and expected at column 80 must be
        // found, once trimmed, at column 83.
        const qsizetype blanks = text.size() - text.trimmed().size();   // a number's padding
        QCOMPARE(at - origin + 1, startColumn + blanks);
    }

    void maskedNumbersEndTogether()
    {
        ReportDocument doc(QStringLiteral("Valores"));
        doc.addPage();
        markLines(doc);
        // The values run from zero to one that fills the whole mask width. All must end on the
        // same column, however many digits they have.
        const QList<double> values{0.0, 7.5, 175.5, 1234.5, 12345.67};
        for (int i = 0; i < values.size(); ++i)
            doc.add({10 + i, 80, Font::Cpi17, Anchor::Start,
                     formatWithMask(values[i], QStringLiteral("##,##0.00"))});
        const QString pdf = m_dir.filePath(QStringLiteral("values.pdf"));
        QVERIFY(writePdf(doc, pdf));
        const QStringList rows = pdfPages(pdf).first();
        const qsizetype origin = rows.at(0).indexOf(u'|');
        for (int i = 0; i < values.size(); ++i) {
            // The last character of each on column 88.
            const QString &line = rows.at(10 + i - 1);
            // Scans back past trailing blanks to the last printed character on the line.
            qsizetype last = line.size() - 1;
            while (last >= 0 && line.at(last) == u' ')
                --last;
            // origin + 79 is the index of column 80, where each value starts.
            QVERIFY2(line.mid(origin + 79).trimmed() ==
                         formatWithMask(values[i], QStringLiteral("##,##0.00")).trimmed(),
                     qPrintable(line));
            // The mask "##,##0.00" is 9 characters wide, so text starting at column 80 ends on
            // column 80 + 9 - 1 = 88.
            QCOMPARE(last - origin + 1, 88);
        }
    }

    void headingInThePdf()
    {
        DotMatrixReport report(QStringLiteral("Vendas"));
        const PageHeadingText heading{QStringLiteral("Vendas por Representantes"),
                                      QStringLiteral("01/01/2025 a 31/01/2025"),
                                      QStringLiteral("MARIA"),
                                      QDateTime(QDate(2025, 2, 3), QTime(14, 5, 9))};
        report.setPageHeading(
            [&](DotMatrixReport &r, int page) { printPageHeading(r, heading, page); });
        // begin() opens page 1 and the two newPage calls add pages 2 and 3, so "de 3" is the total
        // the heading must show.
        report.begin();
        report.newPage();
        report.newPage();
        const QString pdf = m_dir.filePath(QStringLiteral("heading.pdf"));
        QVERIFY(writePdf(report.end(), pdf));

        // Read without the column grid, so the heading texts keep their own spacing.
        const QList<QStringList> pages = pdfPages(pdf, false);
        QCOMPARE(pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            // The layout's line holding each text (the period and the printing time may
            // touch, so the layout can set them a line apart).
            auto lineOf = [&](const QString &text) {
                for (qsizetype i = 0; i < pages[p].size(); ++i) {
                    // simplified() folds runs of spaces, so words that the layout spaced apart
                    // still match the expected text.
                    if (pages[p][i].simplified().contains(text))
                        return int(i);
                }
                return -1;
            };
            const int caption = lineOf(QStringLiteral("Vendas por Representantes"));
            const int page = lineOf(QStringLiteral("Página: %1 de 3").arg(p + 1));
            const int period = lineOf(QStringLiteral("Período: 01/01/2025 a 31/01/2025"));
            const int printedAt = lineOf(QStringLiteral("Impresso em: 03/02/2025 14:05:09"));
            const int printedBy = lineOf(QStringLiteral("Impresso por: MARIA"));
            const int ruler = lineOf(linhatracejada());
            // The caption and "Página: n de 3" must share one line. Period and printing time must
            // come below it, the user below both, and the dashed ruler below everything.
            QVERIFY2(caption >= 0 && caption == page, qPrintable(pages[p].join(u'\n')));
            QVERIFY2(period > caption && printedAt > caption, qPrintable(pages[p].join(u'\n')));
            QVERIFY(printedBy > printedAt && printedBy > period);
            QVERIFY(ruler > printedBy);
        }
    }

    void headingEndsWithTheRuler()
    {
        DotMatrixReport report(QStringLiteral("Clientes"));
        const PageHeadingText heading{QStringLiteral("Relação de Clientes"), std::nullopt,
                                      QStringLiteral("MARIA"),
                                      QDateTime(QDate(2025, 2, 3), QTime(14, 5, 9))};
        report.setPageHeading(
            [&](DotMatrixReport &r, int page) { printPageHeading(r, heading, page); });
        // A report with only its first page: just the heading is drawn.
        report.begin();
        const QString pdf = m_dir.filePath(QStringLiteral("edges.pdf"));
        QVERIFY(writePdf(report.end(), pdf));

        // The right edges of the 20 cpi texts and of the 17 cpi ruler, in points.
        const QMap<QString, double> right = wordRightEdges(pdf);
        // The whole ruler is one word to pdftotext, because it contains no spaces.
        const double rulerEnd = right.value(linhatracejada());
        QVERIFY(rulerEnd > 0);
        // "1" is the page number ending "Página: 1 de 1". Each word must end within half a point
        // of the ruler's right end.
        for (const QString word : {"1", "14:05:09", "MARIA"}) {
            QVERIFY2(right.contains(word), qPrintable(word));
            // Half a point allows for rounding in pdftotext's coordinates.
            QVERIFY2(qAbs(right.value(word) - rulerEnd) < 0.5,
                     qPrintable(QStringLiteral("%1 ends at %2, the ruler at %3")
                                    .arg(word).arg(right.value(word)).arg(rulerEnd)));
        }
        // The ruler spans 96 columns of 1/17 inch from the 10 mm margin.
        QVERIFY(qAbs(rulerEnd - 72.0 * (10 / 25.4 + 96.0 / 17)) < 0.5);
        // The caption is centred on the middle of column 48.
        const double captionMiddle = (right.value(QStringLiteral("Clientes")) +
                                      leftEdge(pdf, QStringLiteral("Relação"))) / 2;
        // The caption's middle lies halfway between the left of "Relação" and the right of
        // "Clientes". 72 × (10/25.4 + 47.5/17) ≈ 229.5 points.
        QVERIFY(qAbs(captionMiddle - 72.0 * (10 / 25.4 + 47.5 / 17)) < 0.5);
    }

    void accentsLeaveThePdfWhenRemoved()
    {
        DotMatrixReport report(QStringLiteral("Acentos"));
        report.setRemoveAccents(true);
        report.begin();
        // Removal happens while the report is built, so the PDF never receives the accented
        // letters.
        report.text(6, 1, QStringLiteral("Relação São João Período"));
        const QString pdf = m_dir.filePath(QStringLiteral("accents.pdf"));
        QVERIFY(writePdf(report.end(), pdf));
        const QString text = pdfLines(pdf, false).join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("Relacao Sao Joao Periodo")), qPrintable(text));
    }

    void pdfToAPlaceThatCannotBeWritten()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("missing-folder/x.pdf"));
        // The folder does not exist, so writing must fail and must not leave a partial file
        // behind.
        QVERIFY(!writePdf(numberedReport(10), pdf));
        QVERIFY(!QFile::exists(pdf));
    }

    void pdfStoppedHalfWayIsRemoved()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("stopped.pdf"));
        int asked = 0;
        // The callback is asked with the count of pages done so far, and returning false stops the
        // write. The 57 rows make three pages, and the callback returns true for 1 and false for
        // 2, so the write stops before page 3.
        QVERIFY(!writePdf(numberedReport(57), pdf, [&](int done) {
            ++asked;
            return done < 2;
        }));
        QCOMPARE(asked, 2);
        // A write stopped by the callback must remove what it had written.
        QVERIFY(!QFile::exists(pdf));
    }

    void escpOfASmallReport()
    {
        ReportDocument doc(QStringLiteral("Pequeno"));
        doc.addPage();
        doc.add({1, 96, Font::Cpi20, Anchor::End, QStringLiteral("Página: 1 de &page&")});
        doc.add({2, 30, Font::Bold12, Anchor::Start, QStringLiteral("X")});
        doc.add({2, 1, Font::Cpi17, Anchor::Start, QStringLiteral("Ação")});
        doc.add({4, 48, Font::Cpi12, Anchor::Centre, QStringLiteral("AB")});
        doc.addPage();
        doc.add({1, 1, Font::Cpi17, Anchor::Start, QStringLiteral("Nª")});

        const QByteArray esc("\x1b");
        QByteArray expected;
        // Printer setup: ESC @ resets, ESC t 1 selects the character table, ESC 2 sets 1/6 inch
        // line spacing and ESC C 66 sets a page of 66 lines.
        expected += esc + "@" + esc + "t\x01" + esc + "2" + esc + "C" + char(66);
        // Page 1, line 1: 20 cpi (elite condensed), 14 characters ending at 96/17 inch:
        // 60 * (96/17 - 14/20) = 296.8, position 297.
        expected += esc + "M" + "\x0f" + esc + "$" + char(297 % 256) + char(297 / 256);
        // "&page&" is replaced by the total page count, 2. The accent is dropped, leaving 14
        // characters.
        expected += "Pagina: 1 de 2";
        // Line 2, in column order: body at column 1 (pica condensed), bold 12 at column 30:
        // 60 * 29/17 = 102.4.
        expected += "\r\n";
        // Items on a line are sent in column order, so "Ação", added after "X", comes first. ESC
        // P, with SI still in force, gives 17 cpi.
        expected += esc + "P" + esc + "$" + char(0) + char(0) + "Acao";
        // DC2 (0x12) ends condensed mode, leaving ESC M at 12 cpi, and ESC E turns bold on for
        // "X".
        expected += esc + "M" + "\x12" + esc + "E" + esc + "$" + char(102) + char(0) + "X";
        // Line 4: 12 cpi centred on column 48: 60 * (47.5/17 - 2/24) = 162.6.
        expected += "\r\n\n";
        expected += esc + "F" + esc + "$" + char(163) + char(0) + "AB";
        // Each page ends with a carriage return and a form feed.
        expected += "\r\f";
        // Page 2 from its top line.
        expected += esc + "P" + "\x0f" + esc + "$" + char(0) + char(0) + "N" + char(0xA6);
        expected += "\r\f";

        // Comparing hex strings makes a failure show which bytes differ.
        QCOMPARE(escpBytes(doc).toHex(' '), expected.toHex(' '));
    }

    // A red text is painted red on screen and in PDF; the raw printer output ignores it.
    void redTextsAreRedOnPaperButNotForThePrinter()
    {
        auto document = [](Colour colour) {
            ReportDocument doc(QStringLiteral("Cor"));
            doc.add({3, 1, Font::Cpi12, Anchor::Start, QStringLiteral("MMMMMMMMMM"), colour});
            doc.add({5, 1, Font::Cpi12, Anchor::Start, QStringLiteral("MMMMMMMMMM")});
            return doc;
        };
        const ReportDocument red = document(Colour::Red);
        // The raw printer bytes must not depend on colour: the red document prints exactly like
        // the default one.
        QCOMPARE(escpBytes(red), escpBytes(document(Colour::Default)));

        // 827 × 1169 pixels is A4 (8.27 × 11.69 inch) at 100 dpi, and 3937 dots per metre is that
        // same 100 dpi.
        QImage page(QSize(827, 1169), QImage::Format_RGB32);   // A4 at 100 dpi
        page.setDotsPerMeterX(3937);
        page.setDotsPerMeterY(3937);
        page.fill(Qt::white);
        QPainter painter(&page);
        paintPage(painter, red, 0);
        painter.end();
        auto inks = [&](int line) {
            int reddish = 0;
            int dark = 0;
            // The band of the line, 1/6 inch tall below the 10 mm margin.
            const int top = int(39.4 + (line - 1) * 100.0 / 6);
            for (int y = top; y < top + 16; ++y) {
                // Ten 12 cpi letters span 10/12 inch, about 83 pixels, so the 80 pixels from the
                // margin stay inside the text.
                for (int x = 39; x < 39 + 80; ++x) {
                    const QColor c = page.pixelColor(x, y);
                    // Anti-aliased edge pixels fit neither test and are left uncounted.
                    if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                        ++reddish;
                    else if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                        ++dark;
                }
            }
            return std::pair{reddish, dark};
        };
        const auto [redOnRed, darkOnRed] = inks(3);
        const auto [redOnBlack, darkOnBlack] = inks(5);
        // The red line must show red ink and no dark pixels, while the default line must show the
        // reverse.
        QVERIFY2(redOnRed > 20 && darkOnRed == 0, qPrintable(QString("%1 %2").arg(redOnRed).arg(darkOnRed)));
        QVERIFY2(redOnBlack == 0 && darkOnBlack > 20,
                 qPrintable(QString("%1 %2").arg(redOnBlack).arg(darkOnBlack)));
    }

    void escpTextInTheSingleByteTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("accents removed") << "Conceição Ângela" << QByteArray("Conceicao Angela");
        // "º", "ª" and "°" have bytes of their own in the table (0xA7, 0xA6, 0xF8), so they are
        // kept.
        QTest::newRow("ordinals kept") << "1º 2ª 30°" << QByteArray("1\xa7 2\xa6 30\xf8");
        // A tab and an ESC each become one blank, so no control code reaches the printer.
        QTest::newRow("control characters blanked") << "a\tb\x1b" << QByteArray("a b ");
        // Characters that the single-byte table lacks become "?".
        QTest::newRow("outside the table") << "€ 5 ✓" << QByteArray("? 5 ?");
    }
    void escpTextInTheSingleByteTable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(escpText(text), bytes);
    }

    void rawPrintGoesToTheQueue()
    {
        const QString conf = m_dir.filePath(QStringLiteral("kavelor.conf"));
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // impressora_matricial in the [printing] group is read as the dot-matrix queue.
        file.write("[printing]\nimpressora_matricial=EPSON_LX300\n");
        file.close();

        PreviewServices services;
        services.installation = loadInstallationSettings({conf});
        QCOMPARE(services.installation.dotMatrixQueue, QStringLiteral("EPSON_LX300"));
        services.launcher.installed << QStringLiteral("lp");
        // A second build of the same 30 rows gives the expected bytes; they match because
        // numberedReport fixes the heading time.
        const ReportDocument doc = numberedReport(30);
        const QByteArray bytes = escpBytes(doc);
        ReportPreview *preview = showReportPreview(numberedReport(30), services.context());
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        click(preview, "btnImprimir");

        QCOMPARE(services.launcher.started.size(), 1);
        const QStringList command = services.launcher.started.first().split(u' ');
        QCOMPARE(command.mid(0, 5), (QStringList{"lp", "-d", "EPSON_LX300", "-o", "raw"}));
        QCOMPARE(command.size(), 6);
        QFile spooled(command.at(5));
        QVERIFY2(spooled.open(QIODevice::ReadOnly), qPrintable(command.at(5)));
        // The file handed to lp must hold the ESC/P bytes unchanged.
        QCOMPARE(spooled.readAll(), bytes);
        QVERIFY(services.dialogs.messages.isEmpty());
        preview->close();
    }

    void rawPrintProblemsAreSaid_data()
    {
        QTest::addColumn<bool>("lpInstalled");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("message");
        // The first row has lp missing. The second has lp present but failing to start, and that
        // message names the queue.
        QTest::newRow("lp missing") << false << true << "O comando lp não está instalado";
        QTest::newRow("lp does not start") << true << false
                                           << "Não foi possível iniciar o comando lp para a "
                                              "fila FILA";
    }
    void rawPrintProblemsAreSaid()
    {
        QFETCH(bool, lpInstalled);
        QFETCH(bool, starts);
        QFETCH(QString, message);
        PreviewServices services;
        services.installation.dotMatrixQueue = QStringLiteral("FILA");
        if (lpInstalled)
            services.launcher.installed << QStringLiteral("lp");
        services.launcher.startsSucceed = starts;
        ReportPreview *preview = showReportPreview(numberedReport(10), services.context());
        click(preview, "btnImprimir");
        QCOMPARE(services.dialogs.messages.size(), 1);
        QVERIFY2(services.dialogs.messages.first().text.startsWith(message),
                 qPrintable(services.dialogs.messages.first().text));
        QCOMPARE(services.dialogs.messages.first().title, QStringLiteral("Atenção"));
        preview->close();
    }

    // At the 20, 19, 19 pattern, 12 pages take 20 + 19 + 19 rows four times, 232 in all, and 11
    // pages only 213, so 230 rows need 12.
    void previewOpensOnTheFirstPage()
    {
        PreviewServices services;
        // 230 rows make 12 pages.
        ReportDocument report = numberedReport(230, QStringLiteral("Relação de Clientes"));
        ReportPreview *preview = showReportPreview(std::move(report), services.context());
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Relação de Clientes"));
        QCOMPARE(preview->currentPage(), 0);
        auto *spin = preview->findChild<QSpinBox *>(QStringLiteral("spnPagina"));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 1);
        // The spin box is 1-based while currentPage is 0-based: 12 pages give a maximum of 12.
        QCOMPARE(spin->maximum(), 12);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lblPaginas"))->text(),
                 QStringLiteral("de 12"));

        // Setting the spin box to 7 shows index 6, and showPage(2) sets the spin box to 3; the two
        // stay in step both ways.
        spin->setValue(7);
        QCOMPARE(preview->currentPage(), 6);
        preview->showPage(2);
        QCOMPARE(spin->value(), 3);
        preview->close();
    }

    void searchShowsThePageHoldingTheText_data()
    {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shownPage");
        // With the 150-row report, row 95 lies on the fifth page (rows 79-97), which is index 4.
        QTest::newRow("on a later page") << 0 << "Cliente 0095" << 4;
        QTest::newRow("any case") << 0 << "cliente 0095" << 4;
        // Typed with accents, the word still matches the printed "Conceicao". The search starts on
        // the page shown, so page 2 itself is found.
        QTest::newRow("typed with accents, printed without") << 2 << "Conceição" << 2;
        QTest::newRow("from the page shown on") << 3 << "Cliente 00" << 3;
        // 100 × 10.5 = 1050 is printed as "1.050,00", and row 100 is on page index 5 (rows
        // 98-116).
        QTest::newRow("a masked value, row 100") << 0 << "1.050,00" << 5;
    }
    void searchShowsThePageHoldingTheText()
    {
        QFETCH(int, fromPage);
        QFETCH(QString, typed);
        QFETCH(int, shownPage);
        PreviewServices services;
        ReportPreview *preview = showReportPreview(numberedReport(150), services.context());
        preview->showPage(fromPage);
        // The scripted dialog answers the search prompt with the queued text.
        services.dialogs.inputs << typed;
        click(preview, "btnPesquisar");
        QCOMPARE(preview->currentPage(), shownPage);
        QCOMPARE(preview->findChild<QSpinBox *>(QStringLiteral("spnPagina"))->value(),
                 shownPage + 1);
        QVERIFY(services.dialogs.messages.isEmpty());
        preview->close();
    }

    void searchAgainGoesOnAndSaysWhenNotFound()
    {
        PreviewServices services;
        ReportPreview *preview = showReportPreview(numberedReport(57), services.context());
        // The 57 rows make three pages, each with "Impresso por" in its heading. Four answers are
        // queued, one for each click.
        services.dialogs.inputs << QStringLiteral("Impresso por") << QStringLiteral("Impresso por")
                                << QStringLiteral("Impresso por")
                                << QStringLiteral("Impresso por");
        QList<int> pages;
        for (int i = 0; i < 3; ++i) {
            click(preview, "btnPesquisar");
            pages << preview->currentPage();
        }
        // The first search finds page 0, the page shown; each further click moves one page on.
        QCOMPARE(pages, (QList<int>{0, 1, 2}));
        QVERIFY(services.dialogs.messages.isEmpty());
        click(preview, "btnPesquisar");
        QCOMPARE(services.dialogs.messages.size(), 1);
        // With no later page, a message names the page searched from, 1-based, and the page stays
        // where it was.
        QCOMPARE(services.dialogs.messages.first().text,
                 QStringLiteral("O texto \"Impresso por\" não foi encontrado a partir da "
                                "página 3."));
        QCOMPARE(preview->currentPage(), 2);

        services.dialogs.messages.clear();
        preview->showPage(0);
        // nullopt answers the prompt as cancelled: no search runs, no message appears and the page
        // stays.
        services.dialogs.inputs << std::nullopt;
        click(preview, "btnPesquisar");
        QCOMPARE(preview->currentPage(), 0);
        QVERIFY(services.dialogs.messages.isEmpty());
        preview->close();
    }

    void saveThenLoadShowsTheSamePages()
    {
        PreviewServices services;
        const QString path = m_dir.filePath(QStringLiteral("clientes"));
        ReportPreview *first = showReportPreview(numberedReport(70, QStringLiteral("Clientes")),
                                                 services.context());
        // The name is given without an extension; ".kvr" is added, as the next check shows.
        services.dialogs.fileNames << path;
        click(first, "btnSalvar");
        QVERIFY(services.dialogs.messages.isEmpty());
        QVERIFY(QFile::exists(path + QStringLiteral(".kvr")));
        first->close();

        ReportPreview *second = showReportPreview(numberedReport(10, QStringLiteral("Outro")),
                                                  services.context());
        second->showPage(0);
        services.dialogs.fileNames << path + QStringLiteral(".kvr");
        // Loading replaces the document shown in the second preview; it does not open a new one.
        click(second, "btnAbrir");
        QVERIFY(services.dialogs.messages.isEmpty());
        // 70 rows make four pages (1-20, 21-39, 40-58, 59-78), compared with a fresh build of the
        // same report.
        QVERIFY(samePages(second->document(), numberedReport(70, QStringLiteral("Clientes"))));
        QCOMPARE(second->windowTitle(), QStringLiteral("Clientes"));
        QCOMPARE(second->currentPage(), 0);
        QCOMPARE(second->findChild<QLabel *>(QStringLiteral("lblPaginas"))->text(),
                 QStringLiteral("de 4"));
        second->showPage(3);
        QCOMPARE(second->currentPage(), 3);
        second->close();
    }

    void fileProblemsAreSaid_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Rows with empty content write no file, so "nao-existe.kvr" is really missing and the
        // missing folder is never created.
        QTest::newRow("save where no folder is")
            << "btnSalvar" << "nenhuma-pasta/x.kvr" << QByteArray()
            << "Não foi possível gravar o arquivo ";
        QTest::newRow("load a file that is not there")
            << "btnAbrir" << "nao-existe.kvr" << QByteArray()
            << "Não foi possível ler o arquivo ";
        QTest::newRow("load a file that is no report")
            << "btnAbrir" << "texto.kvr" << QByteArray("Página 1 de 2\n")
            << "O arquivo ";
        QTest::newRow("PDF where no folder is")
            << "btnPdf" << "nenhuma-pasta/x.pdf" << QByteArray()
            << "Não foi possível gravar o arquivo PDF ";
    }
    void fileProblemsAreSaid()
    {
        QFETCH(QString, button);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(fileName);
        if (!content.isEmpty()) {
            // The QFile closes at the end of this block, so the content is on disk before the
            // preview tries to read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        PreviewServices services;
        ReportPreview *preview = showReportPreview(numberedReport(30, QStringLiteral("Mantido")),
                                                   services.context());
        services.dialogs.fileNames << path;
        click(preview, button.toLatin1().constData());
        QCOMPARE(services.dialogs.messages.size(), 1);
        QVERIFY2(services.dialogs.messages.first().text.startsWith(message),
                 qPrintable(services.dialogs.messages.first().text));
        QCOMPARE(services.dialogs.messages.first().icon, Dialogs::Icon::Warning);
        // The report shown stays as it was.
        QCOMPARE(preview->document().title(), QStringLiteral("Mantido"));
        // The 30 rows fill two pages (1-20 and 21-30), so a count of 2 shows that no failed load
        // replaced them.
        QCOMPARE(preview->document().pageCount(), 2);
        preview->close();
    }

    void pdfFromThePreview()
    {
        PreviewServices services;
        ReportPreview *preview = showReportPreview(numberedReport(57), services.context());
        const QString path = m_dir.filePath(QStringLiteral("preview"));
        services.dialogs.fileNames << path;
        click(preview, "btnPdf");
        QVERIFY(services.dialogs.messages.isEmpty());
        // ".pdf" is added to the chosen name. The 57 rows give three pages, and row 50 is on the
        // third (rows 40-58).
        const QList<QStringList> pages = pdfPages(path + QStringLiteral(".pdf"), false);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[2].join(u'\n').contains(QStringLiteral("Cliente 0050 Conceicao")));
        preview->close();
    }

    void emailAttachesThePdf()
    {
        PreviewServices services;
        services.launcher.installed << QStringLiteral("xdg-email");
        ReportPreview *preview = showReportPreview(numberedReport(30, QStringLiteral("Vendas")),
                                                   services.context());
        click(preview, "btnEmail");
        QVERIFY(services.dialogs.messages.isEmpty());
        QCOMPARE(services.launcher.started.size(), 1);
        const QString prefix = QStringLiteral("xdg-email --attach ");
        QVERIFY(services.launcher.started.first().startsWith(prefix));
        const QString attached = services.launcher.started.first().mid(prefix.size());
        // The attachment is named after the report title.
        QVERIFY(attached.endsWith(QStringLiteral("/Vendas.pdf")));
        QCOMPARE(pdfPages(attached, false).size(), 2);
        // The test deletes the attachment and then its folder; rmdir only succeeds once that
        // folder is empty.
        QFile::remove(attached);
        QDir().rmdir(QFileInfo(attached).path());
        preview->close();
    }

    void emailWithoutXdgEmail()
    {
        PreviewServices services;
        // launcher.installed is left empty here, so xdg-email counts as missing.
        ReportPreview *preview = showReportPreview(numberedReport(10), services.context());
        click(preview, "btnEmail");
        QVERIFY(services.launcher.started.isEmpty());
        QCOMPARE(services.dialogs.messages.size(), 1);
        QVERIFY(services.dialogs.messages.first().text.contains(QStringLiteral("xdg-email")));
        preview->close();
    }

    void progressStopsWhenCancelled()
    {
        QWidget window;
        ReportProgress progress(&window, QStringLiteral("Gerando"), 100);
        // step returns true while the dialog has not been cancelled.
        QVERIFY(progress.step(10));
        auto *dialog = window.findChild<QProgressDialog *>();
        QVERIFY(dialog);
        dialog->cancel();
        // The wait lets queued events run before the next step.
        QTest::qWait(150);
        QVERIFY(!progress.step(20));
        QVERIFY(progress.cancelled());
        // Once cancelled, step keeps returning false.
        QVERIFY(!progress.step(30));
    }
};

// Creates the application object that the widget tests need. Because the class is declared in this
// .cpp file, the moc output is included just below it.
QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
