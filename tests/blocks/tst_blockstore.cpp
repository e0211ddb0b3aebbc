/*
 * Exercises BlockStore against a real database connection held by a TestEnvironment that is
 * rebuilt for every test. init signs in an administrator and inserts routes, representatives, a
 * vehicle, a promotion and clients; helpers then insert blocks and kits directly with SQL and load
 * kits through the store. Each test drives store calls and then checks the grids they fill, the
 * outcomes they return and the rows left in the tables. Money is often compared on the server with
 * = to catch binary tails. Concurrency cases open a second connection through OtherWorkstation,
 * and sleeping triggers hold one transaction open while the other connection runs.
 */
#include "blocks/blocklogic.h"
#include "core/conexao.h"
#include "core/errors.h"
#include "core/querygridmodel.h"
#include "core/signedinuser.h"
#include "core/sql.h"
#include "stores/blockstore.h"
#include "support/otherworkstation.h"
#include "support/testdatabase.h"

#include <QtTest>
#include <functional>

using namespace kav;
using namespace kav::test;
using blocks::BlockFilter;
using blocks::LoadOutcome;

namespace {

// Reads one column from every grid row as integer codes, keeping row order so tests can check
// sorting as well as membership.
QList<qint64> codesOf(const QueryGridModel &grid, const QString &column)
{
    QList<qint64> codes;
    for (int row = 0; row < grid.rowCount(); ++row)
        codes << grid.value(row, column).toLongLong();
    return codes;
}

} // namespace

class TestBlockStore : public QObject
{
    Q_OBJECT
private:
    // Created in init and released in cleanup, so each test runs with its own environment and
    // connection.
    std::unique_ptr<TestEnvironment> env;
    // Each call wraps the same connection; these helpers keep no state of their own.
    Sql sql() const { return Sql(*env->conexao); }
    BlockStore store() const { return BlockStore(*env->conexao); }
    QueryGridModel grid() const { return QueryGridModel(*env->conexao, {}); }

    // A saved block of route 1 (SUL, JOAO), vehicle 1, unless told otherwise.
    qint64 savedBlock(const QString &description, qint64 code = 0, int route = 1,
                      int representative = 1, int vehicle = 1, const QVariant &ativo = "S")
    {
        // A zero code binds NULL so the server assigns the key. The returned value is what the
        // tests then use as the block code.
        return sql().insert(
            "insert into cadbloco (codbloco, descricao, codrota, codfunc, codveiculo, "
            "dtmontagem, ativo) values (?, ?, ?, ?, ?, current_date, ?)",
            {code ? QVariant(code) : QVariant(), description, route, representative, vehicle,
             ativo});
    }

    // A kit of `items` products, each worth 10 + its position, one piece of each.
    qint64 kitOf(int items, const QString &description = QStringLiteral("KIT"))
    {
        // The kit starts with vltotal 0 and is patched once its items exist, so vltotal equals the
        // sum of the items' vlliq. For kitOf(2): product 101 at 11 × 2 = 22, plus product 102 at
        // 12 × 1 = 12, giving vltotal 34.
        const qint64 kit = sql().insert(
            "insert into kits (descricaokit, dtkit, vltotal, qtitens) values (?, current_date, ?, ?)",
            {description, 0.0, items});
        for (int i = 1; i <= items; ++i)
            sql().exec("insert into itenskit (codkit, codprod, punit, qt, vlliq) values (?,?,?,?,?)",
                       {kit, 100 + i, 10.0 + i, i == 1 ? 2 : 1, (10.0 + i) * (i == 1 ? 2 : 1)});
        sql().exec("update kits set vltotal=(select sum(vlliq) from itenskit where codkit=?) "
                   "where codkit=?",
                   {kit, kit});
        return kit;
    }

    // Loads through the store, with the total computed by entryTotal, and aborts the run if the
    // load is refused. The codkitbloco is then found by kit code, which works because a kit goes
    // into one block only.
    qint64 loaded(qint64 block, qint64 kit, int qtd = 1, double unit = 50)
    {
        const blocks::KitLoad load{block, kit, qtd, unit, blocks::entryTotal(unit, qtd)};
        if (store().loadKit(load, env->user) != LoadOutcome::Loaded)
            qFatal("kit %lld not loaded", kit);
        return sql()
            .scalar("select codkitbloco from kitbloco where codkit=?", {kit})
            .toLongLong();
    }

    blocks::ClientKit newClientKit(qint64 block, qint64 kitInBlock, qint64 client = 1)
    {
        blocks::ClientKit clientKit;
        clientKit.codbloco = block;
        clientKit.codkitbloco = kitInBlock;
        clientKit.codcli = client;
        // Every client kit built here carries sheet 101; clientKitSaveRefusals relies on that to
        // save duplicates.
        clientKit.numficha = 101;
        clientKit.vlkit = 50.0;
        // The quote in obs checks that the text is bound as a value and stored verbatim.
        clientKit.obs = QStringLiteral("CLIENTE D'ESQUINA");
        return clientKit;
    }

