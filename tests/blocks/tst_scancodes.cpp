/*
 * Checks the pure scan-code helpers with data-driven Qt tests: each `_data` slot builds named
 * rows, and its partner slot fetches them by column name. `sheetCode` prints a `codkitbloco` and
 * `numficha` pair that `parseSheetCode` must read back, and `parseSheetCode` must accept only a
 * whole code with two positive numbers. `productSymbol` sorts a stored code into Ean13, Code128 or
 * None. `lineForScan` picks the item line that a scanned piece goes to.
 */
#include "blocks/scancodes.h"

#include <QtTest>

using namespace kav::scancodes;

// Registering `ProductSymbol` as a metatype is what lets it be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(kav::scancodes::ProductSymbol)

class TestScanCodes : public QObject
{
    Q_OBJECT
private slots:
    void sheetCodesPrint_data()
    {
        QTest::addColumn<qint64>("codkitbloco");
        QTest::addColumn<int>("numficha");
        QTest::addColumn<QString>("printed");
        // The kit is zero-padded to six digits and the sheet to four, so 123 and 41 print as
        // K000123-0041; a number wider than its padding is printed whole, not cut.
        QTest::newRow("padded") << qint64(123) << 41 << "K000123-0041";
        QTest::newRow("one and one") << qint64(1) << 1 << "K000001-0001";
        QTest::newRow("wider than the padding") << qint64(12345678) << 123456
                                                << "K12345678-123456";
    }
    void sheetCodesPrint()
    {
        QFETCH(qint64, codkitbloco);
        QFETCH(int, numficha);
        QFETCH(QString, printed);
        // Every printed row is checked both ways, so a change to the print format must keep the
        // parser in step.
        QCOMPARE(sheetCode(codkitbloco, numficha), printed);
        // What is printed reads back as what it was made of.
        QCOMPARE(parseSheetCode(printed), (SheetCode{codkitbloco, numficha}));
    }

    void sheetCodesRead_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<bool>("isSheet");
        QTest::addColumn<qint64>("codkitbloco");
        QTest::addColumn<int>("numficha");
        // Rejected rows carry zero kit and sheet values only as fillers; they are never compared,
        // because the check below looks inside the result only when a sheet code is expected.
        QTest::newRow("as printed") << "K000123-0041" << true << qint64(123) << 41;
        QTest::newRow("lower case, blanks around") << "  k000123-0041 " << true << qint64(123) << 41;
        QTest::newRow("typed without padding") << "K7-2" << true << qint64(7) << 2;
        QTest::newRow("an EAN-13") << "4006381333931" << false << qint64(0) << 0;
        QTest::newRow("no number") << "K000123-" << false << qint64(0) << 0;
        // Zero in either part refuses the code, so both `codkitbloco` and `numficha` must be
        // positive.
        QTest::newRow("zero kit") << "K000000-0001" << false << qint64(0) << 0;
        QTest::newRow("zero sheet") << "K000001-0000" << false << qint64(0) << 0;
        QTest::newRow("a letter inside") << "K0001A3-0041" << false << qint64(0) << 0;
        // Text after an otherwise valid code refuses the whole scan; the leading part is not read
        // on its own.
        QTest::newRow("more after it") << "K000123-0041' or 1=1" << false << qint64(0) << 0;
        // A kit part too long to be held as a number is refused rather than read as a wrapped
        // value.
        QTest::newRow("too long to be a number") << "K1234567890123-1" << false << qint64(0) << 0;
        QTest::newRow("empty") << "" << false << qint64(0) << 0;
    }
    void sheetCodesRead()
    {
        QFETCH(QString, scanned);
        QFETCH(bool, isSheet);
        QFETCH(qint64, codkitbloco);
        QFETCH(int, numficha);
        const auto code = parseSheetCode(scanned);
        QCOMPARE(code.has_value(), isSheet);
        // `code` is dereferenced only on rows that expect a sheet code, since a refused scan gives
        // an empty optional.
        if (isSheet)
            QCOMPARE(*code, (SheetCode{codkitbloco, numficha}));
    }

    void productSymbols_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ProductSymbol>("symbol");
        // Published EAN-13 examples with their right check digits.
        QTest::newRow("valid") << "4006381333931" << ProductSymbol::Ean13;
        QTest::newRow("valid, other") << "5901234123457" << ProductSymbol::Ean13;
        QTest::newRow("ISBN-13") << "9780306406157" << ProductSymbol::Ean13;
        QTest::newRow("check digit zero") << "7891000000090" << ProductSymbol::Ean13;
        // Thirteen digits alone don't make an EAN-13: with a check digit that doesn't match, the
        // code falls back to Code128.
        QTest::newRow("zero where nine belongs") << "4012345000000" << ProductSymbol::Code128;
        QTest::newRow("wrong check digit") << "4006381333932" << ProductSymbol::Code128;
        QTest::newRow("twelve digits") << "400638133393" << ProductSymbol::Code128;
        QTest::newRow("fourteen digits") << "40063813339310" << ProductSymbol::Code128;
        QTest::newRow("letters") << "REF-2231" << ProductSymbol::Code128;
        // Digits outside ASCII are not taken as EAN digits, so this thirteen-character string is
        // Code128.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١")
                                             << ProductSymbol::Code128;
        // A string of blanks is None like the empty string, so the stored code is judged after
        // trimming.
        QTest::newRow("blank") << "   " << ProductSymbol::None;
        QTest::newRow("none") << "" << ProductSymbol::None;
    }
    void productSymbols()
    {
        QFETCH(QString, stored);
        QFETCH(ProductSymbol, symbol);
        QCOMPARE(productSymbol(stored), symbol);
    }

    void lineTakingAScan_data()
    {
        // Each pair of numbers becomes one LineQuantities line, so {2, 1, 2, 0} means two lines
        // with 1 and 0 pieces back.
        QTest::addColumn<QList<int>>("quantities");   // qt, qtdevolvido pairs
        QTest::addColumn<int>("line");                // -1: none
        QTest::newRow("one line, nothing back") << QList<int>{3, 0} << 0;
        QTest::newRow("one line, all back") << QList<int>{3, 3} << -1;
        QTest::newRow("first line still out") << QList<int>{2, 1, 2, 0} << 0;
        QTest::newRow("first line back, second takes it") << QList<int>{2, 2, 2, 0} << 1;
        QTest::newRow("an empty line is skipped") << QList<int>{0, 0, 1, 0} << 1;
        QTest::newRow("every line back") << QList<int>{1, 1, 2, 2} << -1;
        QTest::newRow("no line") << QList<int>{} << -1;
    }
    void lineTakingAScan()
    {
        QFETCH(QList<int>, quantities);
        QFETCH(int, line);
        std::vector<LineQuantities> lines;
        // The i + 1 bound drops an unpaired last number rather than reading past the list.
        for (int i = 0; i + 1 < quantities.size(); i += 2)
            lines.push_back({quantities[i], quantities[i + 1]});
        const auto taken = lineForScan(lines);
        // An empty result is mapped to -1, so "no line takes it" compares against the rows' -1.
        QCOMPARE(taken ? int(*taken) : -1, line);
    }
};

QTEST_MAIN(TestScanCodes)
#include "tst_scancodes.moc"
