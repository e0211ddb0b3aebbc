/*
 * Checks the Brazilian-style text helpers with fixed cases and no database: cleaning typed
 * numbers, formatting and reading money, date text, whole years and days between dates, and the
 * application's edit masks turned into QLineEdit input masks.
 */
#include "core/calendar.h"
#include "core/formats.h"

#include <QLineEdit>
#include <QtTest>

using namespace kav;

class TestFormats : public QObject
{
    Q_OBJECT
private slots:
    void cleaningHelpers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("dropPoints");
        QTest::addColumn<QString>("cleaned");
        // The comma step alone only turns the comma into a point, so a grouped value keeps its
        // group point and reads 1.234.56, while dropping points first gives 1234.56.
        QTest::newRow("decimal comma") << "12,5" << false << "12.5";
        QTest::newRow("grouped value, both steps") << "1.234,56" << true << "1234.56";
        QTest::newRow("grouped value, comma step only") << "1.234,56" << false << "1.234.56";
        QTest::newRow("plain digits") << "35" << true << "35";
    }
    void cleaningHelpers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, dropPoints);
        QFETCH(QString, cleaned);
        // tirapontos must run first. Run after trocavirgula, it would also remove the decimal
        // point: 1.234,56 would become 1.234.56 and then 123456.
        QCOMPARE(trocavirgula(dropPoints ? tirapontos(typed) : typed), cleaned);
    }

    void moneyFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small") << 35.0 << "35,00";
        QTest::newRow("thousands") << 1234.5 << "1.234,50";
        QTest::newRow("millions") << 1234567.891 << "1.234.567,89";
        QTest::newRow("negative") << -70.0 << "-70,00";
        // 37.505 has no exact binary form, so this row checks that the half still rounds up.
        QTest::newRow("rounds half up") << 37.505 << "37,51";
        // Rounds to zero and is shown without a minus sign.
        QTest::newRow("tiny negative is zero") << -0.001 << "0,00";
    }
    void moneyFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(formatMoney(value), shown);
    }

    void moneyReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped pt_BR") << "1.234,56" << true << 1234.56;
        QTest::newRow("comma only") << "12,5" << true << 12.5;
        QTest::newRow("point decimal") << "12.5" << true << 12.5;
        // A single point is read as grouping here but as the decimal in 12.5, so the reading
        // depends on what follows the point.
        QTest::newRow("point thousands") << "1.234" << true << 1234.0;
        QTest::newRow("several groups") << "1.234.567" << true << 1234567.0;
        // The currency sign and the blanks around it are ignored when reading.
        QTest::newRow("currency sign") << "R$ 1.000,00" << true << 1000.0;
        QTest::newRow("negative") << "-3,75" << true << -3.75;
        QTest::newRow("blanks around") << "  49,90 " << true << 49.9;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "doze" << false << 0.0;
        // Two commas cannot be one decimal separator, so the text is refused.
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    }
    void moneyReading()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto read = parseMoney(typed);
        QCOMPARE(read.has_value(), valid);
        if (valid)
            QCOMPARE(*read, value);
    }

    void dates()
    {
        QCOMPARE(formatDate(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
        // A leap day parses, while 31 February gives an invalid QDate instead of rolling over into
        // March.
        QCOMPARE(parseDate(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
        QVERIFY(!parseDate(QStringLiteral("31/02/2024")).isValid());
        // An invalid date formats as empty text.
        QVERIFY(formatDate(QDate()).isEmpty());
    }

    void wholeYears_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("years");
        // Only completed anniversaries count: a day short of the tenth gives 9.
        QTest::newRow("a day short of ten years") << QDate(2000, 3, 15) << QDate(2010, 3, 14) << 9;
        QTest::newRow("order does not matter") << QDate(2010, 3, 14) << QDate(2000, 3, 15) << 9;
        QTest::newRow("same day") << QDate(2020, 1, 1) << QDate(2020, 1, 1) << 0;
        QTest::newRow("forty years") << QDate(1980, 1, 1) << QDate(2020, 1, 2) << 40;
    }
    void wholeYears()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, years);
        QCOMPARE(wholeYearsBetween(from, to), years);
    }

    void wholeDays()
    {
        // In a non-leap year, 30 January to 1 March is 2 days of January plus 28 of February, 30
        // in all; the order of the arguments is ignored.
        QCOMPARE(wholeDaysBetween(QDate(2026, 1, 30), QDate(2026, 3, 1)), 30);
        QCOMPARE(wholeDaysBetween(QDate(2026, 3, 1), QDate(2026, 1, 30)), 30);
        QCOMPARE(wholeDaysBetween(QDate(2026, 3, 1), QDate(2026, 3, 1)), 0);
    }

    void editMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("date") << "!99/99/0000;1;_" << "15032000" << "15/03/2000";
        QTest::newRow("cpf") << "000.000.000-00;1;_" << "12345678909" << "123.456.789-09";
        QTest::newRow("cnpj") << "00.000.000/0000-00;1;_" << "11222333000181"
                              << "11.222.333/0001-81";
        QTest::newRow("phone") << "!\\(99\\)0000-0000;1;_" << "8532221100" << "(85)3222-1100";
        QTest::newRow("postal") << "00.000-000;1;_" << "60160230" << "60.160-230";
    }
    void editMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QLineEdit edit;
        // qtInputMask turns the application's mask into Qt's syntax. Only digits are typed, and
        // the mask's literal characters appear in text().
        edit.setInputMask(qtInputMask(mask));
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), stored);
    }
};

QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