    int count(const char *statement, const QVariantList &values = {})
    {
        // Returns the first column of the first row as an int. Tests use it for counts, for single
        // codes and for server-side comparisons that yield 1 or 0.
        return sql().scalar(QString::fromUtf8(statement), values).toInt();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        // Fixed rows every test can refer to: routes 1 and 2, representatives 1 and 2, vehicle 1,
        // promotion 1, clients 1 and 2.
        sql().exec("insert into cadrotavenda (CodRotaVenda, Descricao) values "
                   "(1, 'ROTA SUL'), (2, 'ROTA NORTE')");
        sql().exec("insert into cadfunc (codfunc, nome) values (1, 'JOAO PEREIRA'), "
                   "(2, 'MARIA SOUZA')");
        sql().exec("insert into cadveiculo (codveiculo, descricao, placa, kilometragem) values "
                   "(1, 'FIORINO BRANCA', 'ABC1234', 45210.5)");
        sql().exec("insert into cadpromocoes (codpromocao, descricao) values (1, 'DIA DAS MAES')");
        sql().exec("insert into cadcliente (codcli, cliente, cpf) values (1, 'ANA LIMA', "
                   "'111.222.333-44'), (2, 'BRUNO COSTA', '555.666.777-88')");
    }
    // Dropping the environment after each test keeps rows from one test out of the next.
    void cleanup() { env.reset(); }

    // ---- Block list -------------------------------------------------------------------------

