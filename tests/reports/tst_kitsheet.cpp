/*
 * Tests the kit sheet reports by writing them to PDF in a temporary directory and reading the
 * result back with command-line tools. pdfTextPages gives the text of each page, pdfimages lists
 * the image objects, and pdftoppm plus zbarimg read the bar codes as a printer's output would show
 * them. kitOf builds the SheetData every test starts from, with a chosen number of items and an
 * optional photo path, and writeSheets turns any PageSource into a file. Each numbered sheet takes
 * two pages, a front then a back, so sheet s sits on pages 2s and 2s+1. The tests cover numbering,
 * the item list's fixed number of lines, bar codes, zero counts, cancellation and how often the
 * photo is stored.
 */
#include "reports/bandedreport.h"
#include "reports/kitsheet.h"
#include "support/pdftext.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav::report;
using namespace kav::report::banded;
namespace ks = kav::report::kitsheet;

using namespace kav::test;

namespace {



// The image objects of the PDF as pdfimages lists them (one line per drawing of an image).
struct PdfImages
{
    // drawn counts each listed placement of an image, while objects keeps only distinct object
    // IDs, so one image drawn on twelve pages gives drawn 12 and one object.
    int drawn = 0;
    QSet<QString> objects;
};
PdfImages pdfImages(const QString &pdf)
{
    PdfImages found;
    const QStringList lines =
        toolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    // pdfimages -list starts with a line of column names and a line of dashes, so data rows begin
    // at the third line.
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(u' ');
        // Short rows are skipped; this includes the empty string left after the output's final
        // newline.
        if (cells.size() < 12)
            continue;
        ++found.drawn;
        found.objects.insert(cells[10]);   // the "object ID" column
    }
    return found;
}

// Item i is named with a two-digit number ("Anel 01") and gets quantity i % 3 + 1, unit cost 10 +
// i, total cost × quantity, and 20 + i as its last value. Item 1 is therefore 2, 11, 22 and 21,
// the values the item-list test reads back.
ks::SheetData kitOf(int items, const QString &foto = {})
{
    ks::SheetData data;
    for (int i = 1; i <= items; ++i)
        data.items.push_back({QStringLiteral("Anel %1").arg(i, 2, 10, QChar(u'0')), double(i % 3 + 1),
                              10.0 + i, (10.0 + i) * (i % 3 + 1), 20.0 + i});
    // Totals are set only when there are items, so an empty kit keeps the default totals.
    if (items > 0)
        data.totals = ks::Totals{123.5, 2.0 * items, 4321.25, 987.65};
    data.foto = foto;
    data.rota = QStringLiteral("Norte 2");
    data.representante = QStringLiteral("Marta Souza");
    data.promocao = QStringLiteral("Ciclo de maio");
    return data;
}

QString writeSheets(const PageSource &document, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    // qFatal ends the whole run, so no later check can run against a file that was never written.
    if (!writePdf(document, path))
        qFatal("PDF not written");
    return path;
}

// How many times a whole word appears on a page of pdftotext's output.
int occurrences(const QString &page, const QString &word)
{
    // The lookarounds refuse a match that touches a letter, digit or underscore on either side.
    // The word is escaped, so any regex characters in it are matched literally.
    return int(page.count(QRegularExpression(
        QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(word)))));
}

// The codes a scanner reads on one page of a PDF, as "SYMBOLOGY:value" (EAN-13:789...,
// CODE-128:K000123-0041): the page rasterised as a printer at 300 dpi would, then decoded by
// zbarimg (which answers 4 when the page holds no code at all).
QStringList scannedCodes(const QString &pdf, int page, const QTemporaryDir &dir)
{
    // The page number goes into the prefix so each page gets its own PNG in the directory. With
    // -singlefile, pdftoppm writes exactly prefix.png with no page suffix, which is the name
    // zbarimg is then given.
    const QString prefix = dir.filePath(QStringLiteral("page%1").arg(page));
    toolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("-q"), prefix + QStringLiteral(".png")});
    // The run fails on a timeout of 60 s, on a crash, or on any exit code other than 0 or 4.
    if (!zbar.waitForFinished(60000) || zbar.exitStatus() != QProcess::NormalExit
        || (zbar.exitCode() != 0 && zbar.exitCode() != 4))
        qFatal("zbarimg failed: %s", zbar.readAllStandardError().constData());
    QStringList codes = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n');
    // Removing the empty entries drops the one left by the trailing newline. Sorting makes the
    // comparison independent of the order in which codes are found on the page.
    codes.removeAll(QString());
    codes.sort();
    return codes;
}

} // namespace

