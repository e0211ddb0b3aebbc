// Measures the large block the scale generator makes: opening it (the six loads its screen
// shows) and saving a new client kit of 31 items, each against the same statements sent
// through the MariaDB C client library in this process.
//
//   bench_blocks SOCKET SCHEMA [ROUNDS]
//
// The schema must already hold the data (kavelor --scale N).

#include "benchsupport.h"
#include "core/conexao.h"
#include "core/querygridmodel.h"
#include "core/settings.h"
#include "core/sql.h"
#include "db/scaledata.h"
#include "stores/blockstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace kav;
using kav::bench::BenchConnection;
using kav::bench::CClient;
using kav::bench::median;

namespace {

// One stream shared by the usage line, the error messages and the final table.
QTextStream out(stdout);

// The baseline's statements. They must match BlockStore's texts (openBlock and saveClientKit
// in src/stores/blockstore.cpp) word for word, or the comparison means nothing.
namespace store {

const QString expenses = QStringLiteral(
    "select despesabloco.coddespesa, despesabloco.descricao, "
    "despesabloco.vlrdespesa, despesabloco.dtlancamento, "
    "despesabloco.codusulancamento, cadusuario.login, despesabloco.dtbaixa, "
    "despesabloco.documento, despesabloco.codbloco from despesabloco "
    "left join cadusuario on cadusuario.codusur=despesabloco.codusulancamento "
    "where despesabloco.codbloco=? and despesabloco.ativo<>'N' "
    "order by despesabloco.coddespesa");
const QString expenseTotal = QStringLiteral(
    "select coalesce(sum(vlrdespesa),0) from despesabloco where codbloco=? and ativo<>'N'");
const QString loadedKits = QStringLiteral(
    "select kitbloco.*, cadcliente.cliente from kitbloco "
    "left join cadcliente on cadcliente.codcli=kitbloco.codcli "
    "where kitbloco.codbloco=? order by kitbloco.codkitbloco");
const QString kitTotal = QStringLiteral(
    "select coalesce(sum(vltotal),0) as total, count(codkitbloco) as qt from kitbloco "
    "where codbloco=?");
const QString receivables =
    QStringLiteral("select * from contasreceber where codbloco=? order by codrec");
const QString clientKits = QStringLiteral(
    "select clientekit.*, cadcliente.cliente, kits.descricaokit from clientekit "
    "left join cadcliente on cadcliente.codcli=clientekit.codcli "
    "left join kits on kits.codkit=clientekit.codkit where clientekit.codbloco=? "
    "order by clientekit.codclientekit");

// The statements of saveClientKit's transaction; the lock's `for update` keeps the block's row
// held until the commit.
const QString lockBlock =
    QStringLiteral("select codbloco from cadbloco where codbloco=? for update");
const QString kitOfLoadedKit = QStringLiteral("select codkit from kitbloco where codkitbloco=?");
const QString insertClientKit = QStringLiteral(
    "insert into clientekit (codbloco, codkitbloco, codkit, codcli, "
    "numficha, vlkit, vlvendido, vlrepasse, vlfalta, qtpecas, "
    "qtpecastroca, dtprestaconta, obs) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// One insert-select copies every item of the kit; its placeholders take the new client kit's code,
// the client, the block and the loaded kit, then the kit in the where clause, and its affected-row
// count is the number of items copied.
const QString copyItems = QStringLiteral(
    "insert into itensclientekit (codprod, codclientekit, codcli, vltotal, "
    "qt, codbloco, codkit, devolvida, dtdevolucao, qtdevolvido) "
    "select codprod, ?, ?, punit, qt, ?, ?, 'N', null, 0 from itenskit "
    "where codkit=? order by coditemkit");
// Used twice in blockTotals, for vlvendido and for vltotal, so blockTotals ends with seven
// placeholders, every one of them the block's code.
const QString soldValue = QStringLiteral(
    "(select coalesce(round(sum(vlvendido),2),0) from clientekit where codbloco=?)");
const QString blockTotals =
    QStringLiteral("update cadbloco set vlvendido=") + soldValue
    + QStringLiteral(
        ", vldevolucao=(select coalesce(round(sum(vldevolucao),2),0) from clientekit "
        "where codbloco=?), "
        "totaldespesas=(select coalesce(round(sum(vlrdespesa),2),0) from despesabloco "
        "where codbloco=? and ativo<>'N'), "
        "vlkits=(select coalesce(round(sum(vltotal),2),0) from kitbloco where codbloco=?), "
        "qtkits=(select count(*) from kitbloco where codbloco=?), vltotal=")
    + soldValue + QStringLiteral(" where codbloco=?");
const QString readTotals =
    QStringLiteral("select vlvendido, vldevolucao, totaldespesas, vlkits, qtkits, vltotal "
                   "from cadbloco where codbloco=?");

} // namespace store

// Builds grid columns whose two texts are both the field name.
QList<GridColumn> columns(std::initializer_list<const char *> names)
{
    QList<GridColumn> list;
    for (const char *name : names)
        list.append({QString::fromLatin1(name), QString::fromLatin1(name)});
    return list;
}

// One line of the printed table; program and base hold one timing per counted round.
struct Row
{
    QString what;
    QString baseline;
    std::vector<double> program, base;
};

// Prints each row's medians and their ratio, program over baseline, or 0 when the baseline's
// median is 0: 4.00 ms against 2.50 ms gives 1.60, inside the 2× goal.
void printRows(const std::vector<Row> &rows, int rounds)
{
    out << QStringLiteral("\n== Bloco grande: medianas de %1 rodadas (meta: até 2× a C-lib)\n")
               .arg(rounds);
    out << "  operação                           programa(ms)  C-lib(ms)  razão  C-lib envia\n";
    for (const Row &row : rows) {
        const double program = median(row.program);
        const double base = median(row.base);
        out << QStringLiteral("  %1 %2 %3 %4  %5\n")
                   .arg(row.what, -34)
                   .arg(program, 12, 'f', 2)
                   .arg(base, 10, 'f', 2)
                   .arg(base > 0 ? program / base : 0, 6, 'f', 2)
                   .arg(row.baseline);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out << "uso: bench_blocks SOCKET ESQUEMA [RODADAS]\n";
        return 2;
    }
    const QString socket = args.at(1);
    const QString schema = args.at(2);
    // At least one round, nine by default, so every median has a value to work on.
    const int rounds = std::max(1, args.value(3, QStringLiteral("9")).toInt());

    BenchConnection connection(socket, schema);
    TConexao &conexao = connection.conexao;
    CClient client(socket, schema);
    const Sql sql(conexao);
    BlockStore blockStore(conexao);

    // The big block is found by the description the scale generator gives it; a null result means
    // the schema was never filled.
    const QVariant block = sql.scalar(
        QStringLiteral("select codbloco from cadbloco where descricao=?"), {scaleBlockDescription()});
    if (block.isNull()) {
        out << "o bloco grande não existe: rode kavelor --scale N antes\n";
        return 1;
    }
    const qint64 codbloco = block.toLongLong();
    // A loaded kit of 31 items of that block, to hand to a client anew each round.
    const auto loaded = sql.firstRow(
        QStringLiteral("select codkitbloco, codkit, codcli, vltotal from kitbloco "
                       "where codbloco=? and (select count(*) from itenskit "
                       "where itenskit.codkit=kitbloco.codkit)=? order by codkitbloco limit 1"),
        {codbloco, scaleBlockLongKitItems});
    // No kit of the block has exactly scaleBlockLongKitItems items in itenskit.
    if (!loaded) {
        out << "o bloco grande não tem kit de " << scaleBlockLongKitItems << " itens\n";
        return 1;
    }
    const qint64 codkitbloco = loaded->value(0).toLongLong();
    const qint64 codkit = loaded->value(1).toLongLong();

    // These models receive the block's loads; their row counts after the last round are reported
    // below.
    QueryGridModel expenses(conexao, columns({"coddespesa", "descricao", "vlrdespesa"}));
    QueryGridModel kits(conexao, columns({"codkitbloco", "descricao", "vltotal", "cliente"}));
    QueryGridModel receivables(conexao, columns({"codrec", "vlliq", "dtvencimento"}));
    QueryGridModel clientKits(conexao, columns({"codclientekit", "cliente", "descricaokit"}));
    const blocks::BlockGrids grids{expenses, kits, receivables, clientKits};

    blocks::ClientKit clientKit;
    clientKit.codbloco = codbloco;
    clientKit.codkitbloco = codkitbloco;
    clientKit.codcli = loaded->value(2);
    clientKit.numficha = 9001;
    clientKit.vlkit = loaded->value(3);
    clientKit.vlvendido = 0.0;
    clientKit.vlrepasse = 0.0;
    clientKit.vlfalta = 0.0;
    clientKit.qtpecas = scaleBlockLongKitItems;
    clientKit.qtpecastroca = 0;
    // The values saveClientKit binds to the client kit's insert, in its order.
    const QVariantList kitValues{codbloco, codkitbloco, codkit, clientKit.codcli,
                                 clientKit.numficha, clientKit.vlkit, clientKit.vlvendido,
                                 clientKit.vlrepasse, clientKit.vlfalta, clientKit.qtpecas,
                                 clientKit.qtpecastroca, QVariant(), clientKit.obs};

    // Each saved client kit goes away again, untimed, so every round saves into the same block.
    const auto removeClientKit = [&](qint64 codclientekit) {
        // The items are deleted before the client kit itself, through the C client, outside any
        // timing.
        client.run(client.inline_(
            QStringLiteral("delete from itensclientekit where codclientekit=?"), {codclientekit}));
        client.run(client.inline_(QStringLiteral("delete from clientekit where codclientekit=?"),
                                  {codclientekit}));
    };
    const auto copied = [&](qint64 items) {
        // qFatal stops the whole run when a save copied a different number of items, so a round
        // that did other work is never counted as matching.
        if (items != scaleBlockLongKitItems)
            qFatal("copied %lld items instead of %d", items, scaleBlockLongKitItems);
    };

    const auto openProgram = [&] { blockStore.openBlock(grids, codbloco); };
    qint64 baseRows = 0;
    const auto openBaseline = [&] {
        // Reset each time, so after the loop it holds the row count of the last open only, summed
        // over the six statements.
        baseRows = 0;
        for (const QString *statement : {&store::expenses, &store::expenseTotal, &store::loadedKits,
                                         &store::kitTotal, &store::receivables, &store::clientKits})
            baseRows += client.run(client.inline_(*statement, {codbloco}));
    };
    const auto saveProgram = [&] {
        // Returned as a pair of code and item count, the same shape as the baselines, so the
        // rounds handle all three alike.
        const blocks::ClientKitSave saved = blockStore.saveClientKit(clientKit);
        return std::pair{saved.codclientekit, qint64(saved.itemsCopied)};
    };
    // Every statement saveClientKit sends for a new client kit, in its transaction.
    const auto saveBaselineAll = [&] {
        // Plain statements go as they are; the others go through inline_, which receives the
        // statement and its values.
        client.run("start transaction");
        client.run(client.inline_(store::lockBlock, {codbloco}));
        client.run(client.inline_(store::kitOfLoadedKit, {codkitbloco}));
        client.run(client.inline_(store::insertClientKit, kitValues));
        // Read right after the client kit's insert, before the items' insert adds rows of its own.
        const qint64 code = client.lastInsertId();
        client.run(client.inline_(store::copyItems,
                                  {code, clientKit.codcli, codbloco, codkitbloco, codkit}));
        // Taken immediately after the insert-select, so it counts the copied items and nothing
        // else.
        const qint64 items = client.affectedRows();
        // Seven copies of the block's code, one for each placeholder of blockTotals.
        client.run(client.inline_(store::blockTotals, QVariantList(7, codbloco)));
        client.run(client.inline_(store::readTotals, {codbloco}));
        client.run("commit");
        return std::pair{code, items};
    };
    // Only the client kit's insert and the copy of its items, in a transaction.
    const auto saveBaselineInserts = [&] {
        client.run("start transaction");
        client.run(client.inline_(store::insertClientKit, kitValues));
        const qint64 code = client.lastInsertId();
        client.run(client.inline_(store::copyItems,
                                  {code, clientKit.codcli, codbloco, codkitbloco, codkit}));
        const qint64 items = client.affectedRows();
        client.run("commit");
        return std::pair{code, items};
    };

    // Rows 1 and 2 share the program's save time and differ only in the baseline it is set
    // against.
    std::vector<Row> rows(3);
    rows[0].what = QStringLiteral("abrir o bloco (6 cargas)");
    rows[0].baseline = QStringLiteral("as mesmas 6 consultas");
    rows[1].what = QStringLiteral("salvar kit de cliente, 31 itens");
    rows[1].baseline = QStringLiteral("as 2 inserções numa transação");
    rows[2].what = QStringLiteral("salvar kit de cliente, 31 itens");
    rows[2].baseline = QStringLiteral("todas as instruções do store, na transação");

    QElapsedTimer timer;
    // Round 0 warms the caches and is not counted; the program and the baseline take turns
    // within each round, so a slow moment of the machine falls on both.
    for (int round = 0; round <= rounds; ++round) {
        // The loop runs rounds + 1 times and drops round 0: with the default of 9 that is 10 runs
        // and 9 samples per list.
        const bool counted = round > 0;
        timer.start();
        openProgram();
        // Nanoseconds over 1e6 give milliseconds with their fraction kept.
        const double openMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        openBaseline();
        const double openBaseMs = timer.nsecsElapsed() / 1e6;

        timer.restart();
        const auto [programCode, programItems] = saveProgram();
        const double saveMs = timer.nsecsElapsed() / 1e6;
        copied(programItems);
        // The removal comes after the timing has stopped, so it costs the measurement nothing.
        removeClientKit(programCode);

        timer.restart();
        const auto [insertsCode, insertsItems] = saveBaselineInserts();
        const double insertsMs = timer.nsecsElapsed() / 1e6;
        copied(insertsItems);
        removeClientKit(insertsCode);

        timer.restart();
        const auto [allCode, allItems] = saveBaselineAll();
        const double allMs = timer.nsecsElapsed() / 1e6;
        copied(allItems);
        removeClientKit(allCode);

        // Every run times all five operations, so the warm-up round does the same work and merely
        // goes unrecorded.
        if (counted) {
            rows[0].program.push_back(openMs);
            rows[0].base.push_back(openBaseMs);
            rows[1].program.push_back(saveMs);
            rows[1].base.push_back(insertsMs);
            rows[2].program.push_back(saveMs);
            rows[2].base.push_back(allMs);
        }
    }
    // The block is left with the totals it had.
    blockStore.calculatotaisbloco(codbloco);

    // Only the four grids hold rows; the two total queries of the open add none, hence "mais 2
    // totais" beside the program's count.
    const qint64 programRows =
        expenses.rowCount() + kits.rowCount() + receivables.rowCount() + clientKits.rowCount();
    out << QStringLiteral("bloco %1: %2 kits carregados, %3 kits de clientes, %4 despesas, "
                          "%5 contas a receber; linhas lidas ao abrir: programa %6 "
                          "(mais 2 totais), C-lib %7\n")
               .arg(codbloco)
               .arg(kits.rowCount())
               .arg(clientKits.rowCount())
               .arg(expenses.rowCount())
               .arg(receivables.rowCount())
               .arg(programRows)
               .arg(baseRows);
    // The table comes after the block summary, using the same round count as the medians.
    printRows(rows, rounds);
    return 0;
}
