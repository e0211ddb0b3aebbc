#include "core/sql.h"
#include "registries/clientlogic.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace kav;
using namespace kav::test;

Q_DECLARE_METATYPE(kav::ClientFilter)

class TestClientLogic : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    qint64 sellerBruno = 0;
    qint64 sellerDani = 0;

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

    // The names the listing gives, in its order (a client without a name shows its trade name).
    QStringList namesOf(const ClientListing &listing)
    {
        QStringList names;
        for (const auto &row : Sql(*env->conexao).rows(
                 listing.statement(QStringLiteral("ifnull(cliente, fantasia) nome")),
                 listing.values))
            names << row.value(0).toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        sql.exec("insert into cadfunc (nome, recebecomissao) values ('A', 'S')");
        sellerBruno = sql.insert(
            "insert into cadfunc (nome, Apelido, recebecomissao) values ('BRUNO', 'BR', 'S')");
        sql.exec("insert into cadfunc (nome, recebecomissao) values ('CARLA', 'N')");
        sellerDani = sql.insert("insert into cadfunc (nome, recebecomissao) values ('DANI', 'S')");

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
        addClient({{"cliente", "JOAO"}, {"tel2", "(11)2222-3333"}, {"endereco", "RUA 50% OFF"},
                   {"cidade", "BH"}});
        addClient({{"cliente", "JOSE D'AVILA"}, {"cidade", "LAVRAS"}});
        addClient({{"cliente", "PEDRO"}, {"tel1", "(11)97777-0000"}, {"cidade", "BH"}});
        addClient({{"cliente", "Z_1"}});
        addClient({{"cliente", "ZA1"}});
        addClient({{"cliente", "Z%2"}});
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
        QTest::newRow("MAR: names that begin with it, by name")
            << ClientFilter::Cliente << "MAR" << "" << false
            << QStringList{"MARCOS", "MARIA SILVA"};
        QTest::newRow("JO") << ClientFilter::Cliente << "JO" << "" << false
                            << QStringList{"JOAO", "JOSE D'AVILA"};
        QTest::newRow("ABC: trade names, by trade name")
            << ClientFilter::Fantasia << "ABC" << "" << false
            << QStringList{"MARIA SILVA", "MARCOS"};
        QTest::newRow("lower case typed") << ClientFilter::Cliente << "mar" << "" << false
                                          << QStringList{"MARCOS", "MARIA SILVA"};
        QTest::newRow("CPF with its literals") << ClientFilter::CPF << "123.456" << "" << false
                                               << QStringList{"MARIA SILVA"};
        QTest::newRow("RG") << ClientFilter::RG << "MG" << "" << false
                            << QStringList{"MARIA SILVA"};
        QTest::newRow("CNPJ") << ClientFilter::CNPJ << "12.345" << "" << false
                              << QStringList{"MARCOS"};
        QTest::newRow("IE") << ClientFilter::IE << "001" << "" << false << QStringList{"MARCOS"};
        QTest::newRow("Telefone: either phone, by the first phone")
            << ClientFilter::Telefone << "(11)" << "" << false
            << QStringList{"JOAO", "PEDRO", "MARIA SILVA", "ANA MARTA", "MARCOS"};
        QTest::newRow("Telefone within a city narrows both phones")
            << ClientFilter::Telefone << "(11)" << "LAVRAS" << false
            << QStringList{"MARIA SILVA", "MARCOS"};
        QTest::newRow("Endereço") << ClientFilter::Endereco << "RUA" << "" << false
                                  << QStringList{"JOAO", "MARIA SILVA", "MARCOS"};
        QTest::newRow("city") << ClientFilter::Cliente << "" << "LAVRAS" << false
                              << QStringList{"JOSE D'AVILA", "MARCOS", "MARIA SILVA"};
        QTest::newRow("city and text") << ClientFilter::Cliente << "MAR" << "BH" << false << none;
        QTest::newRow("seller") << ClientFilter::Cliente << "" << "" << true
                                << QStringList{"ANA MARTA", "MARCOS"};
        QTest::newRow("seller and city") << ClientFilter::Cliente << "" << "BH" << true
                                         << QStringList{"ANA MARTA"};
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
        if (!city.isEmpty())
            options.city = city;
        if (bySeller)
            options.seller = sellerDani;
        QCOMPARE(namesOf(clientSearch(options)), expected);
    }

    void searchTextIsNeverPartOfTheStatement()
    {
        ClientSearchOptions options;
        options.filter = ClientFilter::Telefone;
        options.text = QStringLiteral("X') or 1=1 -- ");
        options.city = QStringLiteral("LAVRAS' or 'a'='a");
        const ClientListing listing = clientSearch(options);
        QVERIFY(!listing.fromWhere.contains(QStringLiteral("1=1")));
        QVERIFY(!listing.fromWhere.contains(QStringLiteral("LAVRAS")));
        QVERIFY(namesOf(listing).isEmpty());
    }

    void openingListsEveryClientByCode()
    {
        const QStringList names = namesOf(allClientsListing());
        QCOMPARE(names.size(), 10);
        QCOMPARE(names.first(), QStringLiteral("MARIA SILVA"));
        QCOMPARE(names.last(), QStringLiteral("SEM NOME"));
    }

    void citiesAndSellers()
    {
        QStringList cities;
        for (const auto &row : Sql(*env->conexao).rows(clientCitiesStatement()))
            cities << (row.value(0).isNull() ? QStringLiteral("<null>") : row.value(0).toString());
        QCOMPARE(cities, (QStringList{"<null>", "BH", "LAVRAS"}));

        QStringList sellers;
        for (const auto &row : Sql(*env->conexao).rows(clientSellersStatement()))
            sellers << row.value(1).toString();
        // A one-letter name and a seller without commission are left out; the nickname wins.
        QCOMPARE(sellers, (QStringList{"BR", "DANI"}));
    }

    void openReceivablesOfOneClient()
    {
        const Sql sql(*env->conexao);
        const qint64 client = addClient({{"cliente", "DEVEDOR"}});
        const qint64 other = addClient({{"cliente", "OUTRO"}});
        sql.exec("insert into contasreceber (numped, codcli, moeda, vlliq, dtvencimento, "
                 "dtquitacao) values (10, ?, 1, 100.5, current_date - interval 3 day, null), "
                 "(11, ?, 2, 50, current_date, current_date), "
                 "(12, ?, 9, 70, current_date, null), "
                 "(13, ?, 1, 80, current_date, null)",
                 {client, client, client, other});
        const auto rows = sql.rows(openReceivablesStatement(), {client});
        // The paid one, the one of another client and one without a means of payment stay out.
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].value("numped").toInt(), 10);
        QCOMPARE(rows[0].value("moeda").toString(), QStringLiteral("DINHEIRO"));
        QCOMPARE(rows[0].value("dias").toInt(), 3);
        QCOMPARE(rows[0].value("vlliq").toDouble(), 100.5);
    }
};

QTEST_MAIN(TestClientLogic)
#include "tst_clientlogic.moc"
