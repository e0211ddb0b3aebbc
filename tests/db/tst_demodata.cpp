/*
 * Checks the demo data loader against a live database: one shared schema is loaded once in
 * initTestCase and every later slot queries it for row counts, reference integrity, document check
 * digits, text masks and money that adds up across kits, blocks, client kits and receivables. Two
 * tests build a SideSchema of their own, one to make a load fail partway and one to load into a
 * schema that starts with a company but no users. Most checks are SQL that must return no rows,
 * reported through expectNone, or stored totals recomputed from their rows and compared with
 * sameMoney. Qt runs the slots in declaration order, so everything after
 * loadingAgainChangesNothing sees data loaded three times.
 */
#include "core/errors.h"
#include "core/sql.h"
#include "db/demodata.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <QtTest>

#include <map>
#include <memory>

using namespace kav;
using namespace kav::test;

namespace {

// Money columns come back as doubles, so equality is within half a cent: 10.004 and 10.000 match,
// 10.006 and 10.000 do not.
bool sameMoney(double a, double b)
{
    return qAbs(a - b) < 0.005;
}

// Keeps only the digits and drops mask characters, so "123.456.789-09" gives "12345678909".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar ch : text)
        if (ch.isDigit())
            digits += ch;
    return digits;
}

// Modulo-11 check digit over the first digits of a number, with weights falling to 2
// (CPF) or cycling 9..2 (CNPJ).
int checkDigit(const QString &digits, int count, bool cycleWeights)
{
    // Weights start at count + 1 for CPF (10 down to 2 over 9 digits, 11 down to 2 over 10) and at
    // count - 7 for CNPJ (5,4,3,2 then 9..2 over 12 digits, 6,5,4,3,2 then 9..2 over 13).
    int sum = 0;
    int weight = cycleWeights ? (count - 7) : (count + 1);
    for (int i = 0; i < count; ++i) {
        sum += digits.at(i).digitValue() * weight;
        weight = (cycleWeights && weight == 2) ? 9 : weight - 1;
    }
    // A remainder of 0 or 1 gives digit 0, any other gives 11 minus it: a sum of 103 leaves 4 and
    // gives 7, a sum of 100 leaves 1 and gives 0.
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

bool validCpf(const QString &masked)
{
    static const QRegularExpression mask(QStringLiteral("^\\d{3}\\.\\d{3}\\.\\d{3}-\\d{2}$"));
    const QString d = digitsOf(masked);
    // The mask is tested first, so d.at(0) is read only once d is known to hold eleven digits;
    // numbers of one repeated digit are rejected even though their check digits work out.
    if (!mask.match(masked).hasMatch() || d.count(d.at(0)) == d.size())
        return false;
    // The second check digit is computed over the first ten digits, so it covers the first check
    // digit as well.
    return checkDigit(d, 9, false) == d.at(9).digitValue()
           && checkDigit(d, 10, false) == d.at(10).digitValue();
}

bool validCnpj(const QString &masked)
{
    static const QRegularExpression mask(
        QStringLiteral("^\\d{2}\\.\\d{3}\\.\\d{3}/\\d{4}-\\d{2}$"));
    const QString d = digitsOf(masked);
    // Unlike validCpf, no repeated-digit rule is applied here; the mask alone guarantees the
    // fourteen digits the two checks read.
    if (!mask.match(masked).hasMatch())
        return false;
    return checkDigit(d, 12, true) == d.at(12).digitValue()
           && checkDigit(d, 13, true) == d.at(13).digitValue();
}

// Maps each table of the connection's current database, as named by information_schema, to its row
// count; two calls compare equal only when the same tables hold the same counts.
std::map<QString, int> rowCounts(const Sql &sql)
{
    std::map<QString, int> counts;
    const auto tables = sql.rows(QStringLiteral(
        "select table_name from information_schema.tables where table_schema = database()"));
    for (const QSqlRecord &table : tables) {
        const QString name = table.value(0).toString();
        // Table names are quoted with quoteIdentifier because they are spliced into the statement
        // text, not bound as parameters.
        counts[name] = sql.scalar(QStringLiteral("select count(*) from %1")
                                      .arg(quoteIdentifier(name)))
                           .toInt();
    }
    return counts;
}

// A schema of its own for the tests that must start from other states than the shared one.
struct SideSchema
{
    // name is declared before conexao, so it is set first; freshSchema then fills the new schema
    // through the new connection.
    explicit SideSchema(const QString &suffix)
        : name(testSchemaName() + suffix)
        , conexao(std::make_unique<TConexao>(serverInstallation(), QStringLiteral("side") + suffix))
    {
        freshSchema(*conexao, name);
    }
    // The destructor body runs before the members are destroyed, so the connection is still open
    // when the schema is dropped.
    ~SideSchema()
    {
        Sql(*conexao).exec(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(name)));
    }
    Sql sql() const { return Sql(*conexao); }

    QString name;
    std::unique_ptr<TConexao> conexao;
};

} // namespace