    void blockList_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("codes");
        using L = QList<qint64>;
        // Blocks 12 (ativo NULL), 13 (ativo 'N') and 31 (vehicle 99 has no row) are absent. So the
        // list holds only active blocks whose joined rows exist, ordered by code descending.
        QTest::newRow("every saved block, newest first")
            << int(BlockFilter::Descricao) << "" << L{30, 21, 11, 10, 2, 1};
        // The code filter matches the digit anywhere in the code: 21, 11, 10 and 1 qualify. 12, 13
        // and 31 also contain a 1 but are excluded for the reasons above.
        QTest::newRow("code 1 anywhere in the code")
            << int(BlockFilter::CodigoBloco) << "1" << L{21, 11, 10, 1};
        QTest::newRow("code 30") << int(BlockFilter::CodigoBloco) << "30" << L{30};
        // The quote in the typed text must be bound as a value; it matches block 2 only.
        QTest::newRow("description with a quote")
            << int(BlockFilter::Descricao) << "D'AGUA" << L{2};
        // As a LIKE wildcard, "50%" would also match "DESCONTO 500" (block 11). Only block 10 is
        // expected, so the percent must be matched as a literal character.
        QTest::newRow("percent taken literally")
            << int(BlockFilter::Descricao) << "50%" << L{10};
        // Lowercase "viagem" matches both "VIAGEM DE MARCO" and "VIAGEM DE ABRIL".
        QTest::newRow("description, any case") << int(BlockFilter::Descricao) << "viagem" << L{21, 1};
        // The representative filter searches the joined name; block 11 is the only block saved
        // with representative 2.
        QTest::newRow("representative") << int(BlockFilter::Representante) << "MARIA" << L{11};
        QTest::newRow("route") << int(BlockFilter::Rota) << "NORTE" << L{30};
        QTest::newRow("nothing found") << int(BlockFilter::Rota) << "LESTE" << L{};
    }
    void blockList()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, codes);
        savedBlock("VIAGEM DE MARCO", 1);
        savedBlock("ROTA D'AGUA", 2);
        savedBlock("DESCONTO 50%", 10);
        savedBlock("DESCONTO 500", 11, 1, 2);
        savedBlock("SEM SALVAR", 12, 1, 1, 1, QVariant());  // Novo + Cancelar
        savedBlock("DESATIVADO", 13, 1, 1, 1, "N");
        savedBlock("VIAGEM DE ABRIL", 21);
        savedBlock("NORTE", 30, 2);
        savedBlock("SEM VEICULO", 31, 1, 1, 99);  // its vehicle row is missing
        QueryGridModel list = grid();
        store().showBlocks(list, BlockFilter(filter), typed);
        QCOMPARE(codesOf(list, "codbloco"), codes);
    }

    void listShowsTheJoinedNames()
    {
        // Route 2 and representative 2 show that each name comes from the block's own codes rather
        // than the helper's defaults.
        savedBlock("VIAGEM", 5, 2, 2);
        QueryGridModel list = grid();
        store().showBlocks(list, BlockFilter::Descricao, QString());
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.value(0, "bloco").toString(), QStringLiteral("VIAGEM"));
        QCOMPARE(list.value(0, "rota").toString(), QStringLiteral("ROTA NORTE"));
        QCOMPARE(list.value(0, "nome").toString(), QStringLiteral("MARIA SOUZA"));
        QCOMPARE(list.value(0, "veiculo").toString(), QStringLiteral("FIORINO BRANCA"));
    }

    void newBlockIsUnsavedAndUnlisted()
    {
        const qint64 earlier = savedBlock("ANTIGO");
        const qint64 block = store().createBlock();
        // createBlock inserts a row at once, so its code follows the earlier block's code.
        QVERIFY(block > earlier);
        const auto row = store().block(block);
        QVERIFY(row);
        QCOMPARE(row->value("dtmontagem").toDate(), QDate::currentDate());
        // A NULL ativo marks a block that was created but never saved.
        QVERIFY(row->value("ativo").isNull());
        // Even with a header typed, it stays out of the list until it is saved.
        sql().exec("update cadbloco set descricao='NOVO', codrota=1, codfunc=1, codveiculo=1 "
                   "where codbloco=?",
                   {block});
        // Listing with an empty code filter shows only the earlier block, even though the new
        // block now has a complete header.
        QueryGridModel list = grid();
        store().showBlocks(list, BlockFilter::CodigoBloco, QString());
        QCOMPARE(codesOf(list, "codbloco"), QList<qint64>{earlier});
        sql().exec("update cadbloco set ativo='S' where codbloco=?", {block});
        // refresh reruns the query the grid already holds, so the newly active block appears, and
        // newest first puts it ahead.
        list.refresh();
        QCOMPARE(codesOf(list, "codbloco"), (QList<qint64>{block, earlier}));
    }

    // ---- Trip header ------------------------------------------------------------------------

    void headerRowsByCode()
    {
        // The route row keeps the column name "Descricao" as inserted in init.
        QCOMPARE(store().route(1)->value("Descricao").toString(), QStringLiteral("ROTA SUL"));
        QCOMPARE(store().representative(2)->value("nome").toString(),
                 QStringLiteral("MARIA SOUZA"));
        const auto vehicle = store().vehicle(1);
        QCOMPARE(vehicle->value("placa").toString(), QStringLiteral("ABC1234"));
        QCOMPARE(vehicle->value("kilometragem").toDouble(), 45210.5);
        QCOMPARE(store().promotion(1)->value("descricao").toString(),
                 QStringLiteral("DIA DAS MAES"));
        // A code that names nothing is no error: the screen opens the lookup.
        QVERIFY(!store().route(9));
        // Each lookup by an unknown code returns an empty optional instead of throwing.
        QVERIFY(!store().representative(9));
        QVERIFY(!store().vehicle(9));
        QVERIFY(!store().promotion(9));
        QVERIFY(!store().block(9));
    }

    // ---- Opening a block --------------------------------------------------------------------

    void newBlockOpensWithItsOwnEmptyDetail()
    {
        const qint64 other = savedBlock("CHEIO");
        // The other block gets a kit loaded as 2 × 40, a client kit from it, one active and one
        // cancelled expense, and a receivable.
        const qint64 kitInBlock = loaded(other, kitOf(2), 2, 40);
        store().saveClientKit(newClientKit(other, kitInBlock));
        sql().exec("insert into despesabloco (descricao, vlrdespesa, codbloco, ativo) values "
                   "('GASOLINA', 120.5, ?, 'S'), ('HOTEL', 80, ?, 'N')",
                   {other, other});
        sql().exec("insert into contasreceber (vlliq, codbloco, obs) values (300, ?, 'D')", {other});

        QueryGridModel expenses = grid(), kits = grid(), receivables = grid(), clientKits = grid();
        // The same four grids are used for both opens, so the second open must replace the first
        // block's rows rather than add to them.
        const blocks::BlockGrids grids{expenses, kits, receivables, clientKits};
        auto opened = store().openBlock(grids, other);
        QCOMPARE(expenses.rowCount(), 1);  // the cancelled one is not shown
        // The login column is blank for an expense inserted without a user.
        QCOMPARE(expenses.value(0, "login").toString(), QString());
        QCOMPARE(opened.expenseTotal, 120.5);
        QCOMPARE(kits.rowCount(), 1);
        // qt counts loaded-kit rows, 1 here even though the quantity is 2, while total sums their
        // vltotal: 2 × 40 = 80.
        QCOMPARE(opened.kitTotal.qt, 1);
        QCOMPARE(opened.kitTotal.total, 80.0);
        QCOMPARE(receivables.rowCount(), 1);
        QCOMPARE(clientKits.rowCount(), 1);
        QCOMPARE(clientKits.value(0, "cliente").toString(), QStringLiteral("ANA LIMA"));
        QCOMPARE(clientKits.value(0, "descricaokit").toString(), QStringLiteral("KIT"));

        const qint64 block = store().createBlock();
        opened = store().openBlock(grids, block);
        QCOMPARE(expenses.rowCount(), 0);
        QCOMPARE(kits.rowCount(), 0);
        QCOMPARE(receivables.rowCount(), 0);
        QCOMPARE(clientKits.rowCount(), 0);
        QCOMPARE(opened.expenseTotal, 0.0);
        QCOMPARE(opened.kitTotal.qt, 0);
        QCOMPARE(opened.kitTotal.total, 0.0);
        // firstClientKit returns nothing for a block without client kits, and for the other block
        // it returns the code of the only clientekit row.
        QVERIFY(!store().firstClientKit(block));
        QCOMPARE(*store().firstClientKit(other),
                 sql().scalar("select codclientekit from clientekit").toLongLong());
    }

    // ---- Kits of a block --------------------------------------------------------------------

    void loadingAKitStoresTheEntryRow()
    {
        const qint64 block = savedBlock("VIAGEM");
        // A quote and a percent sign in the kit description must be stored verbatim.
        const qint64 kit = kitOf(3, QStringLiteral("KIT D'AGUA 10%"));
        // The entry is parsed the way the screen reads it, so the stored numbers are the ones
        // checked in tst_blocklogic: 2, 1234.5 and 2469.
        const auto entry = blocks::readEntry(QStringLiteral("2"), QStringLiteral("1.234,50"));
        QVERIFY(entry);
        const blocks::KitLoad load{block, kit, entry->quantity, entry->unit, entry->total};
        QCOMPARE(store().loadKit(load, env->user), LoadOutcome::Loaded);

        const auto row = sql().firstRow("select * from kitbloco where codkit=?", {kit});
        QVERIFY(row);
        QCOMPARE(row->value("qtd").toInt(), 2);
        QCOMPARE(row->value("vlrunitario").toDouble(), 1234.5);
        QCOMPARE(row->value("vltotal").toDouble(), 2469.0);
        QCOMPARE(row->value("descricao").toString(), QStringLiteral("KIT D'AGUA 10%"));
        QCOMPARE(row->value("codbloco").toLongLong(), block);
        // The loading user's code and today's date are written with the row.
        QCOMPARE(row->value("codusur").toString(), env->user.code);
        QCOMPARE(row->value("dtinsercao").toDate(), QDate::currentDate());

        // totals reflects the new load: one kit worth 2469.
        const blocks::BlockTotals totals = store().totals(block);
        QCOMPARE(totals.qtkits, 1);
        QCOMPARE(totals.vlkits, 2469.0);
        QCOMPARE(store().kit(kit)->value("descricaokit").toString(),
                 QStringLiteral("KIT D'AGUA 10%"));
        QCOMPARE(store().loadedKit(row->value("codkitbloco").toLongLong())->value("codkit")
                     .toLongLong(),
                 kit);
    }

    void aKitGoesIntoOneBlockOnly()
    {
        const qint64 first = savedBlock("PRIMEIRO");
        const qint64 second = savedBlock("SEGUNDO");
        const qint64 kit = kitOf(1);
        const blocks::KitLoad load{first, kit, 1, 11.0, 11.0};
        QCOMPARE(store().loadKit(load, env->user), LoadOutcome::Loaded);
        // Loading the same kit again is refused even into the same block, not only into a
        // different one.
        QCOMPARE(store().loadKit(load, env->user), LoadOutcome::AlreadyInABlock);
        blocks::KitLoad elsewhere = load;
        elsewhere.codbloco = second;
        QCOMPARE(store().loadKit(elsewhere, env->user), LoadOutcome::AlreadyInABlock);
        QCOMPARE(count("select count(*) from kitbloco where codkit=?", {kit}), 1);
        QCOMPARE(store().totals(second).qtkits, 0);

        // Taken out, it may go elsewhere.
        store().removeKit(sql().scalar("select codkitbloco from kitbloco").toLongLong());
        // Once removeKit has deleted its row, the kit is free again and the load into the second
        // block succeeds.
        QCOMPARE(store().loadKit(elsewhere, env->user), LoadOutcome::Loaded);

        blocks::KitLoad unknown = load;
        unknown.codkit = 999;
        // An unknown kit is reported separately from an unknown block. Neither writes a row, which
        // leaves only the kit just reloaded.
        QCOMPARE(store().loadKit(unknown, env->user), LoadOutcome::NoSuchKit);
        blocks::KitLoad nowhere = load;
        nowhere.codkit = kitOf(1);
        nowhere.codbloco = 999;
        QCOMPARE(store().loadKit(nowhere, env->user), LoadOutcome::NoSuchBlock);
        QCOMPARE(count("select count(*) from kitbloco"), 1);
    }

    // Two workstations load the same kit into two blocks at the same moment: one succeeds.
    void sameKitLoadedAtOnceGoesInOnce()
    {
        const qint64 mine = savedBlock("MEU");
        const qint64 theirs = savedBlock("DELES");
        const qint64 kit = kitOf(2);
        // The trigger sleeps a second after inserting a row with user code 77. That keeps the
        // first load's transaction open while the other workstation tries the same kit.
        sql().exec("create trigger kitbloco_slow after insert on kitbloco for each row "
                   "begin if NEW.codusur = 77 then do sleep(1); end if; end");
        // Written from the other thread, hence atomic; -1 stays only if the closure never stores
        // an outcome.
        std::atomic<int> otherOutcome = -1;
        OtherWorkstation other(env->conexao->settings(), 300, [&](TConexao &conexao) {
            const blocks::KitLoad load{theirs, kit, 1, 21.0, 21.0};
            otherOutcome = int(BlockStore(conexao).loadKit(load, userNamed("RAPIDO", "2")));
        });
        const blocks::KitLoad load{mine, kit, 1, 21.0, 21.0};
        // The load made with user code 77 is the one held by the trigger, and it still succeeds.
        QCOMPARE(store().loadKit(load, userNamed("LENTO", "77")), LoadOutcome::Loaded);
        other.join();
        QVERIFY(!other.failed);
        // The other load must wait and then find the kit taken, instead of inserting a second row.
        QCOMPARE(otherOutcome.load(), int(LoadOutcome::AlreadyInABlock));
        QCOMPARE(count("select count(*) from kitbloco where codkit=?", {kit}), 1);
        // With a single row, this scalar returns that row's block, compared against mine.
        QCOMPARE(count("select codbloco from kitbloco where codkit=?", {kit}), int(mine));
        QCOMPARE(store().totals(theirs).qtkits, 0);
        QCOMPARE(store().totals(mine).qtkits, 1);
    }

    void quantityChangeWritesTheTotalToTheCent()
    {
        const qint64 block = savedBlock("VIAGEM");
        // A second kit worth 10 makes the block total cover more than the edited row.
        const qint64 kitInBlock = loaded(block, kitOf(1), 1, 33.33);
        loaded(block, kitOf(1), 1, 10.0);
        // 3 × 33.33 must be stored as exactly 99.99, and the block's vlkits becomes 99.99 + 10 =
        // 109.99.
        QVERIFY(store().changeKitQuantity(kitInBlock, 3));
        QCOMPARE(count("select qtd from kitbloco where codkitbloco=?", {kitInBlock}), 3);
        // Exactly the cents, compared by the server itself.
        QCOMPARE(count("select vltotal = 99.99 from kitbloco where codkitbloco=?", {kitInBlock}), 1);
        const blocks::BlockTotals totals = store().totals(block);
        QCOMPARE(totals.qtkits, 2);
        QCOMPARE(count("select vlkits = 109.99 from cadbloco where codbloco=?", {block}), 1);
        // An unknown loaded-kit code makes changeKitQuantity return false.
        QVERIFY(!store().changeKitQuantity(kitInBlock + 1000, 2));
    }

    void takingOutTheOnlyKitZeroesTheTotals()
    {
        const qint64 block = savedBlock("VIAGEM");
        const qint64 kitInBlock = loaded(block, kitOf(2), 2, 45.0);
        QCOMPARE(store().totals(block).vlkits, 90.0);
        // A client kit is handed out from the kit before the kit is removed.
        const qint64 clientKit = store().saveClientKit(newClientKit(block, kitInBlock)).codclientekit;
        store().removeKit(kitInBlock);
        const blocks::BlockTotals totals = store().totals(block);
        QCOMPARE(totals.qtkits, 0);
        QCOMPARE(totals.vlkits, 0.0);
        // With no kits left, the stored vlkits is 0, not the NULL a plain SQL SUM over no rows
        // would give.
        QVERIFY(!sql().firstRow("select * from cadbloco where codbloco=? and vlkits is null",
                                {block}));
        // The client kit handed out from it stays.
        QVERIFY(store().clientKit(clientKit));
        // A second removal of the same row must neither throw nor change anything.
        store().removeKit(kitInBlock);  // already gone: nothing happens
    }

    // ---- Totals -----------------------------------------------------------------------------

    void totalsFollowTheClientKitsAndVltotalTheSoldValue()
    {
        const qint64 block = savedBlock("VIAGEM");
        const qint64 other = savedBlock("OUTRO");
        const qint64 a = loaded(block, kitOf(2), 1, 60);
        const qint64 b = loaded(block, kitOf(3), 1, 70);
        const qint64 first = store().saveClientKit(newClientKit(block, a, 1)).codclientekit;
        const qint64 second = store().saveClientKit(newClientKit(block, b, 2)).codclientekit;
        const qint64 foreign = loaded(other, kitOf(1), 1, 5);
        store().saveClientKit(newClientKit(other, foreign, 1));
        // Worked sums for the first block: vlvendido 30 + 45.55 = 75.55, and the other block's 999
        // is left out. vldevolucao is 20 + NULL = 20.
        sql().exec("update clientekit set vlvendido=30, vldevolucao=20 where codclientekit=?",
                   {first});
        sql().exec("update clientekit set vlvendido=45.55, vldevolucao=null where codclientekit=?",
                   {second});
        sql().exec("update clientekit set vlvendido=999 where codbloco=?", {other});
        // Active expenses give 15 + 7.5 = 22.5. The cancelled 100 and the other block's 500 are
        // left out.
        sql().exec("insert into despesabloco (vlrdespesa, codbloco, ativo) values "
                   "(15, ?, 'S'), (7.5, ?, 'S'), (100, ?, 'N'), (500, ?, 'S')",
                   {block, block, block, other});
        // calculatotaisbloco both returns and stores the totals, as the check against cadbloco
        // below shows; vlkits is 60 + 70 = 130 over two kits.
        const blocks::BlockTotals totals = store().calculatotaisbloco(block);
        QCOMPARE(totals.vlvendido, 75.55);
        QCOMPARE(totals.vltotal, 75.55);
        QCOMPARE(totals.vldevolucao, 20.0);
        QCOMPARE(totals.totaldespesas, 22.5);
        QCOMPARE(totals.vlkits, 130.0);
        QCOMPARE(totals.qtkits, 2);
        QCOMPARE(count("select vltotal = vlvendido from cadbloco where codbloco=?", {block}), 1);

        // Every write that recomputes keeps the two together.
        store().removeKit(b);
        // Removing kit b keeps the client kit handed out from it. After first is edited to 12.5,
        // vlvendido is 12.5 + 45.55 = 58.05, with one kit left.
        QCOMPARE(count("select vltotal = vlvendido from cadbloco where codbloco=?", {block}), 1);
        blocks::ClientKit edited = newClientKit(block, a, 1);
        edited.codclientekit = first;
        edited.vlvendido = 12.5;
        store().saveClientKit(edited);
        const blocks::BlockTotals after = store().totals(block);
        QCOMPARE(after.vlvendido, 58.05);
        QCOMPARE(after.vltotal, 58.05);
        QCOMPARE(after.qtkits, 1);
    }

    // ---- Clients of a block -----------------------------------------------------------------

    void newClientKitCopiesItsKitsItems()
    {
        const qint64 block = savedBlock("VIAGEM");
        const qint64 kit = kitOf(5);
        const qint64 kitInBlock = loaded(block, kit);
        // Reads a counter from this server session's status, called before and after the save to
        // see how many statements of each kind it ran.
        const auto before = [&](const char *name) {
            return sql()
                .scalar("select variable_value from information_schema.session_status "
                        "where variable_name=?",
                        {QString::fromUtf8(name)})
                .toInt();
        };
        const int insertSelects = before("Com_insert_select");
        const int inserts = before("Com_insert");

        blocks::ClientKit clientKit = newClientKit(block, kitInBlock, 2);
        clientKit.dtprestaconta = QDate(2024, 5, 20);
        const blocks::ClientKitSave saved = store().saveClientKit(clientKit);
        QCOMPARE(saved.outcome, blocks::ClientKitOutcome::Saved);
        // itemsCopied reports the five items of kitOf(5).
        QCOMPARE(saved.itemsCopied, 5);
        // One insert of the client kit and one copy of all its items.
        QCOMPARE(before("Com_insert_select") - insertSelects, 1);
        // The save issues exactly one INSERT ... SELECT for the items and one plain INSERT for the
        // client kit.
        QCOMPARE(before("Com_insert") - inserts, 1);

        const auto row = store().clientKit(saved.codclientekit);
        QVERIFY(row);
        QCOMPARE(row->value("codbloco").toLongLong(), block);
        QCOMPARE(row->value("codkitbloco").toLongLong(), kitInBlock);
        QCOMPARE(row->value("codkit").toLongLong(), kit);
        QCOMPARE(row->value("codcli").toLongLong(), 2);
        QCOMPARE(row->value("numficha").toInt(), 101);
        QCOMPARE(row->value("obs").toString(), QStringLiteral("CLIENTE D'ESQUINA"));
        QCOMPARE(row->value("dtprestaconta").toDate(), QDate(2024, 5, 20));

        // Joins each copied item back to its kit item to compare price and quantity.
        const auto items = sql().rows(
            "select i.*, k.punit, k.qt as kitqt from itensclientekit i join itenskit k "
            "on k.codprod=i.codprod and k.codkit=? where i.codclientekit=? order by i.codprod",
            {kit, saved.codclientekit});
        QCOMPARE(int(items.size()), 5);
        for (const QSqlRecord &item : items) {
            QCOMPARE(item.value("devolvida").toString(), QStringLiteral("N"));
            QCOMPARE(item.value("qtdevolvido").toInt(), 0);
            QVERIFY(item.value("dtdevolucao").isNull());
            // The item's vltotal is the kit's unit price, not price × quantity: product 101 has qt
            // 2 and vltotal 11.
            QCOMPARE(item.value("vltotal").toDouble(), item.value("punit").toDouble());
            QCOMPARE(item.value("qt").toInt(), item.value("kitqt").toInt());
            QCOMPARE(item.value("codcli").toLongLong(), 2);
            QCOMPARE(item.value("codbloco").toLongLong(), block);
            // In the items, codkit holds the loaded-kit code, while the clientekit row's codkit
            // holds the kit itself.
            QCOMPARE(item.value("codkit").toLongLong(), kitInBlock);  // the loaded kit
        }

        // Saving it again copies nothing.
        clientKit.codclientekit = saved.codclientekit;
        // With the code set, the save updates the existing row: the sheet number becomes 102 and
        // no items are copied again.
        clientKit.numficha = 102;
        const blocks::ClientKitSave again = store().saveClientKit(clientKit);
        QCOMPARE(again.codclientekit, saved.codclientekit);
        QCOMPARE(again.itemsCopied, 0);
        QCOMPARE(count("select count(*) from itensclientekit"), 5);
        QCOMPARE(count("select count(*) from clientekit"), 1);
        QCOMPARE(count("select numficha from clientekit"), 102);
    }

    void clientKitSaveRefusals()
    {
        const qint64 block = savedBlock("VIAGEM");
        const qint64 kitInBlock = loaded(block, kitOf(2));
        using O = blocks::ClientKitOutcome;
        // Each refusal is reported as an outcome, and none of them leaves a row in either table.
        QCOMPARE(store().saveClientKit(newClientKit(999, kitInBlock)).outcome, O::NoSuchBlock);
        QCOMPARE(store().saveClientKit(newClientKit(block, 999)).outcome, O::NoSuchLoadedKit);
        blocks::ClientKit gone = newClientKit(block, kitInBlock);
        gone.codclientekit = 999;
        QCOMPARE(store().saveClientKit(gone).outcome, O::NoSuchClientKit);
        QCOMPARE(count("select count(*) from clientekit"), 0);
        QCOMPARE(count("select count(*) from itensclientekit"), 0);
        // Two sheets may carry the same number.
        QCOMPARE(store().saveClientKit(newClientKit(block, kitInBlock)).outcome, O::Saved);
        // Saving twice with sheet 101 gives two rows, so the sheet number is not unique.
        QCOMPARE(store().saveClientKit(newClientKit(block, kitInBlock)).outcome, O::Saved);
        QCOMPARE(count("select count(*) from clientekit where numficha=101"), 2);
    }

    void failedCopyLeavesNeitherClientKitNorItems()
    {
        const qint64 block = savedBlock("VIAGEM");
        const qint64 kit = kitOf(5);
        const qint64 kitInBlock = loaded(block, kit);
        // Renaming product 104 to 999 makes the fourth item trip the trigger partway through the
        // copy.
        sql().exec("update itenskit set codprod=999 where codkit=? and codprod=104", {kit});
        sql().exec("create trigger itens_fail before insert on itensclientekit for each row "
                   "begin if NEW.codprod = 999 then "
                   "signal sqlstate '45000' set message_text = 'produto recusado'; end if; end");
        blocks::ClientKit clientKit = newClientKit(block, kitInBlock);
        clientKit.vlvendido = 40.0;
        bool failed = false;
        try {
            // The save throws DbError, which carries the server's message.
            store().saveClientKit(clientKit);
        } catch (const DbError &error) {
            failed = true;
            QVERIFY2(error.message().contains("produto recusado"), qPrintable(error.message()));
        }
        QVERIFY(failed);
        // The client kit inserted before the failing copy is gone as well, so both steps run in
        // one transaction that was rolled back.
        QCOMPARE(count("select count(*) from clientekit"), 0);
        QCOMPARE(count("select count(*) from itensclientekit"), 0);
        QCOMPARE(store().totals(block).vlvendido, 0.0);
        // The connection goes on working after the rollback.
        sql().exec("drop trigger itens_fail");
        // With the trigger dropped, the same save works on this connection and copies all five
        // items, including the renamed one.
        QCOMPARE(store().saveClientKit(clientKit).itemsCopied, 5);
    }

    // Another workstation saves a client kit while this one's insert is still running: each
    // copies its items into its own client kit.
    void clientKitsSavedAtOnceGetTheirOwnItems()
    {
        const qint64 mine = savedBlock("MEU");
        const qint64 theirs = savedBlock("DELES");
        const qint64 myKit = loaded(mine, kitOf(3));
        const qint64 theirKit = loaded(theirs, kitOf(4));
        // The sleep after inserting the client kit with obs 'LENTO' lets the other workstation's
        // insert land before this save copies its items.
        sql().exec("create trigger clientekit_slow after insert on clientekit for each row "
                   "begin if NEW.obs = 'LENTO' then do sleep(1); end if; end");
        std::atomic<qint64> theirCode = 0;
        OtherWorkstation other(env->conexao->settings(), 300, [&](TConexao &conexao) {
            blocks::ClientKit clientKit = newClientKit(theirs, theirKit, 2);
            clientKit.obs = QStringLiteral("RAPIDO");
            theirCode = BlockStore(conexao).saveClientKit(clientKit).codclientekit;
        });
        blocks::ClientKit clientKit = newClientKit(mine, myKit, 1);
        clientKit.obs = QStringLiteral("LENTO");
        const qint64 myCode = store().saveClientKit(clientKit).codclientekit;
        other.join();
        QVERIFY(!other.failed);
        QVERIFY(myCode < theirCode.load());  // mine is not the newest row
        // Each client kit holds exactly its own kit's items, 3 for mine and 4 for theirs, even
        // though theirs was inserted later.
        QCOMPARE(count("select count(*) from itensclientekit where codclientekit=? and codbloco=?",
                       {myCode, mine}),
                 3);
        QCOMPARE(count("select count(*) from itensclientekit where codclientekit=? and codbloco=?",
                       {theirCode.load(), theirs}),
                 4);
    }

    void clientKitListFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("clients");
        using L = QList<qint64>;
        // The block's client kits for clients 1, 2 and 1 appear in the order saved. The fourth
        // kit, saved under the other block, is never listed.
        QTest::newRow("every client") << int(blocks::ClientKitFilter::Nome) << "" << L{1, 2, 1};
        // The name filter ignores case: "costa" finds BRUNO COSTA.
        QTest::newRow("a piece of a name") << int(blocks::ClientKitFilter::Nome) << "costa"
                                           << L{2};
        // The CPF filter matches a fragment inside "111.222.333-44", which covers client 1's two
        // kits.
        QTest::newRow("a piece of a CPF") << int(blocks::ClientKitFilter::Cpf) << "222.333"
                                          << L{1, 1};
        // "%" matches no client name, so it is taken as a character rather than a wildcard.
        QTest::newRow("percent taken literally") << int(blocks::ClientKitFilter::Nome) << "%"
                                                 << L{};
    }
    void clientKitListFilters()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, clients);
        const qint64 block = savedBlock("VIAGEM");
        const qint64 other = savedBlock("OUTRO");
        const qint64 kitInBlock = loaded(block, kitOf(1));
        store().saveClientKit(newClientKit(block, kitInBlock, 1));
        store().saveClientKit(newClientKit(block, kitInBlock, 2));
        store().saveClientKit(newClientKit(block, kitInBlock, 1));
        store().saveClientKit(newClientKit(other, kitInBlock, 2));
        QueryGridModel list = grid();
        store().showClientKits(list, block, blocks::ClientKitFilter(filter), typed);
        QCOMPARE(codesOf(list, "codcli"), clients);
    }

    void kitSearchSpansEveryBlock()
    {
        const qint64 one = savedBlock("UM");
        const qint64 two = savedBlock("DOIS");
        loaded(one, kitOf(1, QStringLiteral("KIT VERAO 10%")));
        loaded(two, kitOf(1, QStringLiteral("KIT VERAO 100")));
        loaded(two, kitOf(1, QStringLiteral("KIT INVERNO")));
        QueryGridModel found = grid();
        // The search covers every block: "VERAO" finds kits in both.
        store().showKitSearch(found, QStringLiteral("VERAO"));
        QCOMPARE(found.rowCount(), 2);
        // "10%" matches "KIT VERAO 10%" in block one but not "KIT VERAO 100".
        store().showKitSearch(found, QStringLiteral("10%"));
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.value(0, "codbloco").toLongLong(), one);
        // Empty text lists every loaded kit.
        store().showKitSearch(found, QString());
        QCOMPARE(found.rowCount(), 3);
        QVERIFY(!store().loadedKit(999));
        QCOMPARE(store().client(2)->value("cliente").toString(), QStringLiteral("BRUNO COSTA"));
        QVERIFY(!store().client(9));
    }

    // ---- Deleting a block -------------------------------------------------------------------

    void deletingABlockThatHoldsSomethingIsRefused_data()
    {
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("named");
        QTest::newRow("a loaded kit") << "kit" << "1 kit carregado";
        QTest::newRow("a client kit") << "clientkit" << "1 kit entregue a cliente";
        QTest::newRow("an expense") << "expense" << "1 despesa";
        // A cancelled expense still counts as content and blocks the delete.
        QTest::newRow("a cancelled expense") << "cancelled" << "1 despesa";
        QTest::newRow("a receivable") << "receivable" << "1 conta a receber";
    }
    void deletingABlockThatHoldsSomethingIsRefused()
    {
        QFETCH(QString, holds);
        QFETCH(QString, named);
        const qint64 block = savedBlock("CHEIO");
        // The client kit branch inserts a clientekit row with no loaded kit, so that row alone
        // blocks deletion.
        if (holds == "kit")
            loaded(block, kitOf(1));
        else if (holds == "clientkit")
            sql().exec("insert into clientekit (codbloco, numficha) values (?, 1)", {block});
        else if (holds == "expense")
            sql().exec("insert into despesabloco (codbloco, vlrdespesa) values (?, 10)", {block});
        else if (holds == "cancelled")
            sql().exec("insert into despesabloco (codbloco, vlrdespesa, ativo) values (?, 10, 'N')",
                       {block});
        else
            sql().exec("insert into contasreceber (codbloco, vlliq) values (?, 10)", {block});
        // A refused deletion returns the contents found and a message naming them, and the block
        // stays.
        const blocks::BlockDeletion deletion = store().deleteBlock(block);
        QVERIFY(!deletion.deleted);
        QVERIFY(!deletion.contents.isEmpty());
        QVERIFY2(deletion.message.contains(named), qPrintable(deletion.message));
        QVERIFY(store().block(block));
    }

    // Another workstation is loading a kit into the block as it is deleted: the delete waits
    // for it and is refused, so the kit never points to a block that is gone.
    void deletingWhileAKitIsLoadedIsRefused()
    {
        const qint64 block = savedBlock("VIAGEM");
        const qint64 kit = kitOf(1);
        // The same slow trigger again: the other workstation's insert with user 77 stays open for
        // a second.
        sql().exec("create trigger kitbloco_slow after insert on kitbloco for each row "
                   "begin if NEW.codusur = 77 then do sleep(1); end if; end");
        std::atomic<int> outcome = -1;
        OtherWorkstation other(env->conexao->settings(), 0, [&](TConexao &conexao) {
            const blocks::KitLoad load{block, kit, 1, 11.0, 11.0};
            outcome = int(BlockStore(conexao).loadKit(load, userNamed("LENTO", "77")));
        });
        // The 400 ms wait lets the other load reach its insert before the delete starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const blocks::BlockDeletion deletion = store().deleteBlock(block);
        other.join();
        QVERIFY(!other.failed);
        QCOMPARE(outcome.load(), int(LoadOutcome::Loaded));
        QVERIFY(!deletion.deleted);
        // The delete waited for the load to finish and counted the new kit.
        QCOMPARE(deletion.contents.loadedKits, 1);
        QVERIFY(store().block(block));
    }

    void deletingAnEmptyBlock()
    {
        const qint64 kept = savedBlock("OUTRO");
        loaded(kept, kitOf(1));
        const qint64 block = store().createBlock();
        // A block fresh from createBlock holds nothing, so it is deleted with no message. The
        // other block and its kit are left untouched.
        const blocks::BlockDeletion deletion = store().deleteBlock(block);
        QVERIFY(deletion.deleted);
        QVERIFY(deletion.message.isEmpty());
        QVERIFY(!store().block(block));
        QVERIFY(store().block(kept));
        // Deleting a block that no longer exists still reports deleted.
        QVERIFY(store().deleteBlock(block).deleted);  // already gone
    }
};

QTEST_GUILESS_MAIN(TestBlockStore)
#include "tst_blockstore.moc"
