#include "app/registryscreen.h"
#include "core/pagedquerymodel.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Rows come out in the order a plain query gives, whichever page is read first and from
// whichever end.
class TestPagedQueryModel : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    QStringList expected;  // descriptions in (descricao, codprod) order

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // 1,050 products, many sharing a description, so the key must break the ties.
        QStringList values;
        for (int i = 0; i < 1050; ++i)
            values << QStringLiteral("('PRODUTO %1', %2)").arg(i % 300, 3, 10, QChar(u'0')).arg(i);
        sql.exec(QStringLiteral("insert into cadprod (descricao, qtestoque) values ")
                 + values.join(u','));
        for (const auto &row : sql.rows(QStringLiteral(
                 "select descricao, codprod from cadprod order by descricao, codprod")))
            expected << row.value(0).toString() + u'#' + row.value(1).toString();
    }
    void cleanupTestCase() { env.reset(); }

    // Both ways of reading a page (a plain offset, and the keys first) give the plain
    // statement's rows in its order, ties in the description broken by the key.
    void readsAnyRowInOrder_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("rowsFrom");
        const QString keysFirst = QStringLiteral("from cadprod");
        QTest::newRow("forward") << QList<int>{0, 1, 99, 100, 101, 525, 1049} << QString();
        QTest::newRow("last row first") << QList<int>{1049, 1000, 999, 949, 0} << QString();
        QTest::newRow("middle first") << QList<int>{524, 525, 526, 3, 1048} << QString();
        QTest::newRow("keys first, forward") << QList<int>{0, 1, 99, 100, 101, 525, 1049}
                                             << keysFirst;
        QTest::newRow("keys first, last row first") << QList<int>{1049, 1000, 999, 949, 0}
                                                    << keysFirst;
        QTest::newRow("keys first, middle first") << QList<int>{524, 525, 526, 3, 1048}
                                                  << keysFirst;
    }
    void readsAnyRowInOrder()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, rowsFrom);
        PagedQueryModel model(*env->conexao,
                              {{"codprod", "Código"}, {"descricao", "Produtos"}},
                              {"descricao", "codprod"});
        model.setQuery(QStringLiteral("from cadprod where 1=1"), {}, rowsFrom);
        QCOMPARE(model.pageStatement(0, 100).contains(QStringLiteral(") k using (codprod)")),
                 !rowsFrom.isEmpty());
        QCOMPARE(model.rowCount(), 1050);
        for (int row : rows) {
            const QString got = model.value(row, "descricao").toString() + u'#'
                                + model.value(row, "codprod").toString();
            QCOMPARE(got, expected.at(row));
        }
        QCOMPARE(model.data(model.index(1049, 1), Qt::DisplayRole).toString(),
                 expected.last().section(u'#', 0, 0));
    }

    void filtersWithBoundValues()
    {
        PagedQueryModel model(*env->conexao, {{"descricao", "Produtos"}}, {"descricao", "codprod"});
        model.setQuery(QStringLiteral("from cadprod where descricao like ?"),
                       {likePrefix(QStringLiteral("PRODUTO 29"))});
        // 290..299, three times each (only 0..149 come a fourth time)
        QCOMPARE(model.rowCount(), 30);
        QCOMPARE(model.value(0, "descricao").toString(), QStringLiteral("PRODUTO 290"));
        QCOMPARE(model.value(29, "descricao").toString(), QStringLiteral("PRODUTO 299"));
        model.setQuery(QStringLiteral("from cadprod where descricao like ?"),
                       {likePrefix(QStringLiteral("X'%"))});
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.value(0, "descricao").isNull());
    }

    // Every page of a filtered list, read by its keys, holds the rows of the plain statement's
    // same page: at the start, in the middle and at the end, read in any order.
    void keysFirstPagesMatchThePlainStatement()
    {
        const QVariantList pattern{likePrefix(QStringLiteral("PRODUTO 1"))};
        const QString fromWhere = QStringLiteral("from cadprod where descricao like ?");
        QStringList plain;
        for (const auto &row : Sql(*env->conexao)
                                   .rows("select descricao, codprod " + fromWhere
                                             + " order by descricao, codprod",
                                         pattern))
            plain << row.value(0).toString() + u'#' + row.value(1).toString();
        QCOMPARE(plain.size(), 350);   // 100..199 three times, and 100..149 a fourth
        PagedQueryModel model(*env->conexao, {{"descricao", "Produtos"}}, {"descricao", "codprod"});
        model.setQuery(fromWhere, pattern, QStringLiteral("from cadprod"));
        QCOMPARE(model.rowCount(), plain.size());
        for (int row : {349, 0, 175, 250, 99, 100, 300, 1}) {
            QCOMPARE(model.value(row, "descricao").toString() + u'#'
                         + model.value(row, "codprod").toString(),
                     plain.at(row));
        }
    }

    // A held list reads nothing to paint; once released the same cell reads its page.
    void heldReadsPaintOnlyWhatWasRead()
    {
        PagedQueryModel model(*env->conexao, {{"descricao", "Produtos"}}, {"descricao", "codprod"});
        model.setQuery(QStringLiteral("from cadprod where 1=1"), {}, QStringLiteral("from cadprod"));
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(),
                 expected.first().section(u'#', 0, 0));
        QCOMPARE(model.pageReads(), 1);
        model.holdReads(true);
        QCOMPARE(model.data(model.index(5, 0), Qt::DisplayRole).toString(),
                 expected.at(5).section(u'#', 0, 0));   // its page was read already
        QVERIFY(model.data(model.index(700, 0), Qt::DisplayRole).isNull());
        QCOMPARE(model.pageReads(), 1);
        // Code that asks for a value still gets it: only painting waits.
        QCOMPARE(model.value(800, "descricao").toString(), expected.at(800).section(u'#', 0, 0));
        QCOMPARE(model.pageReads(), 2);
        model.holdReads(false);
        QCOMPARE(model.data(model.index(700, 0), Qt::DisplayRole).toString(),
                 expected.at(700).section(u'#', 0, 0));
        QCOMPARE(model.pageReads(), 3);
    }

    // Dragging the thumb from the top to the bottom reads no page for the rows passed over;
    // letting it go reads the rows it rests on.
    void aDragReadsOnlyWhereItRests()
    {
        PagedQueryModel model(*env->conexao, {{"descricao", "Produtos"}}, {"descricao", "codprod"});
        model.setQuery(QStringLiteral("from cadprod where 1=1"), {}, QStringLiteral("from cadprod"));
        QTableView grid;
        setUpGrid(&grid, &model);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTRY_VERIFY(model.pageReads() >= 1);
        const int before = model.pageReads();
        QScrollBar *bar = grid.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setSliderDown(true);
        for (int step = 1; step <= 40; ++step) {
            bar->setSliderPosition(bar->maximum() * step / 40);
            grid.viewport()->repaint();   // as the view paints at each move
        }
        QCOMPARE(model.pageReads(), before);
        bar->setSliderDown(false);
        QCoreApplication::processEvents();
        // The last page, read once, and painted.
        QVERIFY(model.pageReads() <= before + 2);
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(last)));
        QCOMPARE(model.data(last, Qt::DisplayRole).toString(), expected.last().section(u'#', 0, 0));
    }

    void refreshSeesNewRows()
    {
        PagedQueryModel model(*env->conexao, {{"descricao", "Produtos"}}, {"descricao", "codprod"});
        model.setQuery(QStringLiteral("from cadprod where descricao like ?"), {QStringLiteral("AAA%")});
        QCOMPARE(model.rowCount(), 0);
        Sql(*env->conexao).exec("insert into cadprod (descricao) values ('AAA NOVO')");
        model.refresh();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.value(0, "descricao").toString(), QStringLiteral("AAA NOVO"));
        Sql(*env->conexao).exec("delete from cadprod where descricao='AAA NOVO'");
    }
};

QTEST_MAIN(TestPagedQueryModel)
#include "tst_pagedquerymodel.moc"