// Each slot is one test; initTestCase prepares the shared schema that all others read, and the
// side-schema tests keep their changes away from it.
class TestDemoData : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // Builds a fresh Sql over the shared connection on each call, so no Sql object outlives env.
    Sql sql() const { return Sql(*env->conexao); }

    // The rows a query finds must be none; the first few are shown when some are found.
    void expectNone(const QString &what, const QString &statement)
    {
        // The failure message shows at most five offending rows, each as field=value pairs, with
        // rows separated by " | ".
        const auto offenders = sql().rows(statement);
        QStringList shown;
        for (std::size_t i = 0; i < offenders.size() && i < 5; ++i) {
            QStringList values;
            for (int f = 0; f < offenders[i].count(); ++f)
                values << offenders[i].fieldName(f) + u'=' + offenders[i].value(f).toString();
            shown << values.join(u' ');
        }
        QVERIFY2(offenders.empty(), qPrintable(what + QStringLiteral(": ") + shown.join(" | ")));
    }

    // Reads the first column of a single-value statement as an int.
    int count(const QString &statement) { return sql().scalar(statement).toInt(); }

private slots:
    void initTestCase()
    {
        // The administrator is signed in before loading, so the load has a user to stamp on the
        // rows userStampsNameTheFirstUser checks.
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        loadDemoData(*env->conexao);
    }

    void everyTableHasRows()
    {
        const auto counts = rowCounts(sql());
        // More than 25 tables must exist, and every one of them must hold at least one row after
        // the load.
        QVERIFY(counts.size() > 25);
        for (const auto &[table, rows] : counts)
            QVERIFY2(rows > 0, qPrintable(table + QStringLiteral(" is empty")));
        // The sizes a realistic trial needs.
        QVERIFY(counts.at("cadprod") >= 35);
        QVERIFY(counts.at("cadcliente") >= 35);
        QVERIFY(counts.at("kits") >= 6);
        QVERIFY(counts.at("cadbloco") >= 3);
    }

    // Loading twice more must leave every table's count unchanged and keep a single demo_data
    // marker in kavelor_meta, so a repeated load adds nothing.
    void loadingAgainChangesNothing()
    {
        const auto before = rowCounts(sql());
        loadDemoData(*env->conexao);
        loadDemoData(*env->conexao);
        QCOMPARE(rowCounts(sql()), before);
        QCOMPARE(count("select count(*) from kavelor_meta where chave = 'demo_data'"), 1);
    }

    void aFailedLoadLeavesNothingBehind()
    {
        SideSchema side(QStringLiteral("_falha"));
        // Counts are taken before the column is dropped; dropping a column changes no counts, so
        // any difference afterwards comes from the failed load.
        const auto before = rowCounts(side.sql());
        // A column the expenses need is missing, so the load fails late, after most inserts.
        side.sql().exec(QStringLiteral("alter table despesabloco drop column documento"));
        // The load must raise DbError and leave all tables as they were, which shows the inserts
        // made before the failure are not kept.
        QVERIFY_THROWS_EXCEPTION(DbError, loadDemoData(*side.conexao));
        QCOMPARE(rowCounts(side.sql()), before);
    }

    void withoutUsersTheStampsStayEmptyAndACompanyIsKept()
    {
        // This schema has no users, so the loader has nobody to stamp rows with.
        SideSchema side(QStringLiteral("_semusuario"));
        side.sql().exec(QStringLiteral("insert into cadempresa (razaosocial) values (?)"),
                        {QStringLiteral("EMPRESA JÁ CADASTRADA")});
        loadDemoData(*side.conexao);
        const Sql s = side.sql();
        // The company inserted beforehand must stay the only one, with its name unchanged.
        QCOMPARE(s.scalar(QStringLiteral("select count(*) from cadempresa")).toInt(), 1);
        QCOMPARE(s.scalar(QStringLiteral("select razaosocial from cadempresa")).toString(),
                 QStringLiteral("EMPRESA JÁ CADASTRADA"));
        QVERIFY(s.scalar(QStringLiteral("select count(*) from kits")).toInt() > 0);
        // Kits still load, but both their user code and user name stay null, as does the expense
        // author.
        QCOMPARE(s.scalar(QStringLiteral("select count(*) from kits where codusuario is not null "
                                         "or usuario is not null")).toInt(), 0);
        QCOMPARE(s.scalar(QStringLiteral("select count(*) from despesabloco "
                                         "where codusulancamento is not null")).toInt(), 0);
    }

    // Each row names a table and the column holding the user who entered the row.
    void userStampsNameTheFirstUser_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("kits") << "kits" << "codusuario";
        QTest::newRow("kit lines") << "itenskit" << "codusuario";
        QTest::newRow("blocks") << "cadbloco" << "codusur";
        QTest::newRow("block settled by") << "cadbloco" << "codusurpretacaodecontas";
        QTest::newRow("loaded kits") << "kitbloco" << "codusur";
        QTest::newRow("client kits") << "clientekit" << "codusur";
        QTest::newRow("expenses") << "despesabloco" << "codusulancamento";
        QTest::newRow("receivables") << "contasreceber" << "codusur";
        QTest::newRow("clients") << "cadcliente" << "codusuario";
    }

    void userStampsNameTheFirstUser()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        const QString user = env->user.code;
        // The user code is spliced into the SQL text as it stands; at least one row must carry it.
        QVERIFY(count(QStringLiteral("select count(*) from %1 where %2 = %3")
                          .arg(table, column, user))
                > 0);
        // With <>, a null stamp counts in neither query, so this test allows empty stamps and only
        // forbids stamps of another user.
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 <> %3")
                           .arg(table, column, user)),
                 0);
    }

    // Each row pairs a child column with the column it refers to, both as table.column; required
    // means the child may never be null.
    void foreignCodesPointToRows_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("required");
        const auto link = [](const char *child, const char *parent, bool required) {
            // The child text doubles as the row's name, so a failure names the column at fault.
            QTest::newRow(child) << child << parent << required;
        };
        link("cadcliente.CodFunc", "cadfunc.codfunc", true);
        link("cadrotavenda.CodVendedor", "cadfunc.codfunc", true);
        link("cadveiculo.codrepresentante", "cadfunc.codfunc", true);
        link("cadsecao.coddepto", "caddepartamento.coddepto", true);
        link("cadprod.codsecao", "cadsecao.codsecao", false);
        link("cadprod.coddepto", "caddepartamento.coddepto", false);
        link("cadprod.codfornec", "cadfornec.codfornec", false);
        link("itenskit.codkit", "kits.codkit", true);
        link("itenskit.codprod", "cadprod.codprod", true);
        link("kits.codbloco", "cadbloco.codbloco", false);
        link("kits.codrevendedor", "cadfunc.codfunc", false);
        link("cadbloco.codrota", "cadrotavenda.CodRotaVenda", true);
        link("cadbloco.codfunc", "cadfunc.codfunc", true);
        link("cadbloco.codveiculo", "cadveiculo.codveiculo", true);
        link("cadbloco.codpromocao", "cadpromocoes.codpromocao", false);
        link("kitbloco.codbloco", "cadbloco.codbloco", true);
        link("kitbloco.codkit", "kits.codkit", true);
        link("clientekit.codbloco", "cadbloco.codbloco", true);
        link("clientekit.codkitbloco", "kitbloco.codkitbloco", true);
        link("clientekit.codkit", "kits.codkit", true);
        link("clientekit.codcli", "cadcliente.codcli", true);
        link("clientekit.codrepresentante", "cadfunc.codfunc", false);
        link("itensclientekit.codclientekit", "clientekit.codclientekit", true);
        link("itensclientekit.codprod", "cadprod.codprod", true);
        link("itensclientekit.codcli", "cadcliente.codcli", true);
        link("itensclientekit.codbloco", "cadbloco.codbloco", true);
        // The items of a client kit refer to the loaded kit through codkitbloco, not to the kit
        // itself.
        link("itensclientekit.codkit", "kitbloco.codkitbloco", true);
        link("despesabloco.codbloco", "cadbloco.codbloco", true);
        link("despesabloco.codusulancamento", "cadusuario.codusur", false);
        link("despesabloco.codusurcancelamento", "cadusuario.codusur", false);
        link("contasreceber.codbloco", "cadbloco.codbloco", true);
        link("contasreceber.codcli", "cadcliente.codcli", false);
        link("contasreceber.codfunc", "cadfunc.codfunc", true);
        link("contasreceber.codvendedor", "cadfunc.codfunc", true);
        link("contasreceber.moeda", "cadmoeda.codmoeda", true);
        link("contasreceber.codusur", "cadusuario.codusur", false);
        link("contaspagar.codfornec", "cadfornec.codfornec", true);
        link("contaspagar.codconta", "cadcontagerencial.codconta", true);
        link("nfsaidasitens.numtranssaida", "nfsaidas.numtranssaida", true);
        link("nfsaidasitens.codprod", "cadprod.codprod", true);
    }

    void foreignCodesPointToRows()
    {
        QFETCH(QString, child);
        QFETCH(QString, parent);
        QFETCH(bool, required);
        // section(u'.', 0, 0) takes the text before the first dot, so "itenskit.codkit" gives the
        // table itenskit.
        const QString childTable = child.section(u'.', 0, 0);
        const QString parentTable = parent.section(u'.', 0, 0);
        // A reference that is never filled would pass the orphan check trivially, so at least one
        // non-null value is required.
        QVERIFY(count(QStringLiteral("select count(*) from %1 where %2 is not null")
                          .arg(childTable, child))
                > 0);
        // A left join leaves the parent column null when no parent row matches; a non-null child
        // with a null parent is an orphan.
        QCOMPARE(count(QStringLiteral("select count(*) from %1 left join %2 on %3 = %4 "
                                      "where %3 is not null and %4 is null")
                           .arg(childTable, parentTable, child, parent)),
                 0);
        if (required)
            QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 is null")
                               .arg(childTable, child)),
                     0);
    }

    // company picks the CNPJ rules, otherwise the CPF rules apply.
    void documentsHaveValidCheckDigits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("company");
        QTest::newRow("client CPF") << "cadcliente" << "cpf" << false;
        QTest::newRow("client CNPJ") << "cadcliente" << "cnpj" << true;
        QTest::newRow("employee CPF") << "cadfunc" << "cpf" << false;
        QTest::newRow("vehicle owner CPF") << "cadveiculo" << "cpfproprietario" << false;
        QTest::newRow("company CNPJ") << "cadempresa" << "cnpj" << true;
        QTest::newRow("supplier CNPJ") << "cadfornec" << "cgc" << true;
    }

    void documentsHaveValidCheckDigits()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, company);
        // Only filled documents are checked; empty ones are judged elsewhere, such as the client
        // rule below.
        const auto rows = sql().rows(QStringLiteral("select %1 from %2 where %1 is not null")
                                         .arg(column, table));
        QVERIFY(!rows.empty());
        QSet<QString> seen;
        for (const QSqlRecord &row : rows) {
            const QString number = row.value(0).toString();
            // The failing number is printed so it can be traced back to its row.
            QVERIFY2(company ? validCnpj(number) : validCpf(number), qPrintable(number));
            seen.insert(number);
        }
        // Besides vehicle owners, no document may appear twice in a column: the set of numbers
        // must be as large as the list of rows.
        if (table != QLatin1String("cadveiculo"))   // one owner may have several vehicles
            QCOMPARE(seen.size(), qsizetype(rows.size()));
        // Every client is a person with a CPF or a shop with a CNPJ.
        if (table == QLatin1String("cadcliente"))
            QCOMPARE(count("select count(*) from cadcliente where (cpf is null) = (cnpj is null)"),
                     0);
    }

    void textsKeepTheirMasks_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("pattern");
        // Mobile numbers have five digits before the hyphen and landlines four; client CEPs are
        // plain, while employee, supplier and company CEPs carry a dot after the second digit.
        const QString mobile = QStringLiteral("^\\(\\d\\d\\)\\d{5}-\\d{4}$");
        const QString landline = QStringLiteral("^\\(\\d\\d\\)\\d{4}-\\d{4}$");
        const QString dottedCep = QStringLiteral("^\\d\\d\\.\\d{3}-\\d{3}$");
        QTest::newRow("client phone 1") << "cadcliente" << "tel1" << mobile;
        QTest::newRow("client phone 2") << "cadcliente" << "tel2" << mobile;
        QTest::newRow("client CEP") << "cadcliente" << "cep" << "^\\d{5}-\\d{3}$";
        QTest::newRow("employee phone") << "cadfunc" << "tel1" << landline;
        QTest::newRow("employee route phone") << "cadfunc" << "telrota1" << landline;
        QTest::newRow("employee CEP") << "cadfunc" << "cep" << dottedCep;
        QTest::newRow("supplier phone") << "cadfornec" << "tel1" << mobile;
        QTest::newRow("supplier CEP") << "cadfornec" << "cep" << dottedCep;
        QTest::newRow("company phone") << "cadempresa" << "telefone" << landline;
        QTest::newRow("company CEP") << "cadempresa" << "cep" << dottedCep;
        // A bar code is three fixed digits followed by ten more, thirteen in all.
        QTest::newRow("product bar code") << "cadprod" << "ean13" << "^789\\d{10}$";
    }

    void textsKeepTheirMasks()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, pattern);
        // Each pattern is anchored at both ends, so a value with extra characters fails.
        const QRegularExpression expression(pattern);
        const auto rows = sql().rows(QStringLiteral("select %1 from %2 where %1 is not null")
                                         .arg(column, table));
        QVERIFY(!rows.empty());
        for (const QSqlRecord &row : rows)
            QVERIFY2(expression.match(row.value(0).toString()).hasMatch(),
                     qPrintable(row.value(0).toString()));
    }

    // The firm price is the suggested price less the commission, and the description carries
    // the suggested price after its first zero, where the product screen reads it.
    void productPricesAgree()
    {
        // The loop reads every product, including any marked excluded, so the last check also
        // proves none is.
        const auto products = sql().rows(QStringLiteral(
            "select descricao, punit, psugestao, percomis, excluido from cadprod"));
        QVERIFY(!products.empty());
        for (const QSqlRecord &p : products) {
            const QString description = p.value("descricao").toString();
            const double unit = p.value("punit").toDouble();
            const double suggested = p.value("psugestao").toDouble();
            const double commission = p.value("percomis").toDouble();
            // The suggested price must be above the firm price; with suggested 50 and commission
            // 30, the firm price must be 50 - 15 = 35.
            QVERIFY2(unit > 0 && suggested > unit, qPrintable(description));
            QVERIFY2(sameMoney(unit, suggested - suggested * commission / 100),
                     qPrintable(description));
            // The last character is left out of the search, so the zero found always has text
            // after it; the tail from that zero must read as the suggested price.
            const qsizetype zero = description.left(description.size() - 1).indexOf(u'0');
            QVERIFY2(zero >= 0, qPrintable(description));
            bool ok = false;
            // The tail is read in Brazilian format, with a comma as decimal separator: a tail of
            // "049,90" reads as 49.90.
            const double written = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                       .toDouble(description.mid(zero), &ok);
            QVERIFY2(ok && sameMoney(written, suggested), qPrintable(description));
            QCOMPARE(p.value("excluido").toString(), QStringLiteral("N"));
        }
    }

    void kitTotalsAgreeWithTheirLines()
    {
        // At least six kits must have lines, so the totals below are checked on real data and not
        // only on empty kits.
        QVERIFY(count("select count(*) from kits k where exists "
                      "(select 1 from itenskit i where i.codkit = k.codkit)")
                >= 6);
        // A kit's stored value must equal the sum of its line values, and its piece count the
        // rounded sum of line quantities; kits with no lines must store zero for both.
        expectNone(QStringLiteral("kits whose stored totals differ from their lines"),
                   QStringLiteral(
                       "select k.codkit, k.vltotal, sum(i.vlliq) lines_value, k.qtitens, "
                       "sum(i.qt) lines_pieces from kits k left join itenskit i "
                       "on i.codkit = k.codkit group by k.codkit, k.vltotal, k.qtitens "
                       "having abs(k.vltotal - coalesce(sum(i.vlliq), 0)) >= 0.005 "
                       "or k.qtitens <> round(coalesce(sum(i.qt), 0))"));
        // Line values are checked to 0.00005, tighter than money elsewhere; the commission is
        // rounded to two places, so suggested 50 and unit 35 give 30.00.
        expectNone(QStringLiteral("kit lines whose value is not unit value times quantity, or "
                                  "whose commission does not follow the two prices"),
                   QStringLiteral(
                       "select coditemkit, punit, qt, vlliq, psugestao, perccomiss from itenskit "
                       "where abs(vlliq - punit * qt) >= 0.00005 or qt <> round(qt) or qt <= 0 "
                       "or abs(perccomiss - round((psugestao - punit) / psugestao * 100, 2)) "
                       ">= 0.005"));
        // A product may appear only once per kit, which also lets client kit items match kit lines
        // one to one.
        expectNone(QStringLiteral("a product twice in one kit"),
                   QStringLiteral("select codkit, codprod from itenskit group by codkit, codprod "
                                  "having count(*) > 1"));
        // A return flag of 'S', a return date and a positive returned quantity must appear
        // together, and no more can be returned than was sent.
        expectNone(QStringLiteral("kit returns out of step"),
                   QStringLiteral(
                       "select coditemkit, devolucao, dtdevolucao, qtdevolucao, qt from itenskit "
                       "where (devolucao = 'S') <> (dtdevolucao is not null) "
                       "or (devolucao = 'S') <> (qtdevolucao > 0) or qtdevolucao > qt"));
        QVERIFY(count("select count(*) from itenskit where devolucao = 'S'") > 0);
    }

    void aKitGoesIntoOneBlockAtItsOwnValue()
    {
        // Each kit is loaded into at most one block.
        expectNone(QStringLiteral("kits loaded twice"),
                   QStringLiteral("select codkit, count(*) from kitbloco group by codkit "
                                  "having count(*) > 1"));
        // The loaded kit's unit value must be the kit's value, its total the quantity times that
        // value, its description the kit's, and its block the one the kit names.
        expectNone(QStringLiteral("loaded kits whose value is not the kit's"),
                   QStringLiteral(
                       "select kb.codkitbloco, kb.qtd, kb.vlrunitario, kb.vltotal, k.vltotal kit "
                       "from kitbloco kb join kits k on k.codkit = kb.codkit "
                       "where abs(kb.vlrunitario - k.vltotal) >= 0.005 "
                       "or abs(kb.vltotal - kb.qtd * kb.vlrunitario) >= 0.005 "
                       "or kb.descricao <> k.descricaokit or k.codbloco <> kb.codbloco"));
        // Each client kit is one sheet drawn from a loaded kit, so there can be no more sheets
        // than copies loaded.
        expectNone(QStringLiteral("more sheets than copies of a loaded kit"),
                   QStringLiteral("select kb.codkitbloco, kb.qtd, count(ck.codclientekit) sheets "
                                  "from kitbloco kb join clientekit ck "
                                  "on ck.codkitbloco = kb.codkitbloco group by kb.codkitbloco, "
                                  "kb.qtd having count(ck.codclientekit) > kb.qtd"));
    }

    void clientKitItemsAreCopiesOfTheirKit()
    {
        // At least ten client kits are needed for the checks below to cover real data.
        QVERIFY(count("select count(*) from clientekit") >= 10);
        // Kit codes and loaded-kit codes differ, so a copy that mixed them up would show.
        QVERIFY(count("select count(*) from clientekit where codkit <> codkitbloco") > 0);
        // A client kit must repeat the kit, block and unit value of the loaded kit it came from.
        expectNone(QStringLiteral("client kits that disagree with their loaded kit"),
                   QStringLiteral(
                       "select ck.codclientekit, ck.codkit, kb.codkit loaded_kit, ck.vlkit "
                       "from clientekit ck join kitbloco kb on kb.codkitbloco = ck.codkitbloco "
                       "where kb.codkit <> ck.codkit or kb.codbloco <> ck.codbloco "
                       "or abs(ck.vlkit - kb.vlrunitario) >= 0.005"));
        // Each item must match a line of its kit by product, unit price and quantity, and carry
        // its client kit's client and block; its codkit must hold the loaded-kit code.
        expectNone(QStringLiteral("items that are not a line of their kit"),
                   QStringLiteral(
                       "select ic.coditemclientekit, ic.codprod, ic.vltotal, ic.qt "
                       "from itensclientekit ic "
                       "join clientekit ck on ck.codclientekit = ic.codclientekit "
                       "left join itenskit ik on ik.codkit = ck.codkit "
                       "and ik.codprod = ic.codprod and abs(ik.punit - ic.vltotal) < 0.005 "
                       "and ik.qt = ic.qt "
                       "where ik.coditemkit is null or ic.codcli <> ck.codcli "
                       "or ic.codbloco <> ck.codbloco or ic.codkit <> ck.codkitbloco"));
        // With no product twice in a kit and every item matching a line, equal counts mean each
        // kit line has exactly one item.
        expectNone(QStringLiteral("client kits missing some of their kit's lines"),
                   QStringLiteral(
                       "select * from (select ck.codclientekit, "
                       "(select count(*) from itensclientekit ic "
                       " where ic.codclientekit = ck.codclientekit) items, "
                       "(select count(*) from itenskit ik where ik.codkit = ck.codkit) kit_lines "
                       "from clientekit ck) counted where items <> kit_lines"));
    }

    void settledClientKitsFollowTheirReturns()
    {
        // Items follow the same return rules as kit lines: flag, date and returned quantity
        // together, and never more than was sent.
        expectNone(QStringLiteral("items whose return state is out of step"),
                   QStringLiteral(
                       "select coditemclientekit, devolvida, dtdevolucao, qtdevolvido, qt "
                       "from itensclientekit where (devolvida = 'S') <> (dtdevolucao is not null) "
                       "or (devolvida = 'S') <> (qtdevolvido > 0) or qtdevolvido > qt"));
        // Returns can only be recorded on a client kit that has been settled.
        expectNone(QStringLiteral("returns on client kits never settled"),
                   QStringLiteral("select ic.coditemclientekit from itensclientekit ic "
                                  "join clientekit ck on ck.codclientekit = ic.codclientekit "
                                  "where ck.dtprestaconta is null and ic.devolvida = 'S'"));
        // total is the full value sent, each item's unit value times quantity; returned counts
        // only items flagged and dated as returned.
        const auto kits = sql().rows(QStringLiteral(
            "select ck.codclientekit, ck.vlvendido, ck.vldevolucao, ck.vlkit, ck.vlrepasse, "
            "ck.vlfalta, "
            "(select sum(vltotal * qt) from itensclientekit i "
            " where i.codclientekit = ck.codclientekit) total, "
            "(select coalesce(sum(vltotal * qtdevolvido), 0) from itensclientekit i "
            " where i.codclientekit = ck.codclientekit and devolvida = 'S' "
            " and dtdevolucao is not null) returned "
            "from clientekit ck where ck.dtprestaconta is not null"));
        QVERIFY(kits.size() >= 8);
        bool partial = false;
        for (const QSqlRecord &k : kits) {
            const QString code = k.value("codclientekit").toString();
            const double total = k.value("total").toDouble();
            const double returned = k.value("returned").toDouble();
            QVERIFY2(sameMoney(k.value("vlkit").toDouble(), total), qPrintable(code));
            QVERIFY2(sameMoney(k.value("vldevolucao").toDouble(), returned), qPrintable(code));
            // Sold is what was not returned, and it splits into what was paid over and what is
            // missing: total 200 with 50 returned gives sold 150, for example 120 paid over and 30
            // missing.
            QVERIFY2(sameMoney(k.value("vlvendido").toDouble(), total - returned),
                     qPrintable(code));
            QVERIFY2(sameMoney(k.value("vlrepasse").toDouble() + k.value("vlfalta").toDouble(),
                               total - returned),
                     qPrintable(code));
            // A partial return is one where something but not everything came back; at least one
            // settled kit must show one.
            partial = partial || (returned > 0 && returned < total);
        }
        QVERIFY(partial);
    }

    void blockTotalsAgreeWithTheirRows()
    {
        // Each computed column rebuilds a stored block total from the rows under the block;
        // coalesce turns a block with no rows into zero rather than null.
        const auto blocks = sql().rows(QStringLiteral(
            "select b.codbloco, b.qtkits, b.vlkits, b.vlvendido, b.vldevolucao, b.totaldespesas, "
            "(select count(*) from kitbloco k where k.codbloco = b.codbloco) kit_rows, "
            "(select coalesce(sum(vltotal), 0) from kitbloco k where k.codbloco = b.codbloco) "
            " kit_value, "
            "(select coalesce(sum(vlvendido), 0) from clientekit c where c.codbloco = b.codbloco) "
            " sold, "
            "(select coalesce(sum(vldevolucao), 0) from clientekit c "
            " where c.codbloco = b.codbloco) returned, "
            "(select coalesce(sum(vlrdespesa), 0) from despesabloco d "
            " where d.codbloco = b.codbloco and d.ativo <> 'N') expenses "
            "from cadbloco b"));
        QVERIFY(blocks.size() >= 3);
        // Each pair names a stored column and the computed column it must equal.
        const std::pair<const char *, const char *> pairs[] = {
            {"qtkits", "kit_rows"},       {"vlkits", "kit_value"},
            {"vlvendido", "sold"},        {"vldevolucao", "returned"},
            {"totaldespesas", "expenses"},
        };
        // A failure names the block, the stored column, its value and the value the rows give.
        for (const QSqlRecord &b : blocks)
            for (const auto &[stored, computed] : pairs)
                QVERIFY2(sameMoney(b.value(stored).toDouble(), b.value(computed).toDouble()),
                         qPrintable(QStringLiteral("block %1: %2 %3, rows %4")
                                        .arg(b.value("codbloco").toString(), stored,
                                             b.value(stored).toString(),
                                             b.value(computed).toString())));
        // A cancelled expense exists and stays out of the total.
        QVERIFY(count("select count(*) from despesabloco where ativo = 'N'") > 0);
    }

    void tripsFollowTheCalendar()
    {
        // The trips are checked against today's date, so the demo dates must be placed relative to
        // the day of the load.
        const QDate today = QDate::currentDate();
        const auto blocks = sql().rows(QStringLiteral(
            "select b.codbloco, b.dtmontagem, b.dtsaida, b.dtvolta, b.diastrabalhados, "
            "b.dtprestacaodecontas, b.kmveiculoinicial, b.kmveiculofinal, v.kilometragem, "
            "(select max(k.dtkit) from kitbloco kb join kits k on k.codkit = kb.codkit "
            " where kb.codbloco = b.codbloco) latest_kit "
            "from cadbloco b join cadveiculo v on v.codveiculo = b.codveiculo"));
        int onTheRoad = 0;
        for (const QSqlRecord &b : blocks) {
            const QString code = b.value("codbloco").toString();
            const QDate out = b.value("dtsaida").toDate();
            const QDate back = b.value("dtvolta").toDate();
            // The newest kit of a block must predate its assembly, assembly must not come after
            // departure, and the return must come after departure.
            QVERIFY2(b.value("latest_kit").toDate() <= b.value("dtmontagem").toDate()
                         && b.value("dtmontagem").toDate() <= out && out < back,
                     qPrintable(code));
            // Worked days are the days between departure and return: leaving on the 1st and coming
            // back on the 11th gives 10.
            QCOMPARE(b.value("diastrabalhados").toLongLong(), out.daysTo(back));
            // The vehicle's current odometer reading cannot be below the reading at the start of
            // any of its trips.
            QVERIFY2(b.value("kilometragem").toDouble() >= b.value("kmveiculoinicial").toDouble(),
                     qPrintable(code));
            // A block with no settlement date is still on the road: today must fall between
            // departure and return, and no final reading exists yet.
            if (b.value("dtprestacaodecontas").isNull()) {
                ++onTheRoad;
                QVERIFY2(out <= today && today < back, qPrintable(code));
                QVERIFY(b.value("kmveiculofinal").isNull());
            } else {
                // A settled trip was settled after its return and not later than today, and its
                // final odometer reading is higher than the starting one.
                QVERIFY2(back < b.value("dtprestacaodecontas").toDate()
                             && b.value("dtprestacaodecontas").toDate() <= today,
                         qPrintable(code));
                QVERIFY2(b.value("kmveiculofinal").toDouble()
                             > b.value("kmveiculoinicial").toDouble(),
                         qPrintable(code));
            }
        }
        // Exactly one trip may be on the road at a time, among at least three blocks.
        QCOMPARE(onTheRoad, 1);
        QVERIFY(blocks.size() >= 3);
        expectNone(QStringLiteral("insurance ending before it starts"),
                   QStringLiteral("select codveiculo from cadveiculo "
                                  "where dtseguroinicio >= dtsegurofim"));
    }

    // What a settled trip brought in is entered as receivables: money settled on the day,
    // cheques open until they are cashed. The block row's settlement values add them up.
    void settledTripsAccountForTheirMoney()
    {
        // Every receivable belongs to a settled block, names the block's representative as
        // employee and seller, is entered on the settlement date and is marked 'D' or 'M'.
        expectNone(QStringLiteral("receivables not entered the way the settlement enters them"),
                   QStringLiteral(
                       "select r.codrec, r.moeda, r.dtquitacao, r.numcheque, r.obs from "
                       "contasreceber r join cadbloco b on b.codbloco = r.codbloco "
                       "where r.codfunc <> b.codfunc or r.codvendedor <> b.codfunc "
                       "or r.obs not in ('D', 'M') or r.vlliq <= 0 "
                       "or b.dtprestacaodecontas is null "
                       "or r.dtlancamento <> b.dtprestacaodecontas "
                       "or (r.moeda = 1 and (r.dtquitacao is null "
                       "   or r.dtvencimento <> r.dtquitacao "
                       "   or r.codcli is not null or r.numcheque is not null)) "
                       "or (r.moeda = 2 and (r.dtquitacao is not null or r.codcli is null "
                       "   or r.numcheque is null or r.numbanco + 0 not in "
                       "   (select numbanco + 0 from cadbanco where caixa = 'N'))) "
                       "or r.moeda not in (1, 2)"));
        // Both currencies must occur so that each branch of the rule above is exercised.
        QVERIFY(count("select count(*) from contasreceber where moeda = 2") > 0);
        QVERIFY(count("select count(*) from contasreceber where moeda = 1") > 0);

        // For each settled block, sums the deposited receivables, the ones kept in hand, and what
        // its client kits paid over.
        const auto blocks = sql().rows(QStringLiteral(
            "select b.codbloco, b.vldepositado, b.vlemmaos, b.vlrecebido, b.vlrepassado, "
            "b.totaldespesas, b.vlvendido, "
            "(select coalesce(sum(vlliq), 0) from contasreceber r "
            " where r.codbloco = b.codbloco and r.obs = 'D') deposited, "
            "(select coalesce(sum(vlliq), 0) from contasreceber r "
            " where r.codbloco = b.codbloco and r.obs = 'M') in_hand, "
            "(select coalesce(sum(vlrepasse), 0) from clientekit c "
            " where c.codbloco = b.codbloco) paid_over "
            "from cadbloco b where b.dtprestacaodecontas is not null"));
        // At least two settled blocks must exist for the sums below.
        QVERIFY(blocks.size() >= 2);
        for (const QSqlRecord &b : blocks) {
            const QString code = b.value("codbloco").toString();
            const double deposited = b.value("deposited").toDouble();
            const double inHand = b.value("in_hand").toDouble();
            QVERIFY2(sameMoney(b.value("vldepositado").toDouble(), deposited), qPrintable(code));
            QVERIFY2(sameMoney(b.value("vlemmaos").toDouble(), inHand), qPrintable(code));
            QVERIFY2(sameMoney(b.value("vlrecebido").toDouble(), b.value("paid_over").toDouble()),
                     qPrintable(code));
            // What was passed on is the deposited part plus the part in hand.
            QVERIFY2(sameMoney(b.value("vlrepassado").toDouble(), deposited + inHand),
                     qPrintable(code));
            // The expenses were paid out of what the clients paid over.
            QVERIFY2(sameMoney(deposited + inHand + b.value("totaldespesas").toDouble(),
                               b.value("paid_over").toDouble()),
                     qPrintable(code));
        }
        // A block still on the road has no receivables, no expenses and nothing sold or returned.
        expectNone(QStringLiteral("money or expenses on a trip not yet settled"),
                   QStringLiteral(
                       "select b.codbloco from cadbloco b where b.dtprestacaodecontas is null "
                       "and (exists (select 1 from contasreceber r where r.codbloco = b.codbloco) "
                       "or exists (select 1 from despesabloco d where d.codbloco = b.codbloco) "
                       "or b.vlvendido <> 0 or b.vldevolucao <> 0)"));
    }

    void peopleRoutesAndBlocksFitTogether()
    {
        // More than half the employees are representatives; integer division means 9 employees
        // need at least 5.
        QVERIFY(count("select count(*) from cadfunc where revenda = 'S'")
                > count("select count(*) from cadfunc") / 2);
        // Some employees have a nickname and some do not, so both cases are present.
        QVERIFY(count("select count(*) from cadfunc where apelido is not null") > 0);
        QVERIFY(count("select count(*) from cadfunc where apelido is null") > 0);
        // Each branch of the union labels its rows, so a failure shows whether a route, a client
        // or a vehicle is served by a non-representative.
        expectNone(QStringLiteral("routes, vehicles or clients served by someone who is not a "
                                  "representative"),
                   QStringLiteral(
                       "select 'rota', r.CodRotaVenda from cadrotavenda r join cadfunc f "
                       "on f.codfunc = r.CodVendedor where f.revenda <> 'S' "
                       "union all select 'cliente', c.codcli from cadcliente c join cadfunc f "
                       "on f.codfunc = c.CodFunc where f.revenda <> 'S' "
                       "union all select 'veiculo', v.codveiculo from cadveiculo v join cadfunc f "
                       "on f.codfunc = v.codrepresentante where f.revenda <> 'S'"));
        // The representative on a block must be the one on its route, and client kits go only to
        // clients of that representative.
        expectNone(QStringLiteral("blocks travelled by someone else than their route's "
                                  "representative, or handed to clients of another seller"),
                   QStringLiteral(
                       "select b.codbloco from cadbloco b join cadrotavenda r "
                       "on r.CodRotaVenda = b.codrota where r.CodVendedor <> b.codfunc "
                       "union all select ck.codclientekit from clientekit ck "
                       "join cadbloco b on b.codbloco = ck.codbloco "
                       "join cadcliente c on c.codcli = ck.codcli where c.CodFunc <> b.codfunc"));
        // There is exactly one cash bank, and at least two real banks for cheques to name.
        QCOMPARE(count("select count(*) from cadbanco where caixa = 'S'"), 1);
        QVERIFY(count("select count(*) from cadbanco where caixa = 'N'") >= 2);
    }
};

// QTEST_MAIN supplies main and runs the slots in declaration order; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
