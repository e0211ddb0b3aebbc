/*
 * Checks the statements ReportStore runs for sales by route, sales by representative and the
 * client list. The rows come from initTestCase, which inserts them once into a TestEnvironment
 * database that all the tests share. Data-driven tests fetch a date column, a period, a search
 * kind and a text, and fill a QueryGridModel or PagedQueryModel through the store. They then
 * compare the rows read back by totalsOf or clientsOf with the expected list, order included. The
 * client list is also read as a kit total and through readClientList's callback, and both must
 * agree with the grid.
 */
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "stores/reportstore.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace kav;
using namespace kav::test;
using report::ClientSearch;
using report::DateColumn;
using report::RouteSearch;

namespace {

// Route code and its total, as a list shows them.
using Totals = QList<QPair<qint64, double>>;

// Reads each row's route code and total into pairs in the grid's row order, so a comparison checks
// both the rows and their order.
Totals totalsOf(const QueryGridModel &grid)
{
    Totals totals;
    for (int row = 0; row < grid.rowCount(); ++row)
        totals << qMakePair(grid.value(row, "CodRotaVenda").toLongLong(),
                            grid.value(row, "vltotal").toDouble());
    return totals;
}

// Reads the codcli column of each row in order; it takes the base GridModel so the paged client
// list can be passed to it.
QList<qint64> clientsOf(const GridModel &grid)
{
    QList<qint64> codes;
    for (int row = 0; row < grid.rowCount(); ++row)
        codes << grid.value(row, "codcli").toLongLong();
    return codes;
}

// The period most tests use; the blocks below sit on, inside or just outside its two ends.
const QDate march1(2024, 3, 1);
const QDate march31(2024, 3, 31);

} // namespace

// The statements of the three reports, over a small set of blocks and clients that shows each
// way they can go wrong: the ends of the period, blocks without a representative row, routes
// travelled by two representatives, and search texts holding LIKE's own characters.
class TestReportStore : public QObject
{
    Q_OBJECT
private:
    // Created in initTestCase and reset in cleanupTestCase, so the inserted rows last across all
    // the tests.
    std::unique_ptr<TestEnvironment> env;
    // A new Sql or ReportStore is built over the shared connection at each call.
    Sql sql() const { return Sql(*env->conexao); }
    ReportStore store() const { return ReportStore(*env->conexao); }

    // Inserts one active block; an invalid QVariant for the return date is bound as null, and the
    // return-date report then leaves that block out.
    void block(int route, int representative, const QVariant &saida, const QVariant &volta,
               double vltotal)
    {
        sql().exec("insert into cadbloco (descricao, codrota, codfunc, dtsaida, dtvolta, "
                   "vltotal, ativo) values ('VIAGEM', ?, ?, ?, ?, ?, 'S')",
                   {route, representative, saida, volta, vltotal});
    }
    // Every client kit goes into block 1, so only the client and the four amounts vary between
    // rows.
    void clientKit(int client, double vlkit, double vlrepasse, double vlvendido, double vlfalta)
    {
        sql().exec("insert into clientekit (codbloco, codcli, vlkit, vlrepasse, vlvendido, "
                   "vlfalta) values (1, ?, ?, ?, ?, ?)",
                   {client, vlkit, vlrepasse, vlvendido, vlfalta});
    }

private slots:
    // Representative 1 has a nickname and 2 and 3 have none. Route and client names hold %, _ and
    // a doubled quote, so the searches can show that these are matched literally.
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        sql().exec("insert into cadfunc (codfunc, nome, apelido) values "
                   "(1, 'JOAO PEREIRA', 'JOAOZINHO'), (2, 'MARIA SOUZA', null), "
                   "(3, 'JOANA D''ARC', null)");
        sql().exec("insert into cadrotavenda (CodRotaVenda, Descricao, CodVendedor) values "
                   "(1, 'ROTA SUL', 1), (2, 'ROTA NORTE', 2), (3, 'SERRA 50% D''OESTE', 3), "
                   "(4, 'SERRA 500', 1), (5, 'SEM VIAGEM', 2), (6, 'LITORAL_A', 2), "
                   "(7, 'LITORALXA', 2)");
        const QVariant none;
        // Route 1: two representatives, on the first and the last day of March.
        block(1, 1, march1, QDate(2024, 3, 10), 100);
        block(1, 2, march31, QDate(2024, 4, 5), 50.5);
        // Route 2: left on the last day of February and came back in March; a block of March
        // whose representative row is gone; one of April.
        block(2, 2, QDate(2024, 2, 29), QDate(2024, 3, 5), 1000);
        // Representative 99 has no cadfunc row, and none of the expected totals below include this
        // 70.
        block(2, 99, QDate(2024, 3, 10), none, 70);
        block(2, 2, QDate(2024, 4, 1), QDate(2024, 4, 2), 30);
        block(3, 3, QDate(2024, 3, 15), QDate(2024, 3, 20), 20);
        block(4, 1, QDate(2024, 3, 15), none, 5);
        block(6, 2, QDate(2024, 3, 16), none, 7);
        block(7, 2, QDate(2024, 3, 16), none, 9);
        // A block of a route that is gone.
        block(42, 1, QDate(2024, 3, 16), none, 400);

