/*
 * Checks the product logic and the product store. This covers the price read from the end of a
 * description, the three linked price boxes (firm price, suggested price and commission), and the
 * product search a ProductStore runs into a grid. initTestCase fills fifteen products and some
 * invoice rows once. found() writes the vehicle resale setting, builds a grid with listOrder, has
 * the store fill it and reads back the codes. The later tests check that typed text is bound, that
 * the settings row decides vehicle resale, and that searched columns lead indexes. The last test
 * adds 300 products, which no earlier search expects, and Qt Test runs it after them.
 */
#include "core/formats.h"
#include "core/pagedquerymodel.h"
#include "core/sql.h"
#include "registries/productlogic.h"
#include "stores/productstore.h"
#include "support/testdatabase.h"

#include <QtTest>
#include <algorithm>

using namespace kav;
using namespace kav::test;

using Codes = QList<int>;
// Lets ProductSearch be a data column and a QFETCH type.
Q_DECLARE_METATYPE(ProductSearch)

class TestProductLogic : public QObject
{
    Q_OBJECT
private:
    // Owns the test database. It exists only between initTestCase and cleanupTestCase.
    std::unique_ptr<TestEnvironment> env;

    // The settings row says whether the firm resells vehicles; the store reads it on each search.
    void setVehicleResale(const QVariant &stored)
    {
        // Updates every row of cadparametos. A null QVariant stores null, which vehicleResale()
        // reads as resale.
        Sql(*env->conexao).exec("update cadparametos set RevendaVeiculos=?", {stored});
    }
    // A grid of the codes only, in the list's order.
    std::unique_ptr<PagedQueryModel> codesGrid()
    {
        return std::make_unique<PagedQueryModel>(
            *env->conexao, QList<GridColumn>{{QStringLiteral("codprod"), QStringLiteral("Código")}},
            ProductStore::listOrder());
    }
    // The codes the store shows for a search, in the list's order.
    Codes found(const ProductSearch &search, bool vehicleResale)
    {
        // The setting is written before each search because the store reads it during
        // showProducts.
        setVehicleResale(vehicleResale ? QStringLiteral("S") : QStringLiteral("N"));
        const auto grid = codesGrid();
        ProductStore(*env->conexao).showProducts(*grid, search);
        Codes codes;
        for (int row = 0; row < grid->rowCount(); ++row)
            codes << grid->value(row, QStringLiteral("codprod")).toInt();
        return codes;
    }
    // Sorted codes let the data rows list expectations in ascending code order whatever the list's
    // order. searchIsInDescriptionOrder checks the real order.
    static Codes sorted(Codes codes)
    {
        std::sort(codes.begin(), codes.end());
        return codes;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        // Notable rows: 70 and 61 are deleted, 3 is a service and raw material, 112 has 'I' in
        // both revenda and materiaprima, 50 to 53 are vehicles, 60 has a null description and 63
        // has materiaprima 'I'.
        const Sql sql(*env->conexao);
        // codprod, descricao, codfabricante, ean13, Referencia, aplicacao, VQchassi, VQxCor,
        // revenda, materiaprima, qtestoque, Excluido, Veiculo
        sql.exec(
            "insert into cadprod (codprod, descricao, codfabricante, ean13, Referencia, aplicacao,"
            " VQchassi, VQxCor, revenda, materiaprima, qtestoque, Excluido, Veiculo) values"
            " (12, 'BATOM VERMELHO', 'FAB12', '789100', 'REF-A', 'LABIOS', null, null, 'S', 'N', 5, 'N', 'N'),"
            " (120, 'BATERIA 60A', 'FAB120', '789200', 'REF-B', 'CARRO', null, null, 'S', 'N', 0, 'N', 'N'),"
            " (1234, 'CREME', null, null, null, null, null, null, 'S', 'N', null, 'N', 'N'),"
            " (70, 'BATOM ROSA', null, null, null, null, null, null, 'S', 'N', 3, 'S', 'N'),"
            " (3, 'ABATEDOR', null, null, null, null, null, null, 'N', 'S', -2, 'N', 'N'),"
            " (112, 'BAT_1', null, null, null, null, null, null, 'I', 'I', -1, 'N', 'N'),"
            " (50, 'BATMOVEL', null, null, null, null, '9BWZZZ377VT004251', 'PRATA', 'S', 'N', 1, 'N', 'S'),"
            " (51, 'BATMOTO', null, null, null, null, '9C2JC4110', 'PRETA', 'S', 'N', 0, 'N', 'S'),"
            " (52, 'BATCARRO', null, null, null, null, null, null, 'S', 'N', 0, 'N', 'S'),"
            " (53, 'BATJIPE', null, null, null, null, null, null, 'S', 'N', 0, 'N', 'S'),"
            " (80, 'D''AGUA', null, null, null, null, null, null, 'S', 'N', 0, 'N', 'N'),"
            " (60, null, null, null, null, null, null, null, 'S', 'N', 0, 'N', 'N'),"
            " (61, 'X', null, null, null, null, null, null, 'S', 'N', 0, 'S', 'N'),"
            " (62, ' Y ', null, null, null, null, null, null, 'S', 'N', 0, 'N', 'N'),"
            " (63, 'Z', null, null, null, null, null, null, 'S', 'I', 0, 'N', 'N')");
        // 50 is sold; 51's invoice was cancelled, 52's line came back, 53 only came in.
        sql.exec("insert into nfsaidas (numtranssaida, dtcancel, EntSai) values"
                 " (1, null, 'SAIDA'), (2, '2024-01-10', 'SAIDA'), (3, null, 'SAIDA'),"
                 " (4, null, 'ENTRADA')");
        // Product 12 is on a live sale too, yet it still shows in BAT searches, so only rows with
        // Veiculo 'S' are hidden as sold.
        sql.exec("insert into nfsaidasitens (numtranssaida, codprod, Devolvido) values"
                 " (1, 50, 'N'), (2, 51, 'N'), (3, 52, 'S'), (4, 53, 'N'), (1, 12, 'N')");
    }
    void cleanupTestCase() { env.reset(); }

    void readsThePriceAtTheEndOfTheDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("firm");
        const int none = int(DescriptionPrice::Result::None);
        const int found = int(DescriptionPrice::Result::Found);
        const int bad = int(DescriptionPrice::Result::NotANumber);
        // 49,90 × 0.7 = 34,93 and 1.234,50 × 0.7 = 864,15, so in both found rows the firm price is
        // 70% of the suggested one.
        QTest::newRow("price after 0") << "PERFUME FLORAL 049,90" << found << "49,90" << "34,93";
        QTest::newRow("grouped") << "KIT 01.234,50" << found << "1.234,50" << "864,15";
        QTest::newRow("no zero") << "SABONETE" << none << "" << "";
        // A text with no zero, or whose zero is its last character, gives None.
        QTest::newRow("zero is last") << "CREME 10" << none << "" << "";
        QTest::newRow("not a number") << "CREME 100ML" << bad << "" << "";
        QTest::newRow("space after zero") << "PERFUME 0 5" << bad << "" << "";
        // Trailing blanks are ignored, so these match their rows without blanks.
        QTest::newRow("blanks after the price") << "PERFUME FLORAL 049,90  " << found << "49,90"
                                                << "34,93";
        QTest::newRow("zero is last before blanks") << "CREME 10 " << none << "" << "";
        QTest::newRow("empty") << "" << none << "" << "";
    }
    void readsThePriceAtTheEndOfTheDescription()
    {
        QFETCH(QString, description);
        QFETCH(int, result);
        QFETCH(QString, suggested);
        QFETCH(QString, firm);
        const DescriptionPrice price = priceFromDescription(description);
        QCOMPARE(int(price.result), result);
        if (price.result == DescriptionPrice::Result::Found) {
            QCOMPARE(formatMoney(price.suggested), suggested);
            QCOMPARE(formatMoney(price.firm), firm);
        }
        if (price.result == DescriptionPrice::Result::NotANumber)
            QVERIFY(price.message.contains(u'"' + price.text + u'"'));
    }

    void firmPriceGivesTheCommission_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("commission");
        // Commission = (suggested − firm) / suggested in percent. 70 of 100 gives 30. 864,15 of
        // 1.234,50 gives 370,35 / 1.234,50 = 30. A firm of 120 over a suggested 100 gives −20.
        QTest::newRow("70 of 100") << "70" << "100" << "30,00";
        QTest::newRow("grouped boxes") << "864,15" << "1.234,50" << "30,00";
        QTest::newRow("firm above suggested") << "120,00" << "100,00" << "-20,00";
    }
    void firmPriceGivesTheCommission()
    {
        QFETCH(QString, firm);
        QFETCH(QString, suggested);
        QFETCH(QString, commission);
        // The commission box starts at "99", so the expected value shows it is recomputed, not
        // kept.
        const PriceOutcome outcome = leaveFirmPrice({1, 2, 3}, {firm, suggested, "99"});
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.boxes.commission, commission);
        // The stored prices come from parsing the boxes, and the firm box is shown back in money
        // format.
        QCOMPARE(outcome.prices.firm, *parseMoney(firm));
        QCOMPARE(outcome.prices.suggested, *parseMoney(suggested));
        QCOMPARE(outcome.boxes.firm, formatMoney(*parseMoney(firm)));
    }

    void commissionGivesTheFirmPrice_data()
    {
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("firm");
        // Firm = suggested × (1 − commission / 100): 80 × 0.75 = 60, 2.000 × 0.75 = 1.500, and a
        // zero commission keeps 80.
        QTest::newRow("25 of 80") << "25" << "80" << "60,00";
        QTest::newRow("grouped") << "25,00" << "2.000,00" << "1.500,00";
        QTest::newRow("none") << "0" << "80,00" << "80,00";
    }
    void commissionGivesTheFirmPrice()
    {
        QFETCH(QString, commission);
        QFETCH(QString, suggested);
        QFETCH(QString, firm);
        // The firm box's "1,00" must be replaced by the computed price.
        const PriceOutcome outcome = leaveCommission({}, {"1,00", suggested, commission});
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.boxes.firm, firm);
        QCOMPARE(outcome.prices.commission, *parseMoney(commission));
        QCOMPARE(outcome.boxes.suggested, formatMoney(*parseMoney(suggested)));
    }

    void suggestedPriceShowsTheWorkingPrices()
    {
        // Leaving the suggested box only shows the stored prices, each in money format with two
        // decimals.
        const PriceOutcome outcome = leaveSuggestedPrice({70, 100, 30});
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.boxes.firm, QStringLiteral("70,00"));
        QCOMPARE(outcome.boxes.suggested, QStringLiteral("100,00"));
        QCOMPARE(outcome.boxes.commission, QStringLiteral("30,00"));
    }

    void aBoxThatIsNotANumberStopsTheComputation_data()
    {
        QTest::addColumn<bool>("leavingFirm");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("named");
        // The message names the label of the box that failed to read. An empty or zero suggested
        // price is refused as well, since the commission is a share of it.
        QTest::newRow("firm letters") << true << "abc" << "100" << "30" << "Preço ZB:";
        QTest::newRow("suggested empty") << true << "70" << "" << "30" << "Preço Sugerido de venda:";
        QTest::newRow("suggested zero") << true << "70" << "0,00" << "30" << "Preço Sugerido de venda:";
        QTest::newRow("commission letters") << false << "70" << "100" << "x" << "% de Comissão";
        // "7o" ends in a letter o, and "1,2,3" has two commas. Both fail even when the commission
        // box is the one being left.
        QTest::newRow("firm bad on commission") << false << "7o" << "100" << "30" << "Preço ZB:";
        QTest::newRow("suggested bad on commission") << false << "70" << "1,2,3" << "30" << "Preço Sugerido de venda:";
    }
    void aBoxThatIsNotANumberStopsTheComputation()
    {
        QFETCH(bool, leavingFirm);
        QFETCH(QString, firm);
        QFETCH(QString, suggested);
        QFETCH(QString, commission);
        QFETCH(QString, named);
        const PriceBoxes boxes{firm, suggested, commission};
        const PriceOutcome outcome = leavingFirm ? leaveFirmPrice({1, 2, 3}, boxes)
                                                 : leaveCommission({1, 2, 3}, boxes);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(named), qPrintable(outcome.message));
    }

    void searchFindsWhatTheOptionsAskFor_data()
    {
        using C = ProductSearch::Column;
        using K = ProductSearch::Kind;
        using S = ProductSearch::Stage;
        QTest::addColumn<ProductSearch>("search");
        QTest::addColumn<bool>("vehicleResale");
        QTest::addColumn<Codes>("expected");
        auto text = [](const QString &t, C column = C::Descricao) {
            ProductSearch s;
            s.text = t;
            s.column = column;
            return s;
        };
        // BAT is a prefix, so ABATEDOR stays out. Deleted 70 is hidden, and 50 is hidden as a sold
        // vehicle because the firm resells vehicles.
        QTest::newRow("BAT, default boxes") << text("BAT") << true << Codes{12, 51, 52, 53, 112, 120};
        // With resale off, the sold vehicle 50 shows again.
        QTest::newRow("BAT, firm sells no vehicles") << text("BAT") << false
                                                     << Codes{12, 50, 51, 52, 53, 112, 120};
        {
            ProductSearch s = text("BAT");
            s.hideSoldVehicles = false;
            QTest::newRow("BAT, sold vehicles shown") << s << true << Codes{12, 50, 51, 52, 53, 112, 120};
            s = text("BAT");
            s.hideDeleted = false;
            QTest::newRow("BAT, deleted shown") << s << true << Codes{12, 51, 52, 53, 70, 112, 120};
        }
        // Only BAT_1 starts with the literal "BAT_". A wildcard "_" would also have found BATOM,
        // BATERIA and the vehicles.
        QTest::newRow("underscore is literal") << text("BAT_") << true << Codes{112};
        // Product 80 is stored as D'AGUA; its "''" is the SQL literal for one quote.
        QTest::newRow("quote in the text") << text("D'A") << true << Codes{80};
        QTest::newRow("lower case text") << text("batom") << true << Codes{12};
        // Codes are matched as text prefixes: 12, 120 and 1234 start with "12", but 112 does not.
        QTest::newRow("code by leading digits") << text("12", C::CodInterno) << true
                                                << Codes{12, 120, 1234};
        QTest::newRow("manufacturer code") << text("FAB12", C::CodFabricante) << true << Codes{12, 120};
        QTest::newRow("bar code") << text("7891", C::CodBarras) << true << Codes{12};
        QTest::newRow("reference") << text("REF-", C::Referencia) << true << Codes{12, 120};
        QTest::newRow("application") << text("CAR", C::Aplicacao) << true << Codes{120};
        // The sold vehicle stays hidden even when its own chassis is searched.
        QTest::newRow("chassis of a sold vehicle") << text("9BW", C::Chassi) << true << Codes{};
        QTest::newRow("chassis") << text("9C2", C::Chassi) << true << Codes{51};
        QTest::newRow("vehicle colour") << text("PRE", C::CorVeiculo) << true << Codes{51};
        const QList<std::tuple<const char *, K, Codes>> kinds = {
            {"service", K::Servico, {3}},
            {"goods", K::Mercadoria, {12, 51, 52, 53, 62, 63, 80, 120, 1234}},
            {"fixed asset", K::Imobilizado, {112}},
            {"every kind", K::Todos, {3, 12, 51, 52, 53, 62, 63, 80, 112, 120, 1234}}};
        for (const auto &[name, kind, codes] : kinds) {
            ProductSearch s;
            s.kind = kind;
            QTest::newRow(name) << s << true << codes;
        }
        const QList<std::tuple<const char *, S, Codes>> stages = {
            {"raw material", S::MateriaPrima, {3}},
            {"unfinished", S::Inacabado, {63, 112}},
            {"finished", S::Final, {12, 51, 52, 53, 62, 80, 120, 1234}}};
        for (const auto &[name, stage, codes] : stages) {
            ProductSearch s;
            s.stage = stage;
            QTest::newRow(name) << s << true << codes;
        }
        {
            ProductSearch s = text("BAT");
            s.onlyInStock = true;
            // Of the BAT rows with stock above zero, 70 is deleted and 50 is sold, which leaves
            // 12.
            QTest::newRow("in stock") << s << true << Codes{12};
            s = text("");
            s.onlyNegativeStock = true;
            // 3 has −2 and 112 has −1 in stock.
            QTest::newRow("negative stock") << s << true << Codes{3, 112};
            s.onlyInStock = true;
            // Both stock boxes are combined with "and", so no row can pass.
            QTest::newRow("both stock boxes") << s << true << Codes{};
        }
        {
            // The deleted "X" stays hidden: the filters bind to every row without a description.
            ProductSearch s = text("IGNORED", C::Chassi);
            s.onlyWithoutDescription = true;
            // 60, 62 and 63 have no chassis, yet they are found, so this box sets aside the text
            // and column of the search. The deleted and stage filters still apply.
            QTest::newRow("without description") << s << true << Codes{60, 62, 63};
            s.hideDeleted = false;
            QTest::newRow("without description, deleted shown") << s << true << Codes{60, 61, 62, 63};
            s.hideDeleted = true;
            s.stage = S::Inacabado;
            QTest::newRow("without description, unfinished") << s << true << Codes{63};
        }
    }
    void searchFindsWhatTheOptionsAskFor()
    {
        QFETCH(ProductSearch, search);
        QFETCH(bool, vehicleResale);
        QFETCH(Codes, expected);
        QCOMPARE(sorted(found(search, vehicleResale)), expected);
    }

    void searchIsInDescriptionOrder()
    {
        ProductSearch s;
        s.text = QStringLiteral("BATO");
        s.hideDeleted = false;
        // 70 sorts before 12 although its code is higher, which shows the order is by description.
        QCOMPARE(found(s, true), (Codes{70, 12}));  // BATOM ROSA, BATOM VERMELHO
    }

    // What is typed travels as a bound value, never as statement text.
    void typedTextIsBoundNotSpliced()
    {
        ProductSearch s;
        s.text = QStringLiteral("X' OR '1'='1");
        setVehicleResale(QStringLiteral("S"));
        const auto grid = codesGrid();
        ProductStore(*env->conexao).showProducts(*grid, s);
        QVERIFY(!grid->countStatement().contains(s.text));
        QVERIFY(!grid->pageStatement(0, PagedQueryModel::pageSize).contains(s.text));
        // The first bound value is the prefix pattern likePrefix builds from the typed text, and
        // that text appears in neither statement.
        QCOMPARE(grid->values().first().toString(), likePrefix(s.text));
        QCOMPARE(found(s, true), Codes{});
    }

    void vehicleResaleIsReadFromTheSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("resale");
        QTest::newRow("N") << "N" << false;
        QTest::newRow("S") << "S" << true;
        // A null setting counts as resale; only "N" turns it off.
        QTest::newRow("unset") << "" << true;
    }
    void vehicleResaleIsReadFromTheSettings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, resale);
        setVehicleResale(stored.isEmpty() ? QVariant() : QVariant(stored));
        QCOMPARE(ProductStore(*env->conexao).vehicleResale(), resale);
    }

    // Each column a search may choose leads an index, so a prefix search needs no table scan.
    void everySearchedColumnHasAnIndex()
    {
        const Sql sql(*env->conexao);
        for (const char *column : {"descricao", "codfabricante", "ean13", "Referencia", "aplicacao",
                                   "VQchassi", "VQxCor"}) {
            // seq_in_index = 1 requires the column to be the first of some index on cadprod.
            const int indexes = sql.scalar("select count(*) from information_schema.statistics"
                                           " where table_schema = database() and table_name = 'cadprod'"
                                           " and column_name = ? and seq_in_index = 1",
                                           {QString::fromLatin1(column)})
                                    .toInt();
            QVERIFY2(indexes > 0, column);
        }
    }

    // The usual search (live products by the start of the description) counts its rows from the
    // description index alone, without reading the products themselves.
    void descriptionCountReadsOnlyTheIndex()
    {
        const Sql sql(*env->conexao);
        // The 300 inserts run in one transaction, and one row in ten is deleted.
        Transaction work(*env->conexao);
        for (int i = 0; i < 300; ++i) {
            sql.exec("insert into cadprod (descricao, Excluido) values (?, ?)",
                     {QStringLiteral("%1 PRODUTO %2").arg(QChar(u'A' + i % 26)).arg(i),
                      i % 10 == 0 ? QStringLiteral("S") : QStringLiteral("N")});
        }
        work.commit();
        // The statistics are refreshed so the planner weighs the index against the grown table.
        sql.exec("analyze table cadprod");
        ProductSearch search;
        search.text = QStringLiteral("M");
        // Sold-vehicle hiding is off and resale is "N", so the count has no condition on invoices.
        search.hideSoldVehicles = false;
        setVehicleResale(QStringLiteral("N"));
        const auto grid = codesGrid();
        ProductStore(*env->conexao).showProducts(*grid, search);
        // The count exactly as the list's grid sends it.
        QSqlQuery plan = sql.exec(QStringLiteral("explain ") + grid->countStatement(),
                                  grid->values());
        QVERIFY(plan.next());
        const QString key = plan.value(QStringLiteral("key")).toString();
        const QString extra = plan.value(QStringLiteral("Extra")).toString();
        // The first plan row must use the description index.
        QCOMPARE(key, QStringLiteral("ix_cadprod_descricao"));
        // "Using index" alone, not "Using index condition" (which still reads each row).
        QVERIFY2(extra.split(QStringLiteral("; ")).contains(QStringLiteral("Using index")),
                 qPrintable(extra));
    }
};

QTEST_MAIN(TestProductLogic)
#include "tst_productlogic.moc"
