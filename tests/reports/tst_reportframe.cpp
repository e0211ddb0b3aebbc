/*
 * Tests the dot-matrix report frame: DotMatrixReport placing texts by line and column,
 * ReportDocument holding the pages and saving and loading a binary form, and the helpers
 * formatWithMask, withoutAccents and printPageHeading. Placed texts are compared as Key tuples of
 * line, column, font, anchor and text, sorted so that the order of placement does not matter.
 * listing() builds pages the way the report screens do, through Listing, which advances line by
 * line and starts new pages. A page heading is reprinted on each new page. Saving and loading go
 * through in-memory QBuffers, and copies of a saved form with single bytes changed check that the
 * loader refuses damaged input.
 */
#include "reports/reportframe.h"
#include "reports/ruler.h"

#include <QBuffer>
#include <QtTest>

#include <tuple>

using namespace kav;
using namespace kav::report;

namespace {

using Key = std::tuple<int, int, int, int, QString>;

// Colour is left out of the key, so heading and listing comparisons ignore it;
// colourRoundTripsAndOlderFilesLoad checks colour on its own.
Key keyOf(const TextRecord &t)
{
    return {t.line, t.column, int(t.font), int(t.anchor), t.text};
}

QList<Key> sortedKeys(const std::vector<TextRecord> &texts)
{
    QList<Key> keys;
    for (const TextRecord &t : texts)
        keys << keyOf(t);
    // Tuples sort by line first, then column, font, anchor and text.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Where a text landed: page (0-based) and line, or nothing.
std::optional<std::pair<int, int>> find(const ReportDocument &doc, const QString &text)
{
    // Pages are scanned in order, and the first record whose text matches exactly wins.
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const TextRecord &t : doc.page(p)) {
            if (t.text == text)
                return std::pair{p, t.line};
        }
    }
    return std::nullopt;
}

PageHeadingText heading(std::optional<QString> period = std::nullopt)
{
    // The printing moment is fixed, so the heading's texts can be compared literally. Tests change
    // only its time of day.
    return {QStringLiteral("Relação de Clientes"), std::move(period), QStringLiteral("MARIA"),
            QDateTime(QDate(2025, 2, 3), QTime(14, 5, 9))};
}

QByteArray saved(const ReportDocument &doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // qFatal ends the run rather than letting a failed save reach the comparisons.
    if (!doc.save(buffer))
        qFatal("save failed");
    return buffer.data();
}

// The bytes are taken by value because QBuffer needs a non-const array and tests pass in altered
// copies.
std::optional<ReportDocument> loaded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReportDocument::load(buffer);
}

// A listing as the report screens print it: values, separator, blank line per entry.
ReportDocument listing(int entries)
{
    DotMatrixReport report(QStringLiteral("Relação"));
    const PageHeadingText h = heading();
    // The heading callback runs for each page the report starts, with that page's number.
    report.setPageHeading([&](DotMatrixReport &r, int page) { printPageHeading(r, h, page); });
    report.begin();
    Listing lines(report);
    // Each entry takes three lines: value, separator, then a blank line.
    for (int i = 1; i <= entries; ++i) {
        report.text(lines.line(), 1, QStringLiteral("V%1").arg(i));
        lines.advance();
        report.text(lines.line(), 1, QStringLiteral("S%1").arg(i));
        lines.advance();
        lines.advance();
    }
    return report.end();
}

} // namespace

