/*
 * Checks the client store and the client logic against a test database. initTestCase fills sellers
 * and ten clients once, and each test builds a grid model, has a ClientStore fill it, then reads
 * back the names or columns it shows. searches and its data table drive showClients with a filter,
 * a text, an optional city and an optional seller, and each grid is built with the order
 * searchOrder gives for that filter. Qt Test runs the slots in declaration order, so the opening
 * list still counts ten clients before the receivable tests add their own. The last two tests
 * cover formatDaysOverdue and mapSearchUrl, which need no database.
 */
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/clientlogic.h"
#include "stores/clientstore.h"
#include "support/testdatabase.h"

#include <QUrlQuery>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Lets ClientFilter be a column type of the searches data table and a QFETCH type.
Q_DECLARE_METATYPE(kav::ClientFilter)

class TestClientLogic : public QObject
{
    Q_OBJECT
private:
    // Owns the test database and its connection. It is made in initTestCase and reset in
    // cleanupTestCase, and every helper dereferences env->conexao, so they work only between the
    // two.
    std::unique_ptr<TestEnvironment> env;
    // The codes Sql::insert returns for two sellers. They fill the clients' CodFunc column and are
    // the codes citiesAndSellers expects.
    qint64 sellerBruno = 0;
    // The seller that every bySeller row of the searches table filters by.
    qint64 sellerDani = 0;

    // Builds an insert with one "?" per map key, so every value travels bound. Names, marks and
    // values are appended in one pass, so they stay aligned. QVariantMap iterates in key order, so
    // {cliente, cidade} becomes "insert into cadcliente (cidade,cliente) values (?,?)". The result
    // of Sql::insert is used as the new client's code.
    qint64 addClient(const QVariantMap &columns)
    {
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        return Sql(*env->conexao).insert(QStringLiteral("insert into cadcliente (%1) values (%2)")
                                             .arg(names.join(u','), marks.join(u',')),
                                         values);
    }

    // A fresh store on the shared connection for each call, so no test relies on state a store
    // keeps between calls.
    ClientStore store() { return ClientStore(*env->conexao); }

    // A listing grid of the names only, built with the listing's order.
    std::unique_ptr<PagedQueryModel> namesGrid(const QStringList &order)
    {
        // Both name columns are fetched so namesOf can fall back to the trade name.
        return std::make_unique<PagedQueryModel>(
            *env->conexao,
            QList<GridColumn>{{QStringLiteral("cliente"), QStringLiteral("Cliente")},
                              {QStringLiteral("fantasia"), QStringLiteral("Fantasia")}},
            order);
    }

