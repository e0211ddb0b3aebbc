#include "app/registryscreen.h"
#include "core/pagedquerymodel.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QScrollBar>
#include <QSignalSpy>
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
        // 700 clients whose names tie often, differ only by case or accent, or are missing.
        const QStringList names{"ZZ SEEK A", "zz seek a", "ZZ SEEK B", "ZZ SÉEK B", "ZZ SEEK C",
                                "", "ZZ SEEK B ", "ZZ SEEK D"};
        QStringList clients;
        for (int i = 0; i < 700; ++i) {
            clients << (i % 9 == 8 ? QStringLiteral("(null, 'ZZSEEK')")
                                   : QStringLiteral("('%1', 'ZZSEEK')")
                                         .arg(names.at((i * 5) % names.size())));
        }
        sql.exec(QStringLiteral("insert into cadcliente (cliente, obs) values ")
                 + clients.join(u','));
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

    // Signposts: a page sought from the nearest one holds the plain statement's rows, whether
    // the signpost is before or after it, at the start, middle and end, with a filter, with
    // names that tie (by case and accent too) and with null names, which sort first.
    void signpostedPagesMatchThePlainStatement_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("every 7 rows") << 7 << QString() << QVariantList{};
        QTest::newRow("every 150 rows") << 150 << QString() << QVariantList{};
        QTest::newRow("filtered, every 9 rows")
            << 9 << QStringLiteral(" where cliente like ? or cliente is null")
            << QVariantList{likePrefix(QStringLiteral("ZZ SEEK B"))};
    }
    void signpostedPagesMatchThePlainStatement()
    {
        QFETCH(int, spacing);
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        const Sql sql(*env->conexao);
        // The list is the test's own clients only.
        const QString fromWhere =
            QStringLiteral("from cadcliente where codcli in (select codcli from cadcliente "
                           "where obs = 'ZZSEEK')")
            + (where.isEmpty() ? QString() : QStringLiteral(" and (") + where.mid(7) + u')');
        QStringList plain;
        for (const auto &row : sql.rows("select cliente, codcli " + fromWhere
                                            + " order by cliente, codcli",
                                        values))
            plain << row.value(0).toString() + u'#' + row.value(1).toString();
        QVERIFY(plain.size() > 3 * spacing);
        for (bool backwards : {false, true}) {
            PagedQueryModel model(*env->conexao, {{"cliente", "Cliente"}}, {"cliente", "codcli"});
            model.setSignpostSpacing(spacing);
            model.setQuery(fromWhere, values, QStringLiteral("from cadcliente"));
            QCOMPARE(model.rowCount(), plain.size());
            model.placeSignposts();
            QVERIFY(model.signpostsPlaced());
            QVERIFY(model.signpostCount() >= plain.size() / spacing);
            QList<int> rows;
            for (int row = 0; row < plain.size(); row += 37)
                rows << row;
            rows << plain.size() - 1;
            if (backwards)
                std::reverse(rows.begin(), rows.end());
            bool sought = false;
            for (int row : rows) {
                const PagedQueryModel::PageRead read = model.pageRead(row);
                sought = sought || read.statement.contains(QStringLiteral("kav_s.cliente"));
                QVERIFY2(read.skipped < std::max(spacing, PagedQueryModel::pageSize),
                         qPrintable(QStringLiteral("row %1 skips %2").arg(row).arg(read.skipped)));
                model.forgetPages();
                QCOMPARE(model.value(row, "cliente").toString() + u'#'
                             + model.value(row, "codcli").toString(),
                         plain.at(row));
                // The whole page around it, too.
                const int first = row / PagedQueryModel::pageSize * PagedQueryModel::pageSize;
                const int last = std::min(int(plain.size()), first + PagedQueryModel::pageSize);
                for (int other = first; other < last; ++other)
                    QCOMPARE(model.value(other, "cliente").toString() + u'#'
                                 + model.value(other, "codcli").toString(),
                             plain.at(other));
            }
            QVERIFY(sought);
        }
    }

    // A large list places its signposts by itself once it has rested; a page read while
    // scrolling leaves signposts for the pages beside it.
    void aRestingListPlacesSignposts()
    {
        const QString fromWhere =
            QStringLiteral("from cadcliente where obs = 'ZZSEEK'");
        PagedQueryModel model(*env->conexao, {{"cliente", "Cliente"}}, {"cliente", "codcli"});
        model.setSignpostSpacing(40);
        model.setQuery(fromWhere, {}, QStringLiteral("from cadcliente"));
        const int rows = model.rowCount();
        QVERIFY(!model.signpostsPlaced());
        model.value(rows / 2, "cliente");
        const int page = rows / 2 / PagedQueryModel::pageSize;
        QVERIFY(model.pageRead((page + 1) * PagedQueryModel::pageSize).skipped <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(model.signpostsPlaced(), 10000);
        QVERIFY(model.signpostCount() >= rows / 40);
        // A list that short is read from its ends alone.
        PagedQueryModel shortList(*env->conexao, {{"cliente", "Cliente"}}, {"cliente", "codcli"});
        shortList.setQuery(fromWhere, {}, QStringLiteral("from cadcliente"));
        QVERIFY(shortList.signpostsPlaced());
        QCOMPARE(shortList.signpostCount(), 2);   // the first page's ends
    }

    // A result that fits on the first page is counted from it; one row more needs the count.
    void countsAtThePageBoundary_data()
    {
        QTest::addColumn<int>("wanted");
        for (int rows : {0, 1, 99, 100, 101, 102, 250})
            QTest::newRow(qPrintable(QString::number(rows))) << rows;
    }
    void countsAtThePageBoundary()
    {
        QFETCH(int, wanted);
        const Sql sql(*env->conexao);
        const QVariant below =
            wanted == 0 ? QVariant(0)
                        : sql.scalar("select codcli from cadcliente where obs = 'ZZSEEK' "
                                     "order by codcli limit 1 offset ?",
                                     {wanted - 1});
        for (const QString &rowsFrom : {QString(), QStringLiteral("from cadcliente")}) {
            PagedQueryModel model(*env->conexao, {{"codcli", "Código"}}, {"codcli"});
            model.setQuery(QStringLiteral("from cadcliente where obs = 'ZZSEEK' and "
                                          "codcli <= ?"),
                           {below}, rowsFrom);
            QCOMPARE(model.rowCount(), wanted);
            if (wanted > 0)
                QCOMPARE(model.value(wanted - 1, "codcli"), below);
            QVERIFY(model.value(wanted, "codcli").isNull());
        }
    }

    // A search that finds the rows already shown resets nothing (the view paints nothing new);
    // one whose first page differs, or that leaves another page held, resets the list. Either
    // way every row then comes from the new search.
    void aSearchFindingWhatIsShownResetsNothing_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("dropped");   // the place of the row the second search leaves out
        QTest::addColumn<bool>("readFurtherPage");
        QTest::addColumn<bool>("reset");
        // Every product of 'PRODUTO 1' but one, and one that sorts last: as many rows, and
        // the first page the same unless the row left out was on it.
        const QString swapped = QStringLiteral(
            "(descricao like 'PRODUTO 1%' and codprod <> ?) or codprod = ?");
        QTest::newRow("a refinement finding the same rows")
            << QStringLiteral("descricao like 'PRODUTO 1%' and 1=?") << -1 << false << false;
        QTest::newRow("same first page, only it held") << swapped << 250 << false << false;
        QTest::newRow("same first page, another page held") << swapped << 250 << true << true;
        QTest::newRow("as many rows, another first page") << swapped << 5 << false << true;
        QTest::newRow("fewer rows")
            << QStringLiteral("descricao like 'PRODUTO 2%' or codprod=?") << -1 << false << true;
    }
    void aSearchFindingWhatIsShownResetsNothing()
    {
        QFETCH(QString, second);
        QFETCH(int, dropped);
        QFETCH(bool, readFurtherPage);
        QFETCH(bool, reset);
        const Sql sql(*env->conexao);
        const QString first = QStringLiteral("from cadprod where descricao like 'PRODUTO 1%'");
        const QVariant left = sql.scalar(QStringLiteral("select codprod ") + first
                                             + QStringLiteral(" order by descricao, codprod "
                                                              "limit 1 offset ?"),
                                         {std::max(0, dropped)});
        const QVariant sortsLast = sql.scalar(QStringLiteral(
            "select codprod from cadprod where descricao like 'PRODUTO 2%' limit 1"));
        QVariantList values;
        if (second.contains(QStringLiteral("<> ?")))
            values << left << sortsLast;
        else
            values << (second.contains(QStringLiteral("1=?")) ? QVariant(1) : QVariant(-1));
        const QString secondFromWhere = QStringLiteral("from cadprod where ") + second;
        QStringList expected;
        for (const auto &row : sql.rows("select descricao, codprod " + secondFromWhere
                                            + " order by descricao, codprod",
                                        values))
            expected << row.value(0).toString() + u'#' + row.value(1).toString();

        PagedQueryModel model(*env->conexao, {{"descricao", "Produtos"}}, {"descricao", "codprod"});
        model.setQuery(first, {}, QStringLiteral("from cadprod"));
        QCOMPARE(model.rowCount(), 350);
        if (readFurtherPage)
            model.value(260, "descricao");
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setQuery(secondFromWhere, values, QStringLiteral("from cadprod"));
        QCOMPARE(resets.size(), reset ? 1 : 0);
        QCOMPARE(model.rowCount(), expected.size());
        for (int row : {0, 99, 250, 349, int(expected.size()) - 1}) {
            if (row >= expected.size())
                continue;
            QCOMPARE(model.value(row, "descricao").toString() + u'#'
                         + model.value(row, "codprod").toString(),
                     expected.at(row));
        }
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