class TestReportFrame : public QObject
{
    Q_OBJECT
private slots:
    void maskedNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("printed");
        // In a mask, '#' is an optional digit, '0' a required digit, ',' asks for grouping and '.'
        // marks decimals. The output uses '.' for groups and ',' for decimals. It is padded on the
        // left to the mask's length, for example 1234.5 becomes the 8-character "1.234,50" plus
        // one blank to reach 9.
        const QString money = QStringLiteral("##,##0.00");
        QTest::newRow("thousands, padded to the mask") << 1234.5 << money << " 1.234,50";
        QTest::newRow("zero keeps one integer digit") << 0.0 << money << "     0,00";
        QTest::newRow("small value padded") << 35.0 << money << "    35,00";
        QTest::newRow("exactly the mask's length") << 12345.67 << money << "12.345,67";
        // A result longer than the mask is not cut: 123456.78 gives 10 characters against a
        // 9-character mask.
        QTest::newRow("longer result printed whole") << 123456.78 << money << "123.456,78";
        QTest::newRow("millions grouped") << 1234567.891 << money << "1.234.567,89";
        QTest::newRow("negative") << -70.0 << money << "   -70,00";
        QTest::newRow("negative thousands") << -1234.5 << money << "-1.234,50";
        QTest::newRow("rounds half up") << 37.505 << money << "    37,51";
        // -0.001 rounds to zero and loses its sign.
        QTest::newRow("tiny negative is zero") << -0.001 << money << "     0,00";
        QTest::newRow("no grouping in the mask") << 1234.5 << "0.00" << "1234,50";
        QTest::newRow("whole numbers grouped") << 1234.4 << "#,##0" << "1.234";
        QTest::newRow("leading zeros from the mask") << 7.0 << "000" << "007";
        QTest::newRow("optional decimals dropped") << 2.5 << "#,##0.##" << "     2,5";
        // "#.##" leaves out a zero integer part, so 0.5 gives ",5", padded to the mask's 4
        // characters.
        QTest::newRow("optional zero integer left out") << 0.5 << "#.##" << "  ,5";
    }
    void maskedNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, printed);
        QCOMPARE(formatWithMask(value, mask), printed);
    }

    void maskedNumberIsPlacedAsFormatted()
    {
        DotMatrixReport report(QStringLiteral("T"));
        report.begin();
        // number() anchors at the start, so a 9-character result at column 80 ends on column 88.
        report.number(7, 80, 175.5, QStringLiteral("##,##0.00"));
        report.number(8, 80, 1234567.0, QStringLiteral("##,##0.00"));
        const ReportDocument doc = report.end();
        const auto texts = doc.page(0);
        QCOMPARE(texts.size(), size_t(2));
        QCOMPARE(keyOf(texts[0]), Key(7, 80, int(Font::Cpi17), int(Anchor::Start), "   175,50"));
        // A full-width number ends on column 88, as every shorter one does.
        QCOMPARE(texts[0].column + texts[0].text.size() - 1, 88);
        // Only the text is checked here; the longer 12-character result is kept whole.
        QCOMPARE(texts[1].text, QStringLiteral("1.234.567,00"));
    }

    void accentsRemoved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("cedilla and tilde") << "Relação" << "Relacao";
        QTest::newRow("acute, circumflex, grave") << "Período Você à" << "Periodo Voce a";
        QTest::newRow("capitals") << "ÁÉÍÓÚ ÂÊÔ ÃÕ Ç Ü" << "AEIOU AEO AO C U";
        QTest::newRow("no accent left alone") << "Cód. 12 - &page& #@" << "Cod. 12 - &page& #@";
        // The ordinal sign º is kept; only letters with accents are replaced.
        QTest::newRow("ordinal is not an accent") << "Nº 10" << "Nº 10";
    }
    void accentsRemoved()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(withoutAccents(text), plain);
    }

    void reportRemovesAccentsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("stored");
        QTest::newRow("removing") << true << "Sao Joao - Relacao";
        QTest::newRow("keeping") << false << "São João - Relação";
    }
    void reportRemovesAccentsOnlyWhenAsked()
    {
        QFETCH(bool, remove);
        QFETCH(QString, stored);
        DotMatrixReport report(QStringLiteral("T"));
        // The setting is applied when a text is placed, so the stored text is already plain.
        report.setRemoveAccents(remove);
        report.begin();
        report.centred(6, 48, QStringLiteral("São João - Relação"));
        QCOMPARE(report.end().page(0).at(0).text, stored);
    }

    void pageHeading_data()
    {
        QTest::addColumn<std::optional<QString>>("period");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("removeAccents");
        QTest::addColumn<QList<Key>>("expected");
        const int b12 = int(Font::Bold12), c12 = int(Font::Cpi12), c20 = int(Font::Cpi20);
        const int c17 = int(Font::Cpi17);
        const int centre = int(Anchor::Centre), end = int(Anchor::End), start = int(Anchor::Start);
        const Key ruler{5, 1, c17, start, linhatracejada()};
        const Key by{3, 96, c20, end, "Impresso por: MARIA"};

        QList<Key> withPeriod{
            {1, 48, b12, centre, "Relação de Clientes"},
            // Moved left from 48 so it stops a blank short of "Impresso em:".
            {2, 45, c12, centre, "Período: 01/01/2025 a 31/01/2025"},
            {1, 96, c20, end, "Página: 1 de 1"},
            {2, 96, c20, end, "Impresso em: 03/02/2025 14:05:09"},
            by, ruler};
        QTest::newRow("period, time of day")
            << std::optional<QString>("01/01/2025 a 31/01/2025") << QTime(14, 5, 9) << false
            << withPeriod;

        QList<Key> midnight{
            {1, 48, b12, centre, "Relação de Clientes"},
            {1, 96, c20, end, "Página: 1 de 1"},
            {2, 96, c20, end, "Impresso em: 03/02/2025"},
            by, ruler};
        QTest::newRow("no period, exactly midnight")
            << std::optional<QString>() << QTime(0, 0) << false << midnight;

        // At midnight the printing time is left out, so the period keeps column 48.
        QList<Key> periodAtMidnight{
            {1, 48, b12, centre, "Relação de Clientes"},
            {2, 48, c12, centre, "Período: 01/01/2025 a 31/01/2025"},
            {1, 96, c20, end, "Página: 1 de 1"},
            {2, 96, c20, end, "Impresso em: 03/02/2025"},
            by, ruler};
        QTest::newRow("period at midnight stays centred on 48")
            << std::optional<QString>("01/01/2025 a 31/01/2025") << QTime(0, 0) << false
            << periodAtMidnight;

        QList<Key> oneSecondPast{
            {1, 48, b12, centre, "Relação de Clientes"},
            {1, 96, c20, end, "Página: 1 de 1"},
            {2, 96, c20, end, "Impresso em: 03/02/2025 00:00:01"},
            by, ruler};
        QTest::newRow("one second past midnight keeps the time")
            << std::optional<QString>() << QTime(0, 0, 1) << false << oneSecondPast;

        QList<Key> plain{
            {1, 48, b12, centre, "Relacao de Clientes"},
            {2, 45, c12, centre, "Periodo: 01/01/2025 a 31/01/2025"},
            {1, 96, c20, end, "Pagina: 1 de 1"},
            {2, 96, c20, end, "Impresso em: 03/02/2025 14:05:09"},
            by, ruler};
        QTest::newRow("accents removed")
            << std::optional<QString>("01/01/2025 a 31/01/2025") << QTime(14, 5, 9) << true
            << plain;
    }
    void pageHeading()
    {
        QFETCH(std::optional<QString>, period);
        QFETCH(QTime, time);
        QFETCH(bool, removeAccents);
        QFETCH(QList<Key>, expected);
        PageHeadingText h = heading(period);
        // Only the time of day changes; the date stays the one heading() set.
        h.printedAt.setTime(time);
        DotMatrixReport report(QStringLiteral("Relação de Clientes"));
        report.setRemoveAccents(removeAccents);
        report.setPageHeading([&](DotMatrixReport &r, int page) { printPageHeading(r, h, page); });
        // Even without any text, begin and end give one page holding the heading.
        report.begin();
        const ReportDocument doc = report.end();
        QCOMPARE(doc.pageCount(), 1);
        // The expected keys are sorted to match sortedKeys, so the order in which each list is
        // written does not matter.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sortedKeys(doc.page(0)), expected);
    }

    void listingBreaksPages_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("line");
        QTest::newRow("first value on line 6") << 20 << 2 << "V1" << 0 << 6;
        QTest::newRow("second value three lines down") << 20 << 2 << "V2" << 0 << 9;
        QTest::newRow("20th value on the last line") << 20 << 2 << "V20" << 0 << 63;
        QTest::newRow("its separator on line 6 of page 2") << 20 << 2 << "S20" << 1 << 6;
        QTest::newRow("next value two lines on") << 21 << 2 << "V21" << 1 << 8;
        QTest::newRow("19 entries fit one page") << 19 << 1 << "S19" << 0 << 61;
        QTest::newRow("no entries, one page") << 0 << 1 << "Impresso por: MARIA" << 0 << 3;
    }
    void listingBreaksPages()
    {
        QFETCH(int, entries);
        QFETCH(int, pages);
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(int, line);
        const ReportDocument doc = listing(entries);
        QCOMPARE(doc.pageCount(), pages);
        const auto at = find(doc, text);
        QVERIFY2(at, qPrintable(text));
        QCOMPARE(at->first, page);
        QCOMPARE(at->second, line);
    }

    void listingRunsTheHeadingOnEveryPage()
    {
        // 45 entries need three pages, and each page's count must read "de 3".
        const ReportDocument doc = listing(45);
        QCOMPARE(doc.pageCount(), 3);
        for (int p = 0; p < 3; ++p) {
            const QList<Key> keys = sortedKeys(doc.page(p));
            QVERIFY(keys.contains(Key(5, 1, int(Font::Cpi17), int(Anchor::Start),
                                      linhatracejada())));
            QVERIFY(keys.contains(Key(1, 96, int(Font::Cpi20), int(Anchor::End),
                                      QStringLiteral("Página: %1 de 3").arg(p + 1))));
            // Nothing of the listing above line 6 or below 63.
            for (const Key &k : keys) {
                if (std::get<4>(k).startsWith(u'V') || std::get<4>(k).startsWith(u'S'))
                    QVERIFY(std::get<0>(k) >= 6 && std::get<0>(k) <= 63);
            }
        }
    }

    void pageCountReplacedWhenRead()
    {
        ReportDocument doc(QStringLiteral("T"));
        doc.addPage();
        // The &page& placeholder is replaced by the page total when a page is read, every
        // occurrence of it. "&pag&" is left as written.
        doc.add({1, 96, Font::Cpi20, Anchor::End, QStringLiteral("Página: 1 de &page&")});
        doc.add({10, 1, Font::Cpi17, Anchor::Start, QStringLiteral("&page& e &page&")});
        doc.add({11, 1, Font::Cpi17, Anchor::Start, QStringLiteral("&pag& sem troca")});
        // Pages added later still count: the total is known only when read.
        doc.addPage();
        doc.addPage();
        const auto texts = doc.page(0);
        QCOMPARE(texts[0].text, QStringLiteral("Página: 1 de 3"));
        QCOMPARE(texts[1].text, QStringLiteral("3 e 3"));
        QCOMPARE(texts[2].text, QStringLiteral("&pag& sem troca"));
        // An out-of-range page, including -1, reads as empty.
        QVERIFY(doc.page(1).empty());
        QVERIFY(doc.page(3).empty());
        QVERIFY(doc.page(-1).empty());
    }

    void textBeforeBeginStartsTheFirstPage()
    {
        int headings = 0;
        DotMatrixReport report(QStringLiteral("T"));
        report.setPageHeading([&](DotMatrixReport &, int) { ++headings; });
        // A text placed before begin() opens page 1 and runs the heading once.
        report.text(6, 1, QStringLiteral("x"));
        QCOMPARE(report.pageNumber(), 1);
        const ReportDocument doc = report.end();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(headings, 1);
    }

    void beginStartsAnew()
    {
        DotMatrixReport report(QStringLiteral("Título"));
        report.begin();
        report.text(6, 1, QStringLiteral("first run"));
        report.newPage();
        QCOMPARE(report.end().pageCount(), 2);
        // begin() drops the previous run's pages but keeps the title.
        report.begin();
        report.text(6, 1, QStringLiteral("second run"));
        const ReportDocument doc = report.end();
        QCOMPARE(doc.title(), QStringLiteral("Título"));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.page(0).at(0).text, QStringLiteral("second run"));
    }

    void savedReportLoadsTheSamePages()
    {
        ReportDocument doc(QStringLiteral("Relação de Clientes"));
        // Enough distinct text to fill more than one block of the text pool.
        for (int p = 0; p < 60; ++p) {
            doc.addPage();
            doc.add({1, 96, Font::Cpi20, Anchor::End, QStringLiteral("Página: %1 de &page&")
                                                        .arg(p + 1)});
            doc.add({5, 1, Font::Cpi17, Anchor::Start, linhatracejada()});
            // Texts differ by page and index and repeat one to three times. Lines, columns, fonts
            // and anchors cycle, so the stored form must grow past 1 MiB.
            for (int i = 0; i < 600; ++i) {
                doc.add({6 + i % 58, 1 + i % 90, Font(i % 4), Anchor(i % 3),
                         QStringLiteral("Conceição %1-%2 ").arg(p).arg(i).repeated(1 + i % 3)});
            }
        }
        doc.addPage();   // an empty last page survives too
        doc.squeeze();
        QVERIFY(doc.storageBytes() > (1 << 20));

        const auto back = loaded(saved(doc));
        QVERIFY(back);
        QCOMPARE(back->title(), doc.title());
        QCOMPARE(back->pageCount(), doc.pageCount());
        for (int p = 0; p < doc.pageCount(); ++p)
            QCOMPARE(sortedKeys(back->page(p)), sortedKeys(doc.page(p)));
        // Page 59 is the sixtieth page, and the total counts the empty 61st page.
        QCOMPARE(back->page(59).at(0).text, QStringLiteral("Página: 60 de 61"));
    }

    // The colour travels with its text through the saved form; files written before colours
    // existed still load, and in them a colour bit is no known style.
    void colourRoundTripsAndOlderFilesLoad()
    {
        DotMatrixReport report(QStringLiteral("Cores"));
        report.begin();
        report.text(8, 1, QStringLiteral("preto"));
        report.setColour(Colour::Red);
        report.text(9, 1, QStringLiteral("vermelho"));
        report.setColour(Colour::Default);
        report.text(10, 1, QStringLiteral("preto de novo"));
        const ReportDocument doc = report.end();
        QCOMPARE(doc.page(0).at(1).colour, Colour::Red);

        const QByteArray bytes = saved(doc);
        const auto back = loaded(bytes);
        QVERIFY(back);
        QList<Colour> colours;
        for (const TextRecord &t : back->page(0))
            colours << t.colour;
        QCOMPARE(colours, (QList<Colour>{Colour::Default, Colour::Red, Colour::Default}));

        QByteArray older = saved(listing(3));
        // Byte 5 of the saved form holds the format version. Files from this code carry 2, and
        // rewriting it to 1 makes the file look older.
        QCOMPARE(int(older[5]), 2);
        older[5] = char(1);
        // An older file whose texts are all in the default colour still loads.
        QVERIFY(loaded(older));
        QByteArray olderWithRed = bytes;
        olderWithRed[5] = char(1);
        // An older file whose record has the red colour is refused, because its style byte then
        // holds a value that version 1 does not know.
        QVERIFY(!loaded(olderWithRed));
    }

    void emptyReportRoundTrips()
    {
        // A document with no pages saves and loads with its title and zero pages.
        const auto back = loaded(saved(ReportDocument(QStringLiteral("Vazio"))));
        QVERIFY(back);
        QCOMPARE(back->title(), QStringLiteral("Vazio"));
        QCOMPARE(back->pageCount(), 0);
    }

    void badFileRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = saved(listing(25));
        // Checking the untouched form first means each row below fails only because of its own
        // change.
        QVERIFY(loaded(good));

        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text file") << QByteArray("Relação de Clientes\nPágina 1\n");
        QByteArray magic = good;
        magic[0] = 'X';
        QTest::newRow("other file type") << magic;
        QByteArray version = good;
        version[5] = char(99);
        QTest::newRow("newer format version") << version;
        QTest::newRow("cut in half") << good.left(good.size() / 2);
        QTest::newRow("last byte missing") << good.chopped(1);
        // Bytes after the last record are refused, so the loader must end exactly at the end of
        // the data.
        QTest::newRow("trailing bytes") << good + QByteArray(3, '\0');
        // The last record's fields sit at the end: offset, length, line, column, style.
        QByteArray style = good;
        // 0xFF in the last record's style byte is neither a known font nor a known anchor.
        style[style.size() - 1] = char(0xFF);
        QTest::newRow("unknown font or anchor") << style;
        QByteArray length = good;
        // Setting both length bytes to 0xFF makes the text reach past the end of the text pool.
        length[length.size() - 7] = char(0xFF);
        length[length.size() - 6] = char(0xFF);
        QTest::newRow("text past its pool") << length;
        QByteArray offset = good;
        // 0x7F in a high byte of the offset points into a pool block that the file does not
        // contain.
        offset[offset.size() - 11] = char(0x7F);
        QTest::newRow("text in a missing pool block") << offset;
    }
    void badFileRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!loaded(bytes));
    }

    void repeatedTextsStoredOnce()
    {
        // The ruler and the heading's fixed texts recur on every page; storing them per page
        // would cost their bytes thousands of times over.
        const int pages = 3000;
        ReportDocument doc(QStringLiteral("T"));
        const QString title = QStringLiteral("Relação de Clientes - um título bem comprido");
        for (int p = 0; p < pages; ++p) {
            doc.addPage();
            doc.add({1, 48, Font::Bold12, Anchor::Centre, title});
            doc.add({5, 1, Font::Cpi17, Anchor::Start, linhatracejada()});
            doc.add({63, 1, Font::Cpi17, Anchor::Start, linhatracejada()});
        }
        doc.squeeze();
        // The bound is the title plus two 96-character rulers per page. Storage must stay under a
        // quarter of that, which per-page copies could not.
        const qint64 textBytesIfCopied = qint64(pages) * (title.size() + 2 * 96);
        QVERIFY2(doc.storageBytes() < textBytesIfCopied / 4,
                 qPrintable(QString::number(doc.storageBytes())));
        // Record 1 of the last page is its first ruler, which must still read back in full.
        QCOMPARE(doc.page(pages - 1).at(1).text, linhatracejada());
    }
};

QTEST_GUILESS_MAIN(TestReportFrame)
#include "tst_reportframe.moc"