    // The names the grid shows, in its order (a client without a name shows its trade name).
    static QStringList namesOf(const PagedQueryModel &grid)
    {
        QStringList names;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QVariant name = grid.value(row, QStringLiteral("cliente"));
            // The client inserted with only a fantasia shows as "SEM NOME". The empty-text
            // Fantasia row and the opening list both expect that string.
            names << (name.isNull() ? grid.value(row, QStringLiteral("fantasia")) : name).toString();
        }
        return names;
    }

    // A grid for the receivables of one client, with every column either list gives.
    std::unique_ptr<QueryGridModel> receivablesGrid()
    {
        QList<GridColumn> columns;
        // Each name is both the field and the header. The tests read numped, moeda, dtquitacao,
        // dias and vlliq by these names, and dias is a column the store's statements compute, not
        // one the inserts write.
        for (const char *column :
             {"numped", "moeda", "dtfaturamento", "dtvencimento", "dtquitacao", "dias", "vlliq"})
            columns.append({QString::fromLatin1(column), QString::fromLatin1(column)});
        return std::make_unique<QueryGridModel>(*env->conexao, columns);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // A one-letter seller and, below, a seller with recebecomissao 'N' exist only to be left
        // out of sellers(). The second seller has an Apelido, and sellers() shows that instead of
        // the name.
        sql.exec("insert into cadfunc (nome, recebecomissao) values ('A', 'S')");
        sellerBruno = sql.insert(
            "insert into cadfunc (nome, Apelido, recebecomissao) values ('BRUNO', 'BR', 'S')");
        sql.exec("insert into cadfunc (nome, recebecomissao) values ('CARLA', 'N')");
        sellerDani = sql.insert("insert into cadfunc (nome, recebecomissao) values ('DANI', 'S')");

        // Each client feeds some row of the searches table. The two first clients hold the CPF/RG
        // and the LAVRAS phone cases, and the third holds the CNPJ/IE case.
        addClient({{"cliente", "MARIA SILVA"}, {"fantasia", "ABC MODAS"},
                   {"cpf", "123.456.789-01"}, {"rg", "MG123"}, {"tel1", "(11)98765-4321"},
                   {"endereco", "RUA A"}, {"cidade", "LAVRAS"}, {"CodFunc", sellerBruno}});
        addClient({{"cliente", "ANA MARTA"}, {"fantasia", "LOJA ABC"},
                   {"cpf", "987.654.321-00"}, {"tel1", "(35)3333-1111"},
                   {"tel2", "(11)90000-0000"}, {"endereco", "AVENIDA B"}, {"cidade", "BH"},
                   {"CodFunc", sellerDani}});
        addClient({{"cliente", "MARCOS"}, {"fantasia", "ABCD"}, {"cnpj", "12.345.678/0001-90"},
                   {"ie", "001.234"}, {"tel1", "(35)91234-5678"}, {"tel2", "(11)95555-0000"},
                   {"endereco", "RUA B"}, {"cidade", "LAVRAS"}, {"CodFunc", sellerDani}});
        // Its address "RUA 50% OFF" begins with "RUA 5". A literal search for "RUA %" therefore
        // finds nothing, while a wildcard "%" would have matched it.
        addClient({{"cliente", "JOAO"}, {"tel2", "(11)2222-3333"}, {"endereco", "RUA 50% OFF"},
                   {"cidade", "BH"}});
        addClient({{"cliente", "JOSE D'AVILA"}, {"cidade", "LAVRAS"}});
        addClient({{"cliente", "PEDRO"}, {"tel1", "(11)97777-0000"}, {"cidade", "BH"}});
        // Z_1, ZA1 and Z%2 make "_" and "%" testable. If "_" acted as a wildcard, "Z_" would also
        // find ZA1 and Z%2, and "Z%" would find all three.
        addClient({{"cliente", "Z_1"}});
        addClient({{"cliente", "ZA1"}});
        addClient({{"cliente", "Z%2"}});
        // A client with a null cliente. It counts in the empty-text Fantasia search and is the
        // last code of the opening list.
        addClient({{"fantasia", "SEM NOME"}});
    }
    void cleanupTestCase() { env.reset(); }

    void searches_data()
    {
        QTest::addColumn<ClientFilter>("filter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("bySeller");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        // Matching is by prefix: "ANA MARTA" contains MAR but is left out. The order is by name,
        // so MARCOS comes before MARIA SILVA.
        QTest::newRow("MAR: names that begin with it, by name")
            << ClientFilter::Cliente << "MAR" << "" << false
            << QStringList{"MARCOS", "MARIA SILVA"};
        QTest::newRow("JO") << ClientFilter::Cliente << "JO" << "" << false
                            << QStringList{"JOAO", "JOSE D'AVILA"};
        // "ABC MODAS" sorts before "ABCD" because a blank sorts before 'D'. "LOJA ABC" only
        // contains ABC, so it stays out.
        QTest::newRow("ABC: trade names, by trade name")
            << ClientFilter::Fantasia << "ABC" << "" << false
            << QStringList{"MARIA SILVA", "MARCOS"};
        // Lower-case text still finds the upper-case names.
        QTest::newRow("lower case typed") << ClientFilter::Cliente << "mar" << "" << false
                                          << QStringList{"MARCOS", "MARIA SILVA"};
        // The stored CPF keeps its dots, and the typed prefix must carry them too.
        QTest::newRow("CPF with its literals") << ClientFilter::CPF << "123.456" << "" << false
                                               << QStringList{"MARIA SILVA"};
        QTest::newRow("RG") << ClientFilter::RG << "MG" << "" << false
                            << QStringList{"MARIA SILVA"};
        QTest::newRow("CNPJ") << ClientFilter::CNPJ << "12.345" << "" << false
                              << QStringList{"MARCOS"};
        QTest::newRow("IE") << ClientFilter::IE << "001" << "" << false << QStringList{"MARCOS"};
        // Either phone matches, and the rows are ordered by tel1 with nulls first. JOAO has no
        // tel1, then come (11)97777… before (11)98765…, then the (35) phones of the two clients
        // found through tel2.
        QTest::newRow("Telefone: either phone, by the first phone")
            << ClientFilter::Telefone << "(11)" << "" << false
            << QStringList{"JOAO", "PEDRO", "MARIA SILVA", "ANA MARTA", "MARCOS"};
        // The two BH clients found by tel2 drop out along with the BH client found by tel1. This
        // shows the city condition binds the whole either-phone match, not only one side of it.
        QTest::newRow("Telefone within a city narrows both phones")
            << ClientFilter::Telefone << "(11)" << "LAVRAS" << false
            << QStringList{"MARIA SILVA", "MARCOS"};
        // AVENIDA B does not start with RUA. The three RUA addresses sort as "RUA 50% OFF", "RUA
        // A", "RUA B".
        QTest::newRow("Endereço") << ClientFilter::Endereco << "RUA" << "" << false
                                  << QStringList{"JOAO", "MARIA SILVA", "MARCOS"};
        // Empty text with a city lists every client of that city by name.
        QTest::newRow("city") << ClientFilter::Cliente << "" << "LAVRAS" << false
                              << QStringList{"JOSE D'AVILA", "MARCOS", "MARIA SILVA"};
        // Both MAR names live in LAVRAS, and the only BH client containing MAR does not start with
        // it.
        QTest::newRow("city and text") << ClientFilter::Cliente << "MAR" << "BH" << false << none;
        QTest::newRow("seller") << ClientFilter::Cliente << "" << "" << true
                                << QStringList{"ANA MARTA", "MARCOS"};
        QTest::newRow("seller and city") << ClientFilter::Cliente << "" << "BH" << true
                                         << QStringList{"ANA MARTA"};
        // An empty text still leaves out the rows whose fantasia is null. The four trade names
        // sort as ABC MODAS, ABCD, LOJA ABC, SEM NOME.
        QTest::newRow("empty text leaves out the rows without the column")
            << ClientFilter::Fantasia << "" << "" << false
            << QStringList{"MARIA SILVA", "MARCOS", "ANA MARTA", "SEM NOME"};
        QTest::newRow("a quote is searched for") << ClientFilter::Cliente << "JOSE D'" << ""
                                                 << false << QStringList{"JOSE D'AVILA"};
        QTest::newRow("an underscore is searched for") << ClientFilter::Cliente << "Z_" << ""
                                                       << false << QStringList{"Z_1"};
        QTest::newRow("a percent sign is searched for") << ClientFilter::Cliente << "Z%" << ""
                                                        << false << QStringList{"Z%2"};
        QTest::newRow("a percent sign in an address")
            << ClientFilter::Endereco << "RUA %" << "" << false << none;
    }
    void searches()
    {
        QFETCH(ClientFilter, filter);
        QFETCH(QString, text);
        QFETCH(QString, city);
        QFETCH(bool, bySeller);
        QFETCH(QStringList, expected);
        ClientSearchOptions options;
        options.filter = filter;
        options.text = text;
        // An empty city in the table means no city condition, not a search for a blank city.
        if (!city.isEmpty())
            options.city = city;
        // The seller is set only for bySeller rows, and it is always sellerDani.
        if (bySeller)
            options.seller = sellerDani;
        // The grid takes the order searchOrder gives for the filter, for example the first phone
        // for Telefone.
        const auto grid = namesGrid(ClientStore::searchOrder(filter));
        store().showClients(*grid, options);
        QCOMPARE(namesOf(*grid), expected);
    }

    // Both the text and the city carry quote marks. Neither "1=1" nor "LAVRAS" may appear in the
    // count or first-page statement, which shows both reach the database only as bound values. No
    // phone starts with that text and no city equals that string, so the grid is empty.
    void searchTextIsNeverPartOfTheStatement()
    {
        ClientSearchOptions options;
        options.filter = ClientFilter::Telefone;
        options.text = QStringLiteral("X') or 1=1 -- ");
        options.city = QStringLiteral("LAVRAS' or 'a'='a");
        const auto grid = namesGrid(ClientStore::searchOrder(options.filter));
        store().showClients(*grid, options);
        for (const QString &statement :
             {grid->countStatement(), grid->pageStatement(0, PagedQueryModel::pageSize)}) {
            QVERIFY(!statement.contains(QStringLiteral("1=1")));
            QVERIFY(!statement.contains(QStringLiteral("LAVRAS")));
        }
        QVERIFY(namesOf(*grid).isEmpty());
    }

    void openingListsEveryClientByCode()
    {
        // The order is by code, which follows insert order. So the first name is MARIA SILVA and
        // the last is the trade-name-only client, ten names in all.
        const auto grid = namesGrid(ClientStore::allClientsOrder());
        store().showAllClients(*grid);
        const QStringList names = namesOf(*grid);
        QCOMPARE(names.size(), 10);
        QCOMPARE(names.first(), QStringLiteral("MARIA SILVA"));
        QCOMPARE(names.last(), QStringLiteral("SEM NOME"));
    }

    void citiesAndSellers()
    {
        QStringList cities;
        for (const QVariant &city : store().cities())
            cities << (city.isNull() ? QStringLiteral("<null>") : city.toString());
        QCOMPARE(cities, (QStringList{"<null>", "BH", "LAVRAS"}));

        QStringList sellers;
        QList<qint64> codes;
        for (const ClientStore::Seller &seller : store().sellers()) {
            sellers << seller.name;
            codes << seller.code;
        }
        // A one-letter name and a seller without commission are left out; the nickname wins.
        QCOMPARE(sellers, (QStringList{"BR", "DANI"}));
        // The codes come back in the same order as the names.
        QCOMPARE(codes, (QList<qint64>{sellerBruno, sellerDani}));
    }

    void openReceivablesOfOneClient()
    {
        const Sql sql(*env->conexao);
        const qint64 client = addClient({{"cliente", "DEVEDOR"}});
        const qint64 other = addClient({{"cliente", "OUTRO"}});
        // Row 10 is unpaid and due three days ago. Row 11 is paid, row 12 has moeda 9, and row 13
        // belongs to the other client.
        sql.exec("insert into contasreceber (numped, codcli, moeda, vlliq, dtvencimento, "
                 "dtquitacao) values (10, ?, 1, 100.5, current_date - interval 3 day, null), "
                 "(11, ?, 2, 50, current_date, current_date), "
                 "(12, ?, 9, 70, current_date, null), "
                 "(13, ?, 1, 80, current_date, null)",
                 {client, client, client, other});
        const auto grid = receivablesGrid();
        store().showOpenReceivables(*grid, client);
        // The paid one, the one of another client and one without a means of payment stay out.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->value(0, "numped").toInt(), 10);
        QCOMPARE(grid->value(0, "moeda").toString(), QStringLiteral("DINHEIRO"));
        // Unpaid and due three days before today, so dias is 3.
        QCOMPARE(grid->value(0, "dias").toInt(), 3);
        QCOMPARE(grid->value(0, "vlliq").toDouble(), 100.5);
    }

    void paidReceivablesOfOneClient()
    {
        const Sql sql(*env->conexao);
        const qint64 client = addClient({{"cliente", "PAGADOR"}});
        const qint64 other = addClient({{"cliente", "OUTRO PAGADOR"}});
        // Row 20 was due five days ago and paid two days ago. Row 21 is due today and was paid
        // yesterday. Row 22 is unpaid, and row 23 belongs to the other client.
        sql.exec("insert into contasreceber (numped, codcli, moeda, vlliq, dtvencimento, "
                 "dtquitacao) values "
                 "(20, ?, 1, 40, current_date - interval 5 day, current_date - interval 2 day), "
                 "(21, ?, 2, 50, current_date, current_date - interval 1 day), "
                 "(22, ?, 1, 60, current_date - interval 9 day, null), "
                 "(23, ?, 1, 70, current_date, current_date)",
                 {client, client, client, other});
        const auto grid = receivablesGrid();
        store().showPaidReceivables(*grid, client);
        QCOMPARE(grid->rowCount(), 2);
        // By due date; the delay is how late it was paid, negative when paid early.
        QCOMPARE(grid->value(0, "numped").toInt(), 20);
        QCOMPARE(grid->value(0, "dtquitacao").toDate(), QDate::currentDate().addDays(-2));
        // Due at day -5 and paid at day -2, so 3 days late. Row 21, due at 0 and paid at -1, gives
        // -1. The rows are ordered by due date, so -5 comes before 0.
        QCOMPARE(grid->value(0, "dias").toInt(), 3);
        QCOMPARE(grid->value(1, "numped").toInt(), 21);
        QCOMPARE(grid->value(1, "moeda").toString(), QStringLiteral("CHEQUE"));
        QCOMPARE(grid->value(1, "dias").toInt(), -1);
    }

    void creditSummaryOfOneClient()
    {
        const Sql sql(*env->conexao);
        const qint64 client = addClient({{"cliente", "CREDITO"}});
        const qint64 other = addClient({{"cliente", "OUTRO CREDITO"}});
        const qint64 empty = addClient({{"cliente", "SEM TITULOS"}});
        // A null bound day count gives a null date, which is how a null field leaves billed or
        // paid empty.
        const QString insert = QStringLiteral(
            "insert into contasreceber (codcli, moeda, vlliq, dtfaturamento, dtvencimento, "
            "dtquitacao) values (?, ?, ?, current_date + interval ? day, "
            "current_date + interval ? day, current_date + interval ? day)");
        const QDate today = QDate::currentDate();
        struct Receivable
        {
            qint64 client;
            int moeda;
            double value;
            QVariant billed, due, paid;  // days from today; null when the column is null
        };
        const QVariant none;
        const QList<Receivable> receivables = {
            {client, 1, 1000.5, -40, -10, none},   // overdue 10 days
            {client, 9, 49.5, -33, -3, none},      // overdue, means of payment unknown
            {client, 2, 200, -5, 5, none},         // open, not yet due
            {client, 1, 30, none, 0, none},        // due today: not overdue; never billed
            {client, 1, 70, -2, -20, -1},          // paid late
            {client, 1, 15, -2, -4, -2},           // paid, billed the same day, entered later
            {other, 1, 5000, 0, -100, none},       // another client's
        };
        for (const Receivable &r : receivables) {
            sql.exec(insert, {r.client, r.moeda, r.value, r.billed, r.due, r.paid});
        }

        const ClientCreditSummary summary = store().creditSummary(client);
        // Overdue means unpaid and due before today: 1000.5 + 49.5 = 1050 over 2 rows, the oldest
        // 10 days late. The moeda 9 row counts here. The row due today does not count as overdue.
        QCOMPARE(summary.overdue, 1050.0);
        QCOMPARE(summary.maxDaysOverdue, 10);
        QCOMPARE(summary.overdueCount, 2);
        // Open is every unpaid row: 1000.5 + 49.5 + 200 + 30 = 1280. Paid is 70 + 15 = 85, and the
        // total is 1280 + 85 = 1365. The other client's 5000 is never counted.
        QCOMPARE(summary.open, 1280.0);
        QCOMPARE(summary.paid, 85.0);
        QCOMPARE(summary.totalServices, 1365.0);
        // The latest billing day is -2, and two rows share it. The value 15 comes from the row
        // inserted later.
        QCOMPARE(summary.lastServiceDate, today.addDays(-2));
        QVERIFY(summary.lastServiceValue);
        QCOMPARE(*summary.lastServiceValue, 15.0);

        // A client with no receivables gives zeros, an invalid date and an empty optional rather
        // than failing.
        const ClientCreditSummary nothing = store().creditSummary(empty);
        QCOMPARE(nothing.overdue, 0.0);
        QCOMPARE(nothing.maxDaysOverdue, 0);
        QCOMPARE(nothing.overdueCount, 0);
        QCOMPARE(nothing.open, 0.0);
        QCOMPARE(nothing.paid, 0.0);
        QCOMPARE(nothing.totalServices, 0.0);
        QVERIFY(!nothing.lastServiceDate.isValid());
        QVERIFY(!nothing.lastServiceValue);
    }

    void creditSummaryTotalsAreRoundedToCents()
    {
        // Sums of floating values must not show 0,30000000000000004 as more than 0,30.
        const Sql sql(*env->conexao);
        const qint64 client = addClient({{"cliente", "CENTAVOS"}});
        // Three rows of 0.1, each due yesterday.
        for (int i = 0; i < 3; ++i)
            sql.exec("insert into contasreceber (codcli, moeda, vlliq, dtvencimento) values "
                     "(?, 1, 0.1, current_date - interval 1 day)",
                     {client});
        const ClientCreditSummary summary = store().creditSummary(client);
        QCOMPARE(summary.overdue, 0.3);
        QCOMPARE(summary.open, 0.3);
        QCOMPARE(summary.overdueCount, 3);
        QCOMPARE(summary.maxDaysOverdue, 1);
    }

    // An entry cancelled at the block settlement is no debt: neither list nor the summary
    // counts it.
    void cancelledEntriesAreLeftOut()
    {
        const Sql sql(*env->conexao);
        const qint64 client = addClient({{"cliente", "CANCELADO"}});
        // Rows 30 and 32 have ativo 'N'. Row 33 has a null ativo, yet it still counts, so only 'N'
        // marks a cancelled entry.
        sql.exec("insert into contasreceber (numped, codcli, moeda, vlliq, dtvencimento, "
                 "dtquitacao, ativo) values "
                 "(30, ?, 2, 500, current_date - interval 4 day, null, 'N'), "
                 "(31, ?, 2, 40, current_date - interval 4 day, null, 'S'), "
                 "(32, ?, 1, 60, current_date, current_date, 'N'), "
                 "(33, ?, 1, 25, current_date, current_date, null)",
                 {client, client, client, client});
        const auto open = receivablesGrid();
        store().showOpenReceivables(*open, client);
        QCOMPARE(open->rowCount(), 1);
        QCOMPARE(open->value(0, "numped").toInt(), 31);
        const auto paid = receivablesGrid();
        store().showPaidReceivables(*paid, client);
        QCOMPARE(paid->rowCount(), 1);
        QCOMPARE(paid->value(0, "numped").toInt(), 33);
        const ClientCreditSummary summary = store().creditSummary(client);
        // Only row 31 is open and overdue (40), and only row 33 is paid (25), so the total is 65.
        QCOMPARE(summary.open, 40.0);
        QCOMPARE(summary.overdue, 40.0);
        QCOMPARE(summary.paid, 25.0);
        QCOMPARE(summary.totalServices, 65.0);
    }

    void daysOverdueText_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        // Zero days gives an empty text, one day the singular, and more days the plural.
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "1 dia";
        QTest::newRow("many") << 45 << "45 dias";
    }
    void daysOverdueText()
    {
        QFETCH(int, days);
        QFETCH(QString, expected);
        QCOMPARE(formatDaysOverdue(days), expected);
    }

    void mapSearchCarriesTheWholeAddress_data()
    {
        QTest::addColumn<QStringList>("parts");  // endereço, número, bairro, cidade, UF
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << QStringList{"RUA A", "10", "CENTRO", "LAVRAS", "MG"}
                               << "RUA A, 10, CENTRO, LAVRAS, MG" << true;
        // The street holds "&", "#" and "%", and the number holds "+". Every one of them must be
        // percent-encoded and come back intact.
        QTest::newRow("delimiters and accents")
            << QStringList{"RUA SÃO JOÃO & FILHOS #2", "10+1", "JARDIM 50%", "SÃO PAULO", "SP"}
            << "RUA SÃO JOÃO & FILHOS #2, 10+1, JARDIM 50%, SÃO PAULO, SP" << true;
        // Each part is trimmed, and empty or blank parts are dropped together with their
        // separator.
        QTest::newRow("empty parts left out") << QStringList{"AV. B ", "", " ", "BH", ""}
                                              << "AV. B, BH" << true;
        // The query is still built without a street or a city, but the address is not usable.
        QTest::newRow("no street") << QStringList{"", "10", "CENTRO", "LAVRAS", "MG"}
                                   << "10, CENTRO, LAVRAS, MG" << false;
        // The bairro is empty and the city is only a blank, so the city counts as missing.
        QTest::newRow("no city") << QStringList{"RUA A", "10", "", " ", "MG"} << "RUA A, 10, MG"
                                 << false;
    }
    void mapSearchCarriesTheWholeAddress()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, query);
        QFETCH(bool, usable);
        const ClientAddress address{parts[0], parts[1], parts[2], parts[3], parts[4]};
        QCOMPARE(address.isUsable(), usable);
        const QUrl url = mapSearchUrl(address);
        const QString encoded = url.toString(QUrl::FullyEncoded);
        const QString prefix = QStringLiteral("https://www.openstreetmap.org/search?query=");
        QVERIFY2(encoded.startsWith(prefix), qPrintable(encoded));
        // One query value: nothing of the address may pass as a delimiter or a blank, and a
        // "+" must not reach the site as a blank.
        const QString value = encoded.mid(prefix.size());
        for (const QChar c : {u'&', u'#', u' ', u'+', u'=', u';', u'?'})
            QVERIFY2(!value.contains(c), qPrintable(value));
        // FullyEncoded output is pure ASCII, so toLatin1 loses nothing, and the accents come back
        // from their UTF-8 percent escapes.
        QCOMPARE(QUrl::fromPercentEncoding(value.toLatin1()), query);
        // QUrlQuery must read the same single value back, which shows no part of the address split
        // it into items.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
                 query);
    }
};

// Creates the application and runs every private slot in declaration order. The moc include is
// needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestClientLogic)
#include "tst_clientlogic.moc"
