/*
 * Checks the pure block helpers, which take text typed on the screen and return either a value or
 * nothing. Each *_data slot lists typed inputs with their expected outcome. The matching slot runs
 * the helper and turns an empty result into -1 or an empty string, so one comparison covers both
 * success and refusal. Entry parsing is checked twice: once as the total text the field displays
 * and once as the numbers bound to the insert. The delete refusal message is checked for its
 * opening, its singular or plural counts and its warning about loaded kits.
 */
#include "blocks/blocklogic.h"
#include "core/formats.h"

#include <QtTest>

using namespace kav;
using namespace kav::blocks;

class TestBlockLogic : public QObject
{
    Q_OBJECT
private slots:
    void codeToLoad_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("code");  // -1: the lookup opens instead
        QTest::newRow("a code") << "12" << qint64(12);
        QTest::newRow("blanks around it") << "  7 " << qint64(7);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("blanks only") << "   " << qint64(-1);
        QTest::newRow("letters") << "12a" << qint64(-1);
        // Only digits, after trimming blanks, yield a code; a quoted fragment is refused outright,
        // the same as the letters row.
        QTest::newRow("a quote that would end a statement") << "1' or '1'='1" << qint64(-1);
        QTest::newRow("negative") << "-3" << qint64(-1);
        // Twenty-three digits are beyond the qint64 range of at most nineteen digits, so the
        // conversion must fail instead of wrapping around to some other key.
        QTest::newRow("longer than any key") << "99999999999999999999999" << qint64(-1);
    }
    void codeToLoad()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, code);
        const auto found = blocks::codeToLoad(typed);
        // Turning the optional into -1 lets the accepted rows and the refused rows share a single
        // comparison.
        QCOMPARE(found ? *found : qint64(-1), code);
    }

    void tripDays_data()
    {
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QString>("comeback");
        QTest::addColumn<int>("days");  // -1: unreadable, nothing written
        // Dates are typed day/month/year; 01/03 to 08/03 gives 7.
        QTest::newRow("a week") << "01/03/2024" << "08/03/2024" << 7;
        QTest::newRow("same day") << "05/05/2024" << "05/05/2024" << 0;
        // 2024 has a 29 February, so 27/02 to 01/03 passes 28 February, 29 February and 1 March: 3
        // days, not 2.
        QTest::newRow("across February of a leap year") << "27/02/2024" << "01/03/2024" << 3;
        QTest::newRow("across a year") << "30/12/2023" << "02/01/2024" << 3;
        // A return four days before the departure still gives 4, so the count is the distance
        // between the two dates in either order.
        QTest::newRow("return typed before departure") << "10/04/2024" << "06/04/2024" << 4;
        QTest::newRow("empty return") << "10/04/2024" << "" << -1;
        QTest::newRow("incomplete departure") << "10/04/20" << "12/04/2024" << -1;
        // The input mask's separators with blanks in every digit place count as no date at all.
        QTest::newRow("masked but blank") << "  /  /    " << "12/04/2024" << -1;
        // 31/02 has the right shape but names no calendar day, so it is refused rather than rolled
        // over into March.
        QTest::newRow("no such day") << "31/02/2024" << "12/04/2024" << -1;
    }
    void tripDays()
    {
        QFETCH(QString, departure);
        QFETCH(QString, comeback);
        QFETCH(int, days);
        const auto found = blocks::tripDays(departure, comeback);
        QCOMPARE(found ? *found : -1, days);
    }

    // The entry row: what the total field shows, and the three numbers the insert binds.
    void entryRow_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("storedUnit");
        QTest::addColumn<double>("storedTotal");
        // A point groups thousands and a comma marks decimals: 2 × 1234,50 = 2469,00, displayed as
        // "2.469,00".
        QTest::newRow("grouped value") << "2" << "1.234,50" << "2.469,00" << 1234.5 << 2469.0;
        // A point followed by two digits is read as the decimal mark here, which gives the same
        // 1234.5 as the grouped row.
        QTest::newRow("point decimal") << "2" << "1234.50" << "2.469,00" << 1234.5 << 2469.0;
        QTest::newRow("cents add up to cents") << "3" << "33,33" << "99,99" << 33.33 << 99.99;
        QTest::newRow("kit value as proposed") << "1" << "150,00" << "150,00" << 150.0 << 150.0;
        // In the quantity the point groups thousands, so "1.000" means 1000 kits, and 1000 × 0,10
        // = 100,00.
        QTest::newRow("thousand kits") << "1.000" << "0,10" << "100,00" << 0.1 << 100.0;
        // A leading currency sign and blank are dropped, and a single decimal digit is accepted: 4
        // × 12,5 = 50,00.
        QTest::newRow("currency sign") << "4" << "R$ 12,5" << "50,00" << 12.5 << 50.0;
        QTest::newRow("zero value") << "1" << "0,00" << "0,00" << 0.0 << 0.0;
    }
    void entryRow()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, unit);
        QFETCH(QString, shown);
        QFETCH(double, storedUnit);
        QFETCH(double, storedTotal);
        QCOMPARE(entryTotalText(quantity, unit), shown);
        const auto entry = readEntry(quantity, unit);
        QVERIFY(entry);
        // QCOMPARE on doubles is fuzzy, so the total is compared as text printed to 17 significant
        // digits; a value like 99.99000000000001 would then differ from 99.99.
        QCOMPARE(entry->unit, storedUnit);
        // Exactly the cents, as the statement gets them: no binary tail.
        QCOMPARE(QString::number(entry->total, 'g', 17),
                 QString::number(storedTotal, 'g', 17));
    }

    void entryRowRefusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::newRow("empty quantity") << "" << "10,00";
        QTest::newRow("letters in the quantity") << "2x" << "10,00";
        // A quantity counts whole kits, so a decimal comma makes it invalid.
        QTest::newRow("half a kit") << "1,5" << "10,00";
        QTest::newRow("empty value") << "2" << "";
        QTest::newRow("letters in the value") << "2" << "dez";
        // A second comma leaves no single decimal mark, so the value is refused.
        QTest::newRow("two commas") << "2" << "1,2,3";
        // Ten grouped digits overflow the quantity, and the entry must be refused rather than
        // wrapped to a smaller count.
        QTest::newRow("more kits than a quantity holds") << "9.999.999.999" << "1,00";
    }
    void entryRowRefusesWhatIsNoNumber()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, unit);
        QVERIFY(!readEntry(quantity, unit));
        // A refused entry also leaves the total field empty, so no total is displayed for a row
        // that cannot be read.
        QCOMPARE(entryTotalText(quantity, unit), QString());
    }

    void quantityChangeTotalIsToTheCent()
    {
        // Plain multiplication leaves a binary tail here; the stored total must not carry it.
        QVERIFY(0.1 * 3 != 0.3);
        // In binary, 0.1 * 3 is 0.30000000000000004, so the total is expected to be snapped to
        // whole cents. Here 33.33 × 3 must equal the double nearest 99.99 under an exact ==.
        QVERIFY(entryTotal(33.33, 3) == 99.99);
        QVERIFY(entryTotal(0.1, 3) == 0.3);
        // A zero quantity gives exactly 0.0.
        QVERIFY(entryTotal(19.99, 0) == 0.0);
    }

    void sheetNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("number");  // -1: none
        QTest::newRow("a number") << "125" << int(SheetNumberCheck::Ok) << 125;
        QTest::newRow("blanks around it") << " 7  " << int(SheetNumberCheck::Ok) << 7;
        QTest::newRow("empty") << "" << int(SheetNumberCheck::Blank) << -1;
        QTest::newRow("blanks only") << "    " << int(SheetNumberCheck::Blank) << -1;
        QTest::newRow("letters") << "12A" << int(SheetNumberCheck::NotANumber) << -1;
        QTest::newRow("a sign") << "-4" << int(SheetNumberCheck::NotANumber) << -1;
        // Unlike the quantity, the sheet number takes no thousands point, so grouped text is
        // NotANumber.
        QTest::newRow("grouped") << "1.200" << int(SheetNumberCheck::NotANumber) << -1;
        // Eleven digits are out of the sheet number's range and count as NotANumber, not as Blank.
        QTest::newRow("too long") << "99999999999" << int(SheetNumberCheck::NotANumber) << -1;
    }
    void sheetNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        QFETCH(int, number);
        // Both the three-way check and the optional number are compared, so Blank and NotANumber
        // stay distinct even though neither yields a number.
        QCOMPARE(int(checkSheetNumber(typed)), check);
        const auto found = blocks::sheetNumber(typed);
        QCOMPARE(found ? *found : -1, number);
    }

    void deleteRefusal_data()
    {
        QTest::addColumn<int>("kits");
        QTest::addColumn<int>("clientKits");
        QTest::addColumn<int>("expenses");
        QTest::addColumn<int>("receivables");
        QTest::addColumn<QString>("named");
        QTest::newRow("one kit") << 1 << 0 << 0 << 0 << "contém 1 kit carregado.";
        // Each count picks singular or plural: 1 gives "kit entregue a cliente", 2 gives "kits
        // carregados".
        QTest::newRow("kits and client kits")
            << 2 << 1 << 0 << 0 << "contém 2 kits carregados e 1 kit entregue a cliente.";
        // With more than two kinds present, they are joined by commas and the last by "e". Kinds
        // with a zero count are left out, as the money-only row shows.
        QTest::newRow("everything")
            << 3 << 2 << 1 << 4
            << "contém 3 kits carregados, 2 kits entregues a clientes, 1 despesa e "
               "4 contas a receber.";
        QTest::newRow("money records only") << 0 << 0 << 2 << 1
                                            << "contém 2 despesas e 1 conta a receber.";
    }
    void deleteRefusal()
    {
        QFETCH(int, kits);
        QFETCH(int, clientKits);
        QFETCH(int, expenses);
        QFETCH(int, receivables);
        QFETCH(QString, named);
        // Aggregate order follows the columns: kits, client kits, expenses, receivables.
        const BlockContents contents{kits, clientKits, expenses, receivables};
        QVERIFY(!contents.isEmpty());
        const QString message = blocks::deleteRefusal(42, contents);
        QVERIFY2(message.startsWith(QStringLiteral("O bloco 42 não pode ser excluído")),
                 qPrintable(message));
        QVERIFY2(message.contains(named), qPrintable(message));
        // Only loaded kits are kept from ever being loaded again.
        QCOMPARE(message.contains(QStringLiteral("nunca mais poderiam ser carregados")),
                 kits > 0);
    }

    void emptyBlockHasNoRefusal()
    {
        const BlockContents empty;
        QVERIFY(empty.isEmpty());
        // An empty string is the no-refusal result, since there is nothing to name.
        QVERIFY(blocks::deleteRefusal(3, empty).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBlockLogic)
#include "tst_blocklogic.moc"
