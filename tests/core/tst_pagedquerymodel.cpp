#include "core/pagedquerymodel.h"
#include "core/sql.h"
#include "support/testdatabase.h"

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

    void readsAnyRowInOrder_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("forward") << QList<int>{0, 1, 99, 100, 101, 525, 1049};
        QTest::newRow("last row first") << QList<int>{1049, 1000, 999, 949, 0};
        QTest::newRow("middle first") << QList<int>{524, 525, 526, 3, 1048};
    }
    void readsAnyRowInOrder()
    {
        QFETCH(QList<int>, rows);
        PagedQueryModel model(*env->conexao,
                              {{"codprod", "Código"}, {"descricao", "Produtos"}},
                              {"descricao", "codprod"});
        model.setQuery(QStringLiteral("from cadprod where 1=1"));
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
