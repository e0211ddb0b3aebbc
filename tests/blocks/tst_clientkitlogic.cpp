/*
 * Data-driven Qt tests for the client kit return rules. Each *_data slot builds a table of named
 * rows, and the slot of the same name fetches each row by column name and compares a clientkits
 * function's result with it. The tests cover checking a partial return, the remaining quantity and
 * fully-returned state, reading a typed quantity, and the settlement totals. QTEST_APPLESS_MAIN
 * runs the slots without creating an application object.
 */
#include "blocks/clientkitlogic.h"

#include <QtTest>

using namespace kav;
using namespace kav::clientkits;

// Registering ReturnOutcome as a metatype lets it serve as a test column type and as a QFETCH
// type.
Q_DECLARE_METATYPE(kav::clientkits::ReturnOutcome)

class TestClientKitLogic : public QObject
{
    Q_OBJECT
private slots:
    void partialReturns_data()
    {
        QTest::addColumn<int>("qt");
        QTest::addColumn<int>("qtdevolvido");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<ReturnOutcome>("outcome");
        using R = ReturnOutcome;
        // qt is the item quantity and qtdevolvido the quantity already returned. A request passes
        // only within 1..qt-qtdevolvido; for example, 5 and 2 leave 3, so asking for 4 gives
        // AboveRemaining.
        QTest::newRow("part of an untouched item") << 3 << 0 << 2 << R::Returned;
        QTest::newRow("exactly what remains") << 3 << 0 << 3 << R::Returned;
        QTest::newRow("exactly what remains after a part") << 3 << 2 << 1 << R::Returned;
        QTest::newRow("one more than remains") << 3 << 0 << 4 << R::AboveRemaining;
        QTest::newRow("more than remains after a part") << 5 << 2 << 4 << R::AboveRemaining;
        QTest::newRow("anything once wholly returned") << 3 << 3 << 1 << R::AboveRemaining;
        QTest::newRow("zero") << 3 << 0 << 0 << R::NotPositive;
        QTest::newRow("negative") << 3 << 0 << -1 << R::NotPositive;
        // Here both faults apply, and the row expects NotPositive to win over AboveRemaining.
        QTest::newRow("negative on a wholly returned item") << 3 << 3 << -2 << R::NotPositive;
    }
    void partialReturns()
    {
        QFETCH(int, qt);
        QFETCH(int, qtdevolvido);
        QFETCH(int, quantity);
        QFETCH(ReturnOutcome, outcome);
        QCOMPARE(checkPartialReturn(qt, qtdevolvido, quantity), outcome);
    }

    void whatRemains_data()
    {
        QTest::addColumn<int>("qt");
        QTest::addColumn<int>("qtdevolvido");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("fully");
        QTest::newRow("nothing back") << 3 << 0 << 3 << false;
        QTest::newRow("part back") << 3 << 2 << 1 << false;
        QTest::newRow("all back") << 3 << 3 << 0 << true;
        // An item with quantity zero has nothing left to return, so it counts as fully returned.
        QTest::newRow("an empty item") << 0 << 0 << 0 << true;
    }
    void whatRemains()
    {
        QFETCH(int, qt);
        QFETCH(int, qtdevolvido);
        QFETCH(int, remaining);
        QFETCH(bool, fully);
        QCOMPARE(remainingToReturn(qt, qtdevolvido), remaining);
        QCOMPARE(isFullyReturned(qt, qtdevolvido), fully);
    }

    void typedQuantities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("quantity");
        QTest::newRow("a number") << "2" << true << 2;
        QTest::newRow("with blanks") << " 12 " << true << 12;
        // Parsing accepts any integer, and rejecting zero or negatives is left to
        // checkPartialReturn.
        QTest::newRow("zero reads, the check refuses it") << "0" << true << 0;
        QTest::newRow("negative reads, the check refuses it") << "-1" << true << -1;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("decimal comma") << "2,5" << false << 0;
        QTest::newRow("decimal point") << "2.5" << false << 0;
        QTest::newRow("words") << "dois" << false << 0;
        // Trailing text after a number makes the whole input unreadable rather than reading the
        // leading 1.
        QTest::newRow("a statement") << "1; delete from itensclientekit" << false << 0;
    }
    void typedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(int, quantity);
        const std::optional<int> read = parseQuantity(typed);
        QCOMPARE(read.has_value(), valid);
        // The value is dereferenced only when a value is expected. If has_value differs, the
        // QCOMPARE above has already failed and left the slot.
        if (valid)
            QCOMPARE(*read, quantity);
    }

    void settlementValues_data()
    {
        QTest::addColumn<double>("itemsTotal");
        QTest::addColumn<double>("returnedTotal");
        QTest::addColumn<double>("vendido");
        QTest::addColumn<double>("devolucao");
        // 10,00 x 3 and 20,00 x 1, with 2 of the first back.
        QTest::newRow("part returned") << 50.0 << 20.0 << 30.0 << 20.0;
        QTest::newRow("nothing returned") << 50.0 << 0.0 << 50.0 << 0.0;
        QTest::newRow("everything returned") << 50.0 << 50.0 << 0.0 << 50.0;
        QTest::newRow("no items") << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("cents") << 99.99 << 33.33 << 66.66 << 33.33;
    }
    void settlementValues()
    {
        QFETCH(double, itemsTotal);
        QFETCH(double, returnedTotal);
        QFETCH(double, vendido);
        QFETCH(double, devolucao);
        // Only the second member of each braced pair varies. Rows expect vendido to equal
        // itemsTotal minus returnedTotal, e.g. 99.99 - 33.33 = 66.66, which QCOMPARE's fuzzy
        // double comparison accepts despite rounding.
        const SettlementValues values =
            clientkits::settlementValues({5, itemsTotal}, {2, returnedTotal});
        QCOMPARE(values.vendido, vendido);
        QCOMPARE(values.devolucao, devolucao);
    }
};

QTEST_APPLESS_MAIN(TestClientKitLogic)
#include "tst_clientkitlogic.moc"
