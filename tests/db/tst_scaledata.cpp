/*
 * Checks the scale data loader. Each test builds its own test database through TestEnvironment and
 * calls loadScaleData. It then inspects the tables through Sql counts and samples: row targets,
 * plausible field formats, and one large block of kits tied together across the kit and client-kit
 * tables. Each test that repeats the load expects no further rows, so the loader must count what
 * already exists before adding. validCpf is the local check used to judge the generated document
 * numbers.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "db/scaledata.h"
#include "stores/blockstore.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// Strips the dots and dash of a masked number and requires exactly 11 characters. It then
// recomputes the two trailing check digits from the digits before them. For the first check, the
// nine leading digits are weighted 10 down to 2. For the second, the ten leading digits are
// weighted 11 down to 2.
bool validCpf(const QString &masked)
{
    QString d = masked;
    d.remove(u'.').remove(u'-');
    if (d.size() != 11)
        return false;
    for (int check = 9; check <= 10; ++check) {
        int sum = 0;
        for (int i = 0; i < check; ++i)
            sum += d.at(i).digitValue() * (check + 1 - i);
        // The sum times ten, modulo 11, gives the expected digit, and the final modulo folds a
        // remainder of 10 to 0. A sum of 100 gives 1000 % 11 = 10, so the digit must be 0.
        const int digit = (sum * 10) % 11 % 10;
        if (digit != d.at(check).digitValue())
            return false;
    }
    return true;
}

} // namespace

class TestScaleData : public QObject
{
    Q_OBJECT
private slots:
    void topsUpToTheTargetOnce()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // One client already exists before loading. A count of exactly 10000 afterwards shows that
        // the loader tops up to its target rather than adding a fixed number of rows.
        sql.exec("insert into cadcliente (cliente) values ('JA EXISTIA')");
        loadScaleData(*env.conexao, 1);
        QCOMPARE(sql.scalar("select count(*) from cadcliente").toInt(), 10000);
        QCOMPARE(sql.scalar("select count(*) from cadprod").toInt(), 5000);
        // A second load with the targets already met must add nothing.
        loadScaleData(*env.conexao, 1);
        QCOMPARE(sql.scalar("select count(*) from cadcliente").toInt(), 10000);
        QCOMPARE(sql.scalar("select count(*) from cadprod").toInt(), 5000);
    }

    void rowsLookReal()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        loadScaleData(*env.conexao, 1);
        const QRegularExpression phone(QStringLiteral("^\\(\\d{2}\\)\\d{4}-\\d{4}$"));
        const QRegularExpression cep(QStringLiteral("^\\d{5}-\\d{3}$"));
        // Checks a random sample of 300 rows rather than all of them. Each must have a number that
        // passes the check digits, a phone shaped (dd)dddd-dddd, a postal code shaped ddddd-ddd,
        // and a non-empty name and city.
        for (const auto &row : sql.rows("select CPF, tel1, cep, cliente, cidade from cadcliente "
                                        "order by rand() limit 300")) {
            QVERIFY2(validCpf(row.value(0).toString()), qPrintable(row.value(0).toString()));
            QVERIFY(phone.match(row.value(1).toString()).hasMatch());
            QVERIFY(cep.match(row.value(2).toString()).hasMatch());
            QVERIFY(!row.value(3).toString().isEmpty());
            QVERIFY(!row.value(4).toString().isEmpty());
        }
        // Enough variety for searches to mean something.
        QVERIFY(sql.scalar("select count(distinct cliente) from cadcliente").toInt() > 5000);
        // Fewer than 100 repeated numbers among the 10000 generated clients are tolerated.
        QVERIFY(sql.scalar("select count(distinct CPF) from cadcliente").toInt() > 9900);
        // No generated product may have a non-positive price or a null description.
        QCOMPARE(sql.scalar("select count(*) from cadprod where psugestao <= 0 or punit <= 0 "
                            "or descricao is null").toInt(),
                 0);
    }

    void makesOneLargeBlockOnce()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        loadScaleData(*env.conexao, 1);
        // The loaded block is found by its fixed description; a null result means the loader made
        // no such block.
        const QVariant codbloco = sql.scalar("select codbloco from cadbloco where descricao=?",
                                             {scaleBlockDescription()});
        QVERIFY(!codbloco.isNull());
        const auto count = [&](const char *statement) {
            return sql.scalar(QString::fromLatin1(statement), {codbloco}).toInt();
        };
        // The block holds 300 kit loadings and 300 client kits. The distinct counts below show
        // that no two of them share a kit, a client or a numficha.
        QCOMPARE(count("select count(*) from kitbloco where codbloco=?"), 300);
        QCOMPARE(count("select count(*) from clientekit where codbloco=?"), 300);
        // Every loaded kit is a kit of its own with lines, handed to one client.
        QCOMPARE(count("select count(distinct codkit) from kitbloco where codbloco=?"), 300);
        QCOMPARE(count("select count(*) from kitbloco where codbloco=? and not exists "
                       "(select 1 from itenskit where itenskit.codkit=kitbloco.codkit)"),
                 0);
        QCOMPARE(count("select count(distinct codcli) from clientekit where codbloco=?"), 300);
        QCOMPARE(count("select count(distinct numficha) from clientekit where codbloco=?"), 300);
        // Each client kit holds exactly its kit's lines.
        const int kitLines = count("select count(*) from itenskit join kitbloco "
                                   "on kitbloco.codkit=itenskit.codkit where kitbloco.codbloco=?");
        // More than 3000 kit lines means more than ten lines per kit on average.
        QVERIFY(kitLines > 300 * 10);
        // The client kits' lines add up to exactly the kits' lines, and the next check proves the
        // match holds kit by kit, not just in total.
        QCOMPARE(count("select count(*) from itensclientekit where codbloco=?"), kitLines);
        QCOMPARE(count("select count(*) from clientekit where codbloco=? and "
                       "(select count(*) from itensclientekit "
                       "where itensclientekit.codclientekit=clientekit.codclientekit) <> "
                       "(select count(*) from itenskit where itenskit.codkit=clientekit.codkit)"),
                 0);
        // Kits of 31 lines for saving a full client kit.
        QVERIFY(count("select count(*) from kitbloco where codbloco=? and (select count(*) "
                      "from itenskit where itenskit.codkit=kitbloco.codkit)=31")
                >= 5);
        QVERIFY(count("select count(*) from despesabloco where codbloco=?") > 0);
        QVERIFY(count("select count(*) from contasreceber where codbloco=?") > 0);
        // The block's own qtkits field agrees with the 300 kits actually loaded.
        QCOMPARE(count("select qtkits from cadbloco where codbloco=?"), 300);

        // It is a saved block with its route, representative and vehicle: the list shows it.
        BlockStore store(*env.conexao);
        // The block must also appear through the store query behind the block list, filtered by
        // description, as exactly one row with the same code.
        QueryGridModel grid(*env.conexao, {{"codbloco", "Código"}});
        store.showBlocks(grid, blocks::BlockFilter::Descricao, scaleBlockDescription());
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.value(0, "codbloco").toLongLong(), codbloco.toLongLong());

        const char *const tables[] = {"cadbloco", "kits", "itenskit", "kitbloco", "clientekit",
                                      "itensclientekit", "despesabloco", "contasreceber",
                                      "cadfunc", "cadrotavenda", "cadveiculo"};
        // Snapshots the row counts of every table the loader writes to, including the staff, route
        // and vehicle tables. They are compared after a repeat load to prove nothing was
        // duplicated.
        QMap<QString, int> before;
        for (const char *table : tables)
            before[table] = sql.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
        loadScaleData(*env.conexao, 1);
        for (const char *table : tables)
            QCOMPARE(sql.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(),
                     before[table]);
    }
};

QTEST_MAIN(TestScaleData)
#include "tst_scaledata.moc"
