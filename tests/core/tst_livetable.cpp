#include "core/errors.h"
#include "core/livetable.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestLiveTable : public QObject
{
    Q_OBJECT
private:
    static void addBanks(const Sql &sql, const QStringList &names)
    {
        for (const QString &name : names)
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {name});
    }

private slots:
    void insertPostTakesTheNewKey()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("PRIMEIRO")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("PRIMEIRO"));

        table.insert();
        QCOMPARE(table.state(), LiveTable::State::Insert);
        QVERIFY(table.key().isNull());
        table.setValue("banco", QStringLiteral("CAIXA O'BRIEN"));
        table.setValue("caixa", QStringLiteral("S"));
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
        QCOMPARE(table.key().toLongLong(),
                 sql.scalar(QStringLiteral("select max(codbanco) from cadbanco")).toLongLong());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("CAIXA O'BRIEN"));
    }

    void editPostWritesOnlyThatRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A"), QStringLiteral("B")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.edit();
        table.setValue("agencia", QStringLiteral("0001"));
        table.post();
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco where agencia='0001'"))
                     .toInt(),
                 1);
        QCOMPARE(table.value("agencia").toString(), QStringLiteral("0001"));
    }

    void cancelRestoresTheRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        const QVariant key = table.key();
        table.edit();
        table.setValue("banco", QStringLiteral("MUDADO"));
        table.cancel();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("A"));
        table.insert();
        table.cancel();
        QCOMPARE(table.key(), key);
        QCOMPARE(sql.scalar(QStringLiteral("select banco from cadbanco")).toString(),
                 QStringLiteral("A"));
    }

    void refusedPostStaysEditing()
    {
        TestEnvironment env;
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.insert();
        table.setValue("caixa", QStringLiteral("SS"));  // longer than the column
        QVERIFY_THROWS_EXCEPTION(DbError, table.post());
        QCOMPARE(table.state(), LiveTable::State::Insert);
        table.setValue("caixa", QStringLiteral("S"));
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
    }

    void deleteMovesToTheNextRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        QVERIFY(table.next());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("B"));
        table.remove();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("C"));
        table.remove();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("A"));
        table.remove();
        QVERIFY(table.isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, table.remove());
        QVERIFY_THROWS_EXCEPTION(DbError, table.edit());
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 0);
    }

    void deleteDuringInsertDropsOnlyTheNewRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.insert();
        table.setValue("banco", QStringLiteral("NOVO"));
        table.remove();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("A"));
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 1);
    }

    void navigation()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("CAIXA"), QStringLiteral("BRADESCO"), QStringLiteral("ITAU")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        QSignalSpy moved(&table, &LiveTable::currentChanged);
        table.open();
        QVERIFY(table.last());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("ITAU"));
        QVERIFY(!table.next());
        QVERIFY(table.prior());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("BRADESCO"));
        QVERIFY(table.findNearest("banco", QStringLiteral("c")));
        QCOMPARE(table.value("banco").toString(), QStringLiteral("CAIXA"));
        QVERIFY(table.findNearest("banco", QStringLiteral("D")));
        QCOMPARE(table.value("banco").toString(), QStringLiteral("ITAU"));
        QVERIFY(!table.locate(9999));
        QCOMPARE(table.value("banco").toString(), QStringLiteral("ITAU"));
        QVERIFY(moved.count() >= 5);
    }

    void unknownColumnIsAnError()
    {
        TestEnvironment env;
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.insert();
        QVERIFY_THROWS_EXCEPTION(DbError, table.setValue("naoexiste", 1));
        LiveTable missing(*env.conexao, QStringLiteral("naoexiste"), QStringLiteral("cod"));
        QVERIFY_THROWS_EXCEPTION(DbError, missing.open());
    }
};

QTEST_MAIN(TestLiveTable)
#include "tst_livetable.moc"