class TestKitSheet : public QObject
{
    Q_OBJECT

private slots:
    // The rows cover several sheets, a single sheet starting at 1, and numbers that run past three
    // digits (999, 1000).
    void numberedSheetsCarryTheirNumbersAndFixedTexts_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("3 from 41") << 41 << 3;
        QTest::newRow("1 from 1") << 1 << 1;
        QTest::newRow("2 from 999") << 999 << 2;
    }
    void numberedSheetsCarryTheirNumbersAndFixedTexts()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QTemporaryDir dir;
        // numberedSheets returns an optional; it is empty only when production was stopped (see
        // producingStopsWhenAsked).
        const auto sheets = ks::numberedSheets(kitOf(5), first, count);
        QVERIFY(sheets);
        const QStringList pages = pdfTextPages(writeSheets(*sheets, dir, QStringLiteral("f.pdf")));
        // Every sheet adds two pages, so three sheets must give six.
        QCOMPARE(pages.size(), 2 * count);
        for (int s = 0; s < count; ++s) {
            const QString &front = pages[2 * s];
            const QString &back = pages[2 * s + 1];
            // The number stands on the heading's line, beside the form's title.
            const QString heading = front.split(u'\n').filter(
                QStringLiteral("CADASTRO DE REVENDEDOR")).value(0);
            // simplified collapses the gap between the title and the number. Sheet s must carry
            // first + s, for example 41, 42 and 43.
            QCOMPARE(heading.simplified(),
                     QStringLiteral("CADASTRO DE REVENDEDOR %1").arg(first + s));
            // The front's fixed texts are plain ASCII, so QLatin1String is enough. The back's list
            // holds accented texts, which need fromUtf8.
            for (const char *fixed : {"Rota: Norte 2", "Representante:", "Marta Souza",
                                      "CONTRATO - LEIA O CONTRATO ANTES DE ASSINAR", "CEP:",
                                      "ASSINATURA IGUAL IDENTIDADE, SEM ABREVIAR OU RUBRICAR"})
                QVERIFY2(front.contains(QLatin1String(fixed)), fixed);
            for (const char *fixed : {"Vencimento:", "ATENÇÃO", "Sugestão de Venda", "Total da ZB",
                                      "SE HOUVER DÉBITO PERDE-SE O DIREITO AO BRINDE.", "Pago:"})
                QVERIFY2(back.contains(QString::fromUtf8(fixed)), fixed);
            // The promotion is passed but not printed.
            QVERIFY(!front.contains(QStringLiteral("Ciclo de maio")));
        }
    }

    // With 40 items only 31 are printed, and an empty kit prints none.
    void itemListsShowTheFirst31ItemsThenBlankLines_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("printed");
        QTest::newRow("5 items") << 5 << 5;
        QTest::newRow("31 items") << 31 << 31;
        QTest::newRow("40 items") << 40 << 31;
        QTest::newRow("no items") << 0 << 0;
    }
    void itemListsShowTheFirst31ItemsThenBlankLines()
    {
        QFETCH(int, items);
        QFETCH(int, printed);
        const ks::SheetData data = kitOf(items);
        // itemRows always returns kItemLines rows. The rows past the printed items have an empty
        // description, which makes the blank lines.
        const std::vector<Row> rows = ks::itemRows(data.items);
        QCOMPARE(int(rows.size()), ks::kItemLines);
        for (int r = 0; r < ks::kItemLines; ++r)
            QCOMPARE(rows[size_t(r)].value(QStringLiteral("descricao")).isEmpty(), r >= printed);

        // Both lists of the back page hold 31 lines each.
        QHash<QString, std::vector<Row>> views{{QStringLiteral("itens"), rows}};
        int lines = 0;
        for (const PlacedBand &band : placeBands(ks::layout()->pages[1], views))
            lines += band.band->dataView == QLatin1String("itens");
        QCOMPARE(lines, 2 * ks::kItemLines);

        QTemporaryDir dir;
        const QStringList pages = pdfTextPages(writeSheets(ks::blankSheet(data), dir,
                                                       QStringLiteral("b.pdf")));
        QCOMPARE(pages.size(), 2);
        for (int i = 1; i <= 40; ++i) {
            const QString name = QStringLiteral("Anel %1").arg(i, 2, 10, QChar(u'0'));
            // Each printed name appears once in each of the back page's two lists, so twice in
            // all. Items 32 to 40 never appear.
            QCOMPARE(occurrences(pages[1], name), i <= printed ? 2 : 0);
        }
        if (printed > 0) {
            // A line's values in its columns: quantity, unit cost, total.
            const QString first = pages[1].split(u'\n').filter(QStringLiteral("Anel 01")).value(0);
            // Numbers use a comma for decimals. Item 1 reads quantity 2, unit cost 11,00, total
            // 22,00, and 21,00 from its last value.
            QVERIFY2(first.simplified().startsWith(QStringLiteral("Anel 01 2 11,00 22,00")),
                     qPrintable(first));
            QVERIFY2(first.contains(QStringLiteral("21,00")), qPrintable(first));
            // Totals are grouped with a dot, so 4321.25 prints as 4.321,25.
            QVERIFY(pages[1].contains(QStringLiteral("4.321,25")));
            QVERIFY(pages[1].contains(QStringLiteral("987,65")));
        }
    }

    void aBlankSheetHasNoNumber()
    {
        QTemporaryDir dir;
        const BandedDocument sheet = ks::blankSheet(kitOf(3));
        // A blank sheet is a single copy with an empty "ficha" parameter and no "promocao"
        // parameter at all. The heading then shows the title alone.
        QCOMPARE(sheet.copies(), 1);
        QCOMPARE(sheet.parameters(0).value(QStringLiteral("ficha")), QString());
        QVERIFY(!sheet.parameters(0).contains(QStringLiteral("promocao")));
        const QStringList pages = pdfTextPages(writeSheets(sheet, dir, QStringLiteral("b.pdf")));
        QCOMPARE(pages.size(), 2);
        const QString heading =
            pages[0].split(u'\n').filter(QStringLiteral("CADASTRO DE REVENDEDOR")).value(0);
        QCOMPARE(heading.simplified(), QStringLiteral("CADASTRO DE REVENDEDOR"));
    }

    // Every bar code on a sheet decodes to the value printed beside it: the sheet's code in
    // the heading, each item's product code on its line of the back page's left list.
    void barCodesDecodeToTheValuesPrintedBesideThem_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<qint64>("codkitbloco");
        QTest::addColumn<QString>("sheetCode");   // of the first sheet, empty for none
        // A sheet code of 123 on sheet 41 reads K000123-0041, while 12345678 is printed whole. A
        // kit code of 0, or a blank sheet, prints no sheet code.
        QTest::newRow("numbered, loaded kit")
            << true << qint64(123) << QStringLiteral("K000123-0041");
        QTest::newRow("numbered, large loaded kit")
            << true << qint64(12345678) << QStringLiteral("K12345678-0041");
        QTest::newRow("numbered, no loaded kit") << true << qint64(0) << QString();
        QTest::newRow("blank sheet") << false << qint64(123) << QString();
    }
    void barCodesDecodeToTheValuesPrintedBesideThem()
    {
        QFETCH(bool, numbered);
        QFETCH(qint64, codkitbloco);
        QFETCH(QString, sheetCode);
        ks::SheetData data = kitOf(6);
        data.codkitbloco = codkitbloco;
        // Valid EAN-13s, one with a wrong check digit and one not numeric (both Code 128),
        // one product without a code, one code stored with blanks around it.
        const QStringList stored{QStringLiteral("7891000315507"), QStringLiteral("7891234567890"),
                                 QStringLiteral("ANEL-77"), QString(),
                                 QStringLiteral(" 7896023001017 "),
                                 QStringLiteral("4012345678901")};
        QStringList expected;
        // Expected codes are built from the trimmed stored values. Index 1 and index 2 are
        // expected as Code 128 and the rest as EAN-13, and the empty one yields nothing.
        for (int i = 0; i < stored.size(); ++i) {
            data.items[size_t(i)].ean13 = stored[i];
            const QString code = stored[i].trimmed();
            if (!code.isEmpty())
                expected << (i == 1 || i == 2 ? QStringLiteral("CODE-128:") : QStringLiteral("EAN-13:"))
                                + code;
        }
        expected.sort();

        // The blank sheet is wrapped in an optional so both branches have the same type as
        // numberedSheets' result.
        const auto document = numbered ? ks::numberedSheets(data, 41, 2)
                                       : std::optional(ks::blankSheet(data));
        QVERIFY(document);
        QTemporaryDir dir;
        const QString pdf = writeSheets(*document, dir, QStringLiteral("codes.pdf"));
        const QStringList text = pdfTextPages(pdf);
        // Two numbered sheets give four pages; a blank sheet gives two.
        QCOMPARE(text.size(), numbered ? 4 : 2);

        // zbarimg reads page 1, the first front, and pdftoppm counts pages from 1.
        const QStringList front = scannedCodes(pdf, 1, dir);
        const QString code128 = QStringLiteral("CODE-128:");
        QCOMPARE(front, sheetCode.isEmpty() ? QStringList() : QStringList{code128 + sheetCode});
        if (!sheetCode.isEmpty()) {
            QVERIFY2(text[0].contains(sheetCode), qPrintable(text[0]));
            // The second sheet carries its own number.
            const QString second = QString(sheetCode).replace(QStringLiteral("-0041"),
                                                              QStringLiteral("-0042"));
            QCOMPARE(scannedCodes(pdf, 3, dir), QStringList{code128 + second});
            QVERIFY(text[2].contains(second));
        }

        // Page 2 is the first back page; all six items fit there, so every stored code must be
        // scanned.
        QCOMPARE(scannedCodes(pdf, 2, dir), expected);
        for (int i = 0; i < stored.size(); ++i) {
            const QString code = stored[i].trimmed();
            if (!code.isEmpty())
                QVERIFY2(text[1].contains(code), qPrintable(code));
        }
    }

    void noSheetsForACountOfZeroOrLess()
    {
        for (int count : {0, -3}) {
            // A count of zero or less still returns a document, unlike cancellation, and it has no
            // pages.
            const auto sheets = ks::numberedSheets(kitOf(2), 1, count);
            QVERIFY(sheets);
            QCOMPARE(sheets->pageCount(), 0);
        }
    }

    void producingStopsWhenAsked()
    {
        int asked = 0;
        // The callback receives the number of sheets done, and returning false stops production.
        // It answers false at 4, so asked stays 4 and no empty optional is turned into sheets.
        const auto sheets = ks::numberedSheets(kitOf(2), 1, 10, [&](int done) {
            asked = done;
            return done < 4;
        });
        QVERIFY(!sheets);
        QCOMPARE(asked, 4);
    }

    // The photo is one image object however many sheets; a kit without photo, or with a
    // photo file that is gone, prints the frame empty.
    void thePhotoIsStoredOnce_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("objects");
        QTest::newRow("photo, 12 sheets") << QStringLiteral("kit.jpg") << 12 << 1;
        QTest::newRow("no photo") << QString() << 3 << 0;
        QTest::newRow("missing file") << QStringLiteral("gone.jpg") << 3 << 0;
    }
    void thePhotoIsStoredOnce()
    {
        QFETCH(QString, photo);
        QFETCH(int, sheets);
        QFETCH(int, objects);
        QTemporaryDir dir;
        // The photo is always saved as kit.jpg. The "gone.jpg" row therefore points at a file that
        // does not exist.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(0x40, 0x80, 0xC0));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("kit.jpg")), "JPEG"));
        const QString path = photo.isEmpty() ? QString() : dir.filePath(photo);
        const auto document = ks::numberedSheets(kitOf(5, path), 1, sheets);
        QVERIFY(document);
        const PdfImages images = pdfImages(writeSheets(*document, dir, QStringLiteral("p.pdf")));
        QCOMPARE(images.objects.size(), objects);
        // One image object drawn once per sheet gives 12 draws for 12 sheets. No object means
        // nothing is drawn.
        QCOMPARE(images.drawn, objects * sheets);
    }
};

QTEST_MAIN(TestKitSheet)
#include "tst_kitsheet.moc"