        sql().exec("insert into cadcliente (codcli, cliente, cpf, rg) values "
                   "(1, 'ANA LIMA', '123.456.789-00', 'MG-12.345.678'), "
                   "(2, 'BRUNO COSTA', '555.123.777-88', null), "
                   "(3, 'CARLA 50% DIAS', '987.654.321-00', '4.321'), "
                   "(4, 'DORA D''AVILA', null, null), "
                   "(5, 'FULANO_DE TAL', '111.222.333-44', null), "
                   "(6, 'FULANOXDE SOUZA', '222.333.444-55', null)");
        clientKit(1, 100, 30, 80, 20);
        clientKit(1, 50, 15, 50, 0);
        clientKit(1, 25.5, 7.65, 0, 25.5);
        clientKit(3, 10, 3, 10, 0);
        // A client kit of a client row that is gone.
        clientKit(77, 999, 0, 0, 0);
    }
    void cleanupTestCase() { env.reset(); }

    // ---- Sales by route ----------------------------------------------------------------------

    void salesByRoute_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("searchedBy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Totals>("totals");
        const int saida = int(DateColumn::Saida);
        const int volta = int(DateColumn::Retorno);
        const int rota = int(RouteSearch::Rota);
        const int nome = int(RouteSearch::Representante);
        // Route 1 adds 100 from 1 March and 50.5 from 31 March to get 150.5. Route 2 is absent:
        // its departures fall on 29 February or 1 April, or belong to representative 99. Route
        // 42's block has no route row.
        QTest::newRow("departures, both ends of the period counted")
            << saida << march1 << march31 << rota << ""
            << Totals{{1, 150.5}, {3, 20}, {4, 5}, {6, 7}, {7, 9}};
        // Route 1 counts only the block back on 10 March, since the other returns on 5 April.
        // Route 2 counts only the one back on 5 March. Blocks with no return date count nowhere.
        QTest::newRow("returns use the return date")
            << volta << march1 << march31 << rota << ""
            << Totals{{1, 100}, {2, 1000}, {3, 20}};
        QTest::newRow("one day") << saida << march31 << march31 << rota << ""
                                 << Totals{{1, 50.5}};
        // A reversed period is not swapped; it yields no rows.
        QTest::newRow("first date after the second")
            << saida << march31 << march1 << rota << "" << Totals{};
        QTest::newRow("route name anywhere") << saida << march1 << march31 << rota << "SERRA"
                                             << Totals{{3, 20}, {4, 5}};
        QTest::newRow("route name in any case") << saida << march1 << march31 << rota << "serra"
                                                << Totals{{3, 20}, {4, 5}};
        // Were % a wildcard, SERRA 500 of route 4 would match too.
        QTest::newRow("percent taken literally")
            << saida << march1 << march31 << rota << "50%" << Totals{{3, 20}};
        // Were _ a wildcard, LITORALXA of route 7 would match too.
        QTest::newRow("underscore taken literally")
            << saida << march1 << march31 << rota << "L_A" << Totals{{6, 7}};
        QTest::newRow("a quote lists what holds it")
            << saida << march1 << march31 << rota << "D'OESTE" << Totals{{3, 20}};
        // The name searched is that of the block's representative, not the route's seller, so
        // route 1 keeps only MARIA's 50.5 of 31 March.
        QTest::newRow("representative's name narrows the blocks")
            << saida << march1 << march31 << nome << "MARIA"
            << Totals{{1, 50.5}, {6, 7}, {7, 9}};
        // In the route report the representative search looks at the name only, so a nickname
        // finds nothing.
        QTest::newRow("representative's nickname is not the name")
            << saida << march1 << march31 << nome << "JOAOZINHO" << Totals{};
        QTest::newRow("nothing found") << saida << march1 << march31 << rota << "LESTE"
                                       << Totals{};
    }
    void salesByRoute()
    {
        QFETCH(int, column);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(int, searchedBy);
        QFETCH(QString, text);
        QFETCH(Totals, totals);
        // An empty column list is passed; the tests still read columns by name.
        QueryGridModel grid(*env->conexao, {});
        store().showSalesByRoute(grid, {first, last, DateColumn(column)},
                                 RouteSearch(searchedBy), text);
        QCOMPARE(totalsOf(grid), totals);
    }

    void aRouteOfTwoRepresentativesShowsOneOfThem()
    {
        QueryGridModel grid(*env->conexao, {});
        store().showSalesByRoute(grid, {march1, march31, DateColumn::Saida}, RouteSearch::Rota,
                                 "ROTA SUL");
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.value(0, "Descricao").toString(), QStringLiteral("ROTA SUL"));
        QCOMPARE(grid.value(0, "CodVendedor").toInt(), 1);
        const QString shown = grid.value(0, "representante").toString();
        // Route 1 was travelled by representatives 1 and 2 in March, yet it yields one row with
        // the route's own seller code. Which name fills representante is not fixed, so either is
        // accepted.
        QVERIFY2(shown == "JOAOZINHO" || shown == "MARIA SOUZA", qPrintable(shown));
    }

    // ---- Sales by representative -------------------------------------------------------------

    void salesByRepresentative_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Totals>("totals");
        QTest::addColumn<QStringList>("shown");
        // With no text the rows are those of the route report by departure.
        QTest::newRow("no text narrows nothing")
            << "" << Totals{{1, 150.5}, {3, 20}, {4, 5}, {6, 7}, {7, 9}} << QStringList{};
        // Representative 1's blocks on routes 1 and 4 give one row per route; the 400 on route 42
        // is missing because that route has no row.
        QTest::newRow("a representative of two routes has two rows")
            << "JOAO PEREIRA" << Totals{{1, 100}, {4, 5}}
            << QStringList{"JOAOZINHO", "JOAOZINHO"};
        // The nickname is searched as well as the name, in any case: zinho finds JOAOZINHO.
        QTest::newRow("by the nickname") << "zinho" << Totals{{1, 100}, {4, 5}}
                                         << QStringList{"JOAOZINHO", "JOAOZINHO"};
        // The representante column shows the nickname when there is one and the name otherwise.
        QTest::newRow("name shown without a nickname")
            << "MARIA" << Totals{{1, 50.5}, {6, 7}, {7, 9}}
            << QStringList{"MARIA SOUZA", "MARIA SOUZA", "MARIA SOUZA"};
        QTest::newRow("a quote lists what holds it")
            << "D'ARC" << Totals{{3, 20}} << QStringList{"JOANA D'ARC"};
        // No name holds a literal %, so nothing is found.
        QTest::newRow("percent taken literally") << "%" << Totals{} << QStringList{};
    }
    void salesByRepresentative()
    {
        QFETCH(QString, text);
        QFETCH(Totals, totals);
        QFETCH(QStringList, shown);
        QueryGridModel grid(*env->conexao, {});
        store().showSalesByRepresentative(grid, {march1, march31, DateColumn::Saida}, text);
        QCOMPARE(totalsOf(grid), totals);
        // An empty expected list means the names are not checked.
        if (!shown.isEmpty()) {
            QStringList names;
            for (int row = 0; row < grid.rowCount(); ++row)
                names << grid.value(row, "representante").toString();
            QCOMPARE(names, shown);
        }
    }

    void salesByRepresentativeShowsTheRoutesSeller()
    {
        // The code in front is the route's own seller, whoever travelled it.
        QueryGridModel grid(*env->conexao, {});
        // Only the 31 March block is in this one-day period. It belongs to route 1, whose seller
        // is 1, but MARIA travelled it, so the code and the name differ.
        store().showSalesByRepresentative(grid, {march31, march31, DateColumn::Saida}, "");
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.value(0, "CodVendedor").toInt(), 1);
        QCOMPARE(grid.value(0, "representante").toString(), QStringLiteral("MARIA SOUZA"));
    }

    // ---- Client list -------------------------------------------------------------------------

    void clientList_data()
    {
        QTest::addColumn<int>("searchedBy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("codes");
        QTest::addColumn<double>("kitTotal");
        using L = QList<qint64>;
        const int nome = int(ClientSearch::Nome);
        const int cpf = int(ClientSearch::CPF);
        const int rg = int(ClientSearch::RG);
        // Client 77 has kits but no client row, so neither the list nor the total sees its 999.
        // The total is client 1's 175.5 plus client 3's 10.
        QTest::newRow("every named client") << nome << "" << L{1, 2, 3, 4, 5, 6} << 185.5;
        QTest::newRow("name anywhere, any case") << nome << "souza" << L{6} << 0.0;
        // The text is found anywhere in the stored CPF, so 123 matches clients 1 and 2; only
        // client 1 has kits.
        QTest::newRow("CPF digits within the stored dots")
            << cpf << "123" << L{1, 2} << 175.5;
        QTest::newRow("CPF typed with its dots") << cpf << "456.789" << L{1} << 175.5;
        // A null CPF never matches, not even the empty text, so client 4 drops out; it has no
        // kits, so the total stays 185.5.
        QTest::newRow("an empty CPF search leaves out clients without one")
            << cpf << "" << L{1, 2, 3, 5, 6} << 185.5;
        QTest::newRow("RG") << rg << "4.321" << L{3} << 10.0;
        QTest::newRow("percent taken literally") << nome << "50%" << L{3} << 10.0;
        // Were _ a wildcard, FULANOXDE of client 6 would match too.
        QTest::newRow("underscore taken literally") << nome << "O_D" << L{5} << 0.0;
        QTest::newRow("a quote lists what holds it") << nome << "D'AV" << L{4} << 0.0;
        // A lone backslash is searched as a plain character, and no name holds one.
        QTest::newRow("a backslash taken literally") << nome << "\\" << L{} << 0.0;
    }
    void clientList()
    {
        QFETCH(int, searchedBy);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, codes);
        QFETCH(double, kitTotal);
        // The paged model gets its column titles and the store's own order for the client list.
        PagedQueryModel grid(*env->conexao, {{"codcli", "Cód. Cliente"}, {"vlkit", "Vl. Kit"}},
                             ReportStore::clientListOrder());
        store().showClientList(grid, ClientSearch(searchedBy), text);
        QCOMPARE(clientsOf(grid), codes);
        QCOMPARE(store().clientListKitTotal(ClientSearch(searchedBy), text), kitTotal);

        QList<qint64> read;
        // The callback returns true to keep reading. The result counts the lines handed to it, so
        // it must equal the number of rows shown.
        const int handed = store().readClientList(
            ClientSearch(searchedBy), text, [&](const report::ClientLine &client) {
                read << client.codcli;
                return true;
            });
        QCOMPARE(read, codes);
        QCOMPARE(handed, codes.size());
    }

    void clientListSumsEachClientsKits()
    {
        PagedQueryModel grid(*env->conexao,
                             {{"codcli", "Cód. Cliente"}, {"cliente", "Cliente"},
                              {"cpf", "CPF"}, {"rg", "RG"}, {"vlkit", "Vl. Kit"},
                              {"vlrepasse", "Vl. Repasse"}, {"vlvendido", "Vl. Vendido"},
                              {"vlfalta", "Vl. Falta"}},
                             ReportStore::clientListOrder());
        store().showClientList(grid, ClientSearch::Nome, "");
        QCOMPARE(grid.value(0, "cliente").toString(), QStringLiteral("ANA LIMA"));
        QCOMPARE(grid.value(0, "rg").toString(), QStringLiteral("MG-12.345.678"));
        // Client 1's three kits sum to 100 + 50 + 25.5 = 175.5; repasse is 30 + 15 + 7.65 = 52.65,
        // sold is 80 + 50 + 0 = 130 and missing is 20 + 0 + 25.5 = 45.5.
        QCOMPARE(grid.value(0, "vlkit").toDouble(), 175.5);
        QCOMPARE(grid.value(0, "vlrepasse").toDouble(), 52.65);
        QCOMPARE(grid.value(0, "vlvendido").toDouble(), 130.0);
        QCOMPARE(grid.value(0, "vlfalta").toDouble(), 45.5);
        // Without kits the sums are empty, not zero.
        for (const char *column : {"vlkit", "vlrepasse", "vlvendido", "vlfalta"})
            QVERIFY2(grid.value(1, column).isNull(), column);
    }

    void readingTheClientListStopsWhenAsked()
    {
        QList<report::ClientLine> read;
        const int handed = store().readClientList(
            ClientSearch::Nome, "", [&](const report::ClientLine &client) {
                read << client;
                // Returning false once two lines are read stops the reading.
                return read.size() < 2;
            });
        // The line whose callback asked to stop is counted in handed.
        QCOMPARE(handed, 2);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).cliente, QStringLiteral("ANA LIMA"));
        QCOMPARE(read.at(0).cpf, QStringLiteral("123.456.789-00"));
        QCOMPARE(read.at(0).vlkit.toDouble(), 175.5);
        QVERIFY(read.at(1).vlkit.isNull());
        // The connection is free for the next statement.
        QCOMPARE(sql().scalar("select count(*) from cadcliente").toInt(), 6);
    }
};

QTEST_MAIN(TestReportStore)
#include "tst_reportstore.moc"
