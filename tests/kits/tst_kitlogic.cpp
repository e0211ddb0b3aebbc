/*
 * Tests kit arithmetic and KitStore against a fresh database per test. It covers line totals,
 * commission from prices, product lookup, line insertion with kit totals, partial returns, and
 * races between two workstations. Each race arms a database trigger that sleeps for a second on a
 * marked row, holding one side's transaction open while OtherWorkstation runs the competing call
 * on its own connection. When otherWorkstationOnAnotherNode reports that the peer is on another
 * cluster node, only an all-or-nothing final state is required. Otherwise the exact outcome of
 * each side is checked.
 */
#include "core/conexao.h"
#include "core/errors.h"
#include "core/signedinuser.h"
#include "core/sql.h"
#include "kits/kitlogic.h"
#include "stores/blockstore.h"
#include "stores/kitstore.h"
#include "support/otherworkstation.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestKitLogic : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and dropped in cleanup, so each test starts with a database holding only the
    // four products, with a signed-in administrator in env->user.
    std::unique_ptr<TestEnvironment> env;
    // Both helpers wrap the current environment's connection anew on each call and are valid only
    // between init and cleanup.
    Sql sql() const { return Sql(*env->conexao); }
    KitStore store() const { return KitStore(*env->conexao); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        const QString product = QStringLiteral(
            "insert into cadprod (codprod, descricao, punit, psugestao, percomis) "
            "values (?,?,?,?,?)");
        // Products 3 and 4 carry a quote, a percent sign and digits in their descriptions for the
        // lookup cases. The prices feed the insert and return tests.
        sql().exec(product, {1, "BATOM VERMELHO", 35.0, 50.0, 25.0});
        sql().exec(product, {2, "BATOM ROSA", 12.5, 20.0, 30.0});
        sql().exec(product, {3, "ESMALTE D'AGUA 10%", 5.0, 9.0, 30.0});
        sql().exec(product, {4, "ESMALTE 100 ML", 6.0, 9.0, 30.0});
    }
    void cleanup() { env.reset(); }

    void lineArithmetic_data()
    {
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("suggested");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("commission");
        // Each expected commission equals (suggested − unit) / suggested × 100. For example, 35
        // against 50 gives 15 / 50 = 30, and 1234,56 against 2000 gives 38,272, shown as 38,27.
        // Totals print with four decimals and commissions with two, both using a comma decimal and
        // dot thousands grouping.
        QTest::newRow("worked example") << 35.0 << 2.0 << 50.0 << "70,0000" << "30,00";
        QTest::newRow("three at 12,50") << 12.5 << 3.0 << 20.0 << "37,5000" << "37,50";
        QTest::newRow("thousands grouped") << 1234.56 << 2.0 << 2000.0 << "2.469,1200" << "38,27";
        QTest::newRow("half a piece") << 10.0 << 1.5 << 10.0 << "15,0000" << "0,00";
    }
    void lineArithmetic()
    {
        QFETCH(double, unit);
        QFETCH(double, quantity);
        QFETCH(double, suggested);
        QFETCH(QString, total);
        QFETCH(QString, commission);
        QCOMPARE(kits::formatLineTotal(kits::lineTotal(unit, quantity)), total);
        const auto c = kits::commissionFromPrices(suggested, unit);
        QVERIFY(c);
        QCOMPARE(kits::formatLineValue(*c), commission);
        // The commission leads back to the unit value.
        QCOMPARE(kits::formatLineValue(kits::unitFromCommission(suggested, *c)),
                 kits::formatLineValue(unit));
    }

    void zeroSuggestedPriceHasNoCommission()
    {
        // With a suggested price of 0 the commission is empty, so callers must check it before
        // use.
        QVERIFY(!kits::commissionFromPrices(0.0, 10.0));
    }

    void findProduct_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");  // 0: none
        QTest::newRow("code") << "2" << 2;
        QTest::newRow("code that does not exist") << "99" << 0;
        // Products 1 and 2 both contain BATOM, and product 1 is expected.
        QTest::newRow("piece of a description, first one") << "BATOM" << 1;
        QTest::newRow("piece with a quote") << "D'AGUA" << 3;
        // The quote and the percent sign must be matched as plain characters, not as SQL syntax or
        // wildcards.
        QTest::newRow("percent taken literally") << "10%" << 3;
        QTest::newRow("digits and a letter are a description") << "100 ML" << 4;
        // Digits too long for an integer key give no product rather than an error.
        QTest::newRow("a code too long for any key") << "99999999999999999999999" << 0;
    }
    void findProduct()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        const auto found = store().findProduct(typed);
        QCOMPARE(found ? found->value("codprod").toInt() : 0, code);
    }

    void insertKeepsTotalsInStepAndRefusesADuplicate()
    {
        // Two kits, so the same product can be shown refused within one kit but accepted in
        // another.
        const qint64 kit = store().createKit(env->user);
        const qint64 other = store().createKit(env->user);
        kits::NewLine line;
        line.codkit = kit;
        line.codprod = 1;
        line.punit = 35;
        line.qt = 2;
        line.vlliq = 70;
        // These values carry a thousandth beyond two decimals. The stored line reads 50.0 and
        // 30.0, so they are rounded to two places on insert.
        line.psugestao = 50.004;
        line.perccomiss = 29.996;
        line.obs = QStringLiteral("CAIXA D'AGUA");
        QCOMPARE(store().insertLine(line, env->user), kits::InsertOutcome::Inserted);
        // The same product in the same kit is refused as a duplicate.
        QCOMPARE(store().insertLine(line, env->user), kits::InsertOutcome::Duplicate);
        line.codkit = other;
        QCOMPARE(store().insertLine(line, env->user), kits::InsertOutcome::Inserted);
        line.codkit = kit;
        line.codprod = 2;
        line.qt = 1.5;
        line.vlliq = 18.75;
        // A second product with 1,5 pieces: 12,5 × 1,5 = 18,75.
        QCOMPARE(store().insertLine(line, env->user), kits::InsertOutcome::Inserted);

        const auto row = sql().firstRow("select * from itenskit where codkit=? and codprod=1", {kit});
        QCOMPARE(row->value("psugestao").toDouble(), 50.0);
        QCOMPARE(row->value("perccomiss").toDouble(), 30.0);
        QCOMPARE(row->value("obs").toString(), QStringLiteral("CAIXA D'AGUA"));
        QCOMPARE(row->value("usuario").toString(), env->user.login);
        QCOMPARE(row->value("codusuario").toString(), env->user.code);
        auto stored = sql().firstRow("select vltotal, qtitens from kits where codkit=?", {kit});
        // The kit total adds only its own lines: 70 + 18,75 = 88,75, without the copy in the other
        // kit. The pieces, 2 + 1,5 = 3,5, are stored as 4.
        QCOMPARE(stored->value("vltotal").toDouble(), 88.75);
        QCOMPARE(stored->value("qtitens").toInt(), 4);  // 3,5 pieces to the nearest whole

        const qint64 doomed =
            sql().scalar("select coditemkit from itenskit where codkit=? and codprod=1", {kit})
                .toLongLong();
        store().deleteLine(doomed);
        stored = sql().firstRow("select vltotal, qtitens from kits where codkit=?", {kit});
        // Deleting the first line recalculates the kit: 18,75 remains, and 1,5 pieces are stored
        // as 2.
        QCOMPARE(stored->value("vltotal").toDouble(), 18.75);
        QCOMPARE(stored->value("qtitens").toInt(), 2);
        // kitTotals counts lines, not pieces: one line worth 18,75.
        const kits::KitTotals totals = store().kitTotals(kit);
        QVERIFY(totals.hasLines);
        QCOMPARE(totals.itens, 1);
        QCOMPARE(totals.valor, 18.75);
    }

    // Another workstation inserts a kit while this one's insert is still running: each must
    // go on with its own kit.
    void kitsCreatedAtOnceGetTheirOwnCodes()
    {
        // The trigger sleeps on the LENTO user's insert, keeping this workstation's insert open
        // while the other one creates its kit.
        sql().exec("create trigger kits_slow after insert on kits for each row "
                   "begin if NEW.usuario = 'LENTO' then do sleep(1); end if; end");
        qint64 otherCode = 0;
        OtherWorkstation other(env->conexao->settings(), 300, [&](TConexao &conexao) {
            otherCode = KitStore(conexao).createKit(userNamed(QStringLiteral("RAPIDO"), "2"));
        });
        const qint64 mine = store().createKit(userNamed(QStringLiteral("LENTO"), "1"));
        other.join();
        QVERIFY(!other.failed);
        // Each side must get the code of the row it inserted, checked by the user stored on each
        // row.
        QVERIFY(mine != otherCode);
        QCOMPARE(sql().scalar("select usuario from kits where codkit=?", {mine}).toString(),
                 QStringLiteral("LENTO"));
        QCOMPARE(sql().scalar("select usuario from kits where codkit=?", {otherCode}).toString(),
                 QStringLiteral("RAPIDO"));
        // The slow one's row is the older one, so the newest code is not its own.
        QVERIFY(mine < otherCode);
    }

    // Two workstations insert the same product into one kit at the same moment: one line only.
    void sameProductInsertedAtOnceGoesInOnce()
    {
        const qint64 kit = store().createKit(env->user);
        // The sleep on the LENTO line holds this workstation's insert open, so the other
        // workstation, inserting the same product, meets it mid-transaction.
        sql().exec("create trigger itens_slow after insert on itenskit for each row "
                   "begin if NEW.obs = 'LENTO' then do sleep(1); end if; end");
        kits::NewLine line;
        line.codkit = kit;
        line.codprod = 1;
        line.punit = 35;
        line.qt = 1;
        line.vlliq = 35;
        // Atomic because the other workstation's thread writes it; it stays -1 if that call
        // returns no outcome.
        std::atomic<int> otherOutcome = -1;
        OtherWorkstation other(env->conexao->settings(), 300, [&](TConexao &conexao) {
            kits::NewLine mineToo = line;
            mineToo.obs = QStringLiteral("RAPIDO");
            otherOutcome = int(KitStore(conexao).insertLine(mineToo, userNamed("B", "2")));
        });
        line.obs = QStringLiteral("LENTO");
        if (otherWorkstationOnAnotherNode()) {
            // No lock crosses cluster nodes: the slower of the two loses at commit and is told
            // so, and nothing of it stays.
            QString refusal;
            try {
                store().insertLine(line, env->user);
            } catch (const DbError &error) {
                refusal = error.message();
            }
            other.join();
            // Any one of these passes: this side was refused at commit with a message naming the
            // other station, the other side failed, or the other side saw a duplicate.
            QVERIFY2(refusal.contains(QStringLiteral("outra estação")) || other.failed
                         || otherOutcome.load() == int(kits::InsertOutcome::Duplicate),
                     qPrintable(refusal));
        } else {
            // On one node this side inserts first, and the other waits and then sees a duplicate.
            QCOMPARE(store().insertLine(line, env->user), kits::InsertOutcome::Inserted);
            other.join();
            QVERIFY(!other.failed);
            QCOMPARE(otherOutcome.load(), int(kits::InsertOutcome::Duplicate));
        }
        // Whichever path was taken, the kit ends with one line and a total of 35.
        QCOMPARE(sql().scalar("select count(*) from itenskit where codkit=?", {kit}).toInt(), 1);
        QCOMPARE(sql().scalar("select vltotal from kits where codkit=?", {kit}).toDouble(), 35.0);
    }

    // One workstation deletes a kit while another loads it into a block: whichever comes
    // first wins whole, and the other is told why.
    void deletingAndLoadingAKitAtOnce_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::newRow("load first, the delete is refused") << true;
        QTest::newRow("delete first, the load finds no kit") << false;
    }
    void deletingAndLoadingAKitAtOnce()
    {
        QFETCH(bool, loadFirst);
        const qint64 kit = store().createKit(env->user);
        sql().exec("insert into itenskit (codkit, codprod, qt, punit, vlliq, obs) "
                   "values (?, 1, 1, 35, 35, 'LENTO')",
                   {kit});
        // An active block to load the kit into.
        const qint64 block = sql().insert("insert into cadbloco (descricao, ativo) values "
                                          "('VIAGEM', 'S')");
        // The first one holds its transaction open for a second, right after its main write.
        sql().exec("create trigger kitbloco_slow after insert on kitbloco for each row "
                   "begin if NEW.codusur = 77 then do sleep(1); end if; end");
        // Slows whichever side runs first. Loading as user 77 sleeps after the kitbloco insert,
        // and deleting sleeps after removing the LENTO line.
        sql().exec("create trigger itenskit_slow after delete on itenskit for each row "
                   "begin if OLD.obs = 'LENTO' then do sleep(1); end if; end");
        const blocks::KitLoad load{block, kit, 1, 35.0, 35.0};

        std::atomic<int> otherOutcome = -1;
        // The other workstation always does the opposite of this one: it deletes when this one
        // loads, and loads when this one deletes.
        OtherWorkstation other(env->conexao->settings(), 300, [&](TConexao &conexao) {
            if (loadFirst)
                otherOutcome = int(KitStore(conexao).deleteKit(kit).outcome);
            else
                otherOutcome = int(BlockStore(conexao).loadKit(load, userNamed("B", "2")));
        });
        if (otherWorkstationOnAnotherNode()) {
            // No lock crosses cluster nodes: whichever commits first wins whole, and the other
            // is refused at its commit with nothing of it left.
            try {
                if (loadFirst)
                    BlockStore(*env->conexao).loadKit(load, userNamed("A", "77"));
                else
                    store().deleteKit(kit);
            } catch (const DbError &error) {
                QVERIFY2(error.message().contains(QStringLiteral("outra estação")),
                         qPrintable(error.message()));
            }
            other.join();
            const auto rows = [&](const char *statement) {
                return sql().scalar(QString::fromLatin1(statement), {kit}).toInt();
            };
            const QList<int> state{rows("select count(*) from kits where codkit=?"),
                                   rows("select count(*) from itenskit where codkit=?"),
                                   rows("select count(*) from kitbloco where codkit=?")};
            // Across nodes, either the kit, its line and its loading all survive, or all three are
            // gone.
            QVERIFY2(state == QList<int>({1, 1, 1}) || state == QList<int>({0, 0, 0}),
                     qPrintable(QStringLiteral("%1 %2 %3")
                                    .arg(state.at(0))
                                    .arg(state.at(1))
                                    .arg(state.at(2))));
            return;
        }
        if (loadFirst) {
            QCOMPARE(BlockStore(*env->conexao).loadKit(load, userNamed("A", "77")),
                     blocks::LoadOutcome::Loaded);
        } else {
            QCOMPARE(int(store().deleteKit(kit).outcome), int(KitDeletion::Outcome::Deleted));
        }
        other.join();
        QVERIFY(!other.failed);
        const auto count = [&](const char *statement) {
            return sql().scalar(QString::fromLatin1(statement), {kit}).toInt();
        };
        if (loadFirst) {
            // The delete, coming second, reports the kit as loaded and removes nothing.
            QCOMPARE(otherOutcome.load(), int(KitDeletion::Outcome::Loaded));
            QCOMPARE(count("select count(*) from kits where codkit=?"), 1);
            QCOMPARE(count("select count(*) from itenskit where codkit=?"), 1);
            QCOMPARE(count("select count(*) from kitbloco where codkit=?"), 1);
        } else {
            // The load, coming second, finds no kit, and the kit, its line and any loading are
            // gone.
            QCOMPARE(otherOutcome.load(), int(blocks::LoadOutcome::NoSuchKit));
            QCOMPARE(count("select count(*) from kits where codkit=?"), 0);
            QCOMPARE(count("select count(*) from itenskit where codkit=?"), 0);
            QCOMPARE(count("select count(*) from kitbloco where codkit=?"), 0);
        }
    }

    void returnsAddUpAndStopAtTheQuantity()
    {
        const qint64 kit = store().createKit(env->user);
        // A line of five pieces at 35.
        const qint64 item = sql().insert(
            "insert into itenskit (codkit, codprod, qt, punit, vlliq) values (?, 1, 5, 35, 175)",
            {kit});
        using R = kits::ReturnOutcome;
        // Zero and negative quantities are both refused.
        QCOMPARE(store().returnPart(item, 0), R::NotPositive);
        QCOMPARE(store().returnPart(item, -1), R::NotPositive);
        // Returning 6 exceeds the 5 left. After 2 are returned, 4 exceeds the 3 left, and
        // returning those 3 completes the line.
        QCOMPARE(store().returnPart(item, 6), R::AboveRemaining);
        QCOMPARE(store().returnPart(item, 2), R::Returned);
        QCOMPARE(store().returnPart(item, 4), R::AboveRemaining);
        QCOMPARE(store().returnPart(item, 3), R::Returned);
        QCOMPARE(sql().scalar("select qtdevolucao from itenskit where coditemkit=?", {item}).toDouble(), 5.0);
        // Once all five are back, both partial and whole returns report the line as already
        // returned.
        QCOMPARE(store().returnPart(item, 1), R::AlreadyReturned);
        QCOMPARE(store().returnWhole(item), R::AlreadyReturned);
        // Withdrawing clears the return, so the whole line can be returned at once, giving back
        // all 5.
        store().withdrawReturn(item);
        QCOMPARE(store().returnWhole(item), R::Returned);
        QCOMPARE(sql().scalar("select qtdevolucao from itenskit where coditemkit=?", {item}).toDouble(), 5.0);
        // A code far above the only line inserted finds no line.
        QCOMPARE(store().returnPart(item + 1000, 1), R::NoSuchLine);
    }
};

QTEST_GUILESS_MAIN(TestKitLogic)
#include "tst_kitlogic.moc"
