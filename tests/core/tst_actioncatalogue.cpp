/*
 * Pins the fixed contents of the action catalogue: the action count per category, caption
 * numbering and exact text, the uniqueness of names and captions, exact lookup by name, and which
 * actions map to a profile permission column. The last test reads the cadperfil definition from
 * the first migration file under the source directory named by an environment variable, and
 * requires its flag columns to match the columns the catalogue guards. Every test only reads
 * actionCatalogue(), often by position, so reordering the catalogue breaks them.
 */
#include "core/actioncatalogue.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace kav;

namespace {

// The flag columns of cadperfil as the schema creates them.
QStringList profileFlagColumns()
{
    // If the variable is unset or the file cannot be opened, the result is an empty list, and the
    // last test fails with its message.
    const QString path = qEnvironmentVariable("KAVELOR_SOURCE_DIR")
                         + QStringLiteral("/src/db/migrations/0001_tables.sql");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString sql = QString::fromUtf8(file.readAll());
    // The table body runs from this statement to the first semicolon after it; if none is found,
    // the negative length makes mid take the rest of the text.
    const qsizetype start = sql.indexOf(QLatin1String("CREATE TABLE IF NOT EXISTS `cadperfil`"));
    if (start < 0)
        return {};
    const qsizetype end = sql.indexOf(QLatin1String(";"), start);
    const QString body = sql.mid(start, end - start);
    QStringList columns;
    // The pattern matches a backquoted name at the start of an indented line, so "  `cadclient`
    // char(1)" gives cadclient, while the unindented CREATE line does not match.
    static const QRegularExpression column(QStringLiteral("^\\s+`(\\w+)`"),
                                           QRegularExpression::MultilineOption);
    for (auto it = column.globalMatch(body); it.hasNext();)
        columns << it.next().captured(1);
    // The key and name columns are removed, which leaves only the flag columns.
    columns.removeAll(QStringLiteral("codperfil"));
    columns.removeAll(QStringLiteral("perfil"));
    return columns;
}

} // namespace

class TestActionCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void categoriesHoldTheirShareOfTheActions()
    {
        // The counts add up to 44+102+50+60+8+2+1 = 267, the total checked below.
        const QMap<QString, int> expected{
            {QStringLiteral("Cadastros"), 44},  {QStringLiteral("Operações"), 102},
            {QStringLiteral("Relatorios"), 50}, {QStringLiteral("Analises"), 60},
            {QStringLiteral("Integracoes"), 8}, {QStringLiteral("Utilitarios"), 2},
            {QStringLiteral("Fiscal"), 1}};
        QMap<QString, int> counted;
        for (const CatalogueAction &action : actionCatalogue())
            ++counted[action.category];
        QCOMPARE(counted, expected);
        QCOMPARE(actionCatalogue().size(), std::size_t(267));
    }

    void numbersRunInListOrder()
    {
        // Every caption is "nnn - text", except one; the numbers run 000 to 264 and then the
        // late "263 - Programa de pontos" after the unnumbered one.
        static const QRegularExpression numbered(QStringLiteral("^(\\d{3}) - (\\S.*)$"));
        QList<int> numbers;
        QStringList unnumbered;
        for (const CatalogueAction &action : actionCatalogue()) {
            const auto match = numbered.match(action.caption);
            if (match.hasMatch())
                numbers << match.captured(1).toInt();
            else
                unnumbered << action.caption;
        }
        QList<int> expected;
        // The expected numbers are 0 to 264 followed by 263 again: 266 numbered captions plus one
        // unnumbered caption make 267.
        for (int n = 0; n <= 264; ++n)
            expected << n;
        expected << 263;
        QCOMPARE(numbers, expected);
        QCOMPARE(unnumbered, QStringList{QStringLiteral("Comissões (Brenvik)")});

        const auto &catalogue = actionCatalogue();
        // The tail of the catalogue is fixed by position: 263, 264, then the unnumbered caption at
        // 265 and the second 263 at 266.
        QCOMPARE(catalogue.at(263).caption, QStringLiteral("263 - Relatório de Comissões Pagas"));
        QCOMPARE(catalogue.at(264).caption,
                 QStringLiteral("264 - Gerador de Parcelas Contas a Receber"));
        QCOMPARE(catalogue.at(265).caption, QStringLiteral("Comissões (Brenvik)"));
        QCOMPARE(catalogue.at(266).caption, QStringLiteral("263 - Programa de pontos"));
    }

    void captionsKeepTheirExactText_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        // Captions are compared exactly, so doubled blanks, trailing blanks, quotes and spelling
        // must stay as stored.
        QTest::newRow("first") << 0 << QStringLiteral("000 - Funcionários/Revenda");
        QTest::newRow("double blank 038") << 38 << QStringLiteral("038 - Pedidos  Funcionários");
        QTest::newRow("misspelt 050") << 50 << QStringLiteral("050 - Relação de Invetário");
        QTest::newRow("inner hyphen 057")
            << 57 << QStringLiteral("057 - Atualização de Estoque - Nota de Entrada");
        QTest::newRow("quotes 072")
            << 72 << QStringLiteral("072 - Digitação do Bloco Série \"D\"");
        QTest::newRow("apostrophe 111")
            << 111 << QStringLiteral("111 - Relação de OS's Pendentes");
        QTest::newRow("quotes 112") << 112 << QStringLiteral("112 - Finaliza \"OS\"");
        QTest::newRow("quotes 113") << 113 << QStringLiteral("113 - Gerador de \"OS\"");
        QTest::newRow("double blank 176")
            << 176 << QStringLiteral("176 - Lançamento  de Despesas de Viagem");
        QTest::newRow("trailing blank 185")
            << 185 << QStringLiteral("185 - Manutenção de Comissão ");
        QTest::newRow("cedilla without tilde 240")
            << 240 << QStringLiteral("240 - Carta de Correçao Eletrônica");
        QTest::newRow("capital accent 254") << 254 << QStringLiteral("254 - Telefones Úteis");
    }

    void captionsKeepTheirExactText()
    {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QCOMPARE(actionCatalogue().at(std::size_t(position)).caption, caption);
    }

    void onlyTheKnownCaptionsHaveStrayBlanks()
    {
        QStringList odd;
        for (const CatalogueAction &action : actionCatalogue()) {
            const QString &c = action.caption;
            // A caption is flagged for a doubled blank or for leading or trailing whitespace, and
            // is recorded by its three-digit number.
            if (c.contains(QLatin1String("  ")) || c != c.trimmed())
                odd << c.left(3);
        }
        // The only captions allowed here are the three with stray blanks that are listed in the
        // exact-text data.
        QCOMPARE(odd, (QStringList{QStringLiteral("038"), QStringLiteral("176"),
                                   QStringLiteral("185")}));
    }

    void namedActionsSitAtTheirNumbers_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("employees") << 0 << QStringLiteral("CadFuncionario")
                                   << QStringLiteral("000 - Funcionários/Revenda");
        QTest::newRow("company") << 1 << QStringLiteral("CadEmpresa")
                                 << QStringLiteral("001 - Cadastro da Empresa");
        QTest::newRow("products") << 2 << QStringLiteral("CadProduto")
                                  << QStringLiteral("002 - Cadastro de Produtos");
        QTest::newRow("suppliers") << 4 << QStringLiteral("CadForncedor")
                                   << QStringLiteral("004 - Fornecedores");
        QTest::newRow("clients") << 5 << QStringLiteral("CadCliente")
                                 << QStringLiteral("005 - Clientes");
        QTest::newRow("users") << 18 << QStringLiteral("CadUsuario")
                               << QStringLiteral("018 - Cadastro de Usuários");
    }

    void namedActionsSitAtTheirNumbers()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // For these early entries, the position in the catalogue equals the caption number.
        const CatalogueAction &action = actionCatalogue().at(std::size_t(position));
        QCOMPARE(action.name, name);
        QCOMPARE(action.caption, caption);
        QCOMPARE(action.category, QStringLiteral("Cadastros"));
        const CatalogueAction *found = findCatalogueAction(name);
        QVERIFY(found);
        // The address comparison shows that findCatalogueAction points into the catalogue itself
        // rather than at a copy.
        QCOMPARE(found, &action);
    }

    void namesAreUniqueIdentifiersAndCaptionsDistinct()
    {
        // Names must start with a capital letter and contain only letters and digits; both names
        // and captions must be unique across all 267 entries.
        static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Za-z0-9]*$"));
        QSet<QString> names;
        QSet<QString> captions;
        for (const CatalogueAction &action : actionCatalogue()) {
            QVERIFY2(identifier.match(action.name).hasMatch(), qPrintable(action.name));
            QVERIFY2(!names.contains(action.name), qPrintable(action.name));
            QVERIFY2(!captions.contains(action.caption), qPrintable(action.caption));
            names.insert(action.name);
            captions.insert(action.caption);
        }
    }

    void unknownNamesFindNothing_data()
    {
        QTest::addColumn<QString>("name");
        // Lookup is exact and case-sensitive, so column names, captions and padded names find
        // nothing, and permissionColumn gives no value for them either.
        QTest::newRow("empty") << QString();
        QTest::newRow("other case") << QStringLiteral("cadcliente");
        QTest::newRow("column, not action") << QStringLiteral("cadclient");
        QTest::newRow("trailing blank") << QStringLiteral("CadCliente ");
        QTest::newRow("caption") << QStringLiteral("005 - Clientes");
    }

    void unknownNamesFindNothing()
    {
        QFETCH(QString, name);
        QVERIFY(!findCatalogueAction(name));
        QVERIFY(!permissionColumn(name));
    }

    void permissionColumnsGuardTheFirstActionsButMoedas_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("column");
        // Position in the catalogue -> column; 010 (currencies) has none.
        const char *columns[] = {
            "cadfuncionario", "cadempresa",    "cadproduto",        "caddepartamento",
            "cadforncedor",   "cadclient",     "cadgrupoconta",     "cadcontagerencial",
            "opinvale",       "opbaixavale",   nullptr,             "relaniversario",
            "relclientessemmovimentacao"};
        // There is one row per catalogue entry; positions 0 to 12 take their column from the
        // array, and position 10 and every position from 13 on expect none.
        for (int position = 0; position < int(actionCatalogue().size()); ++position) {
            // Worked example: position 5 gives "cadclient", position 10 hits nullptr and gives
            // empty, and position 20 is past the array and gives empty.
            const QString column = position < int(std::size(columns)) && columns[position]
                                       ? QString::fromLatin1(columns[position])
                                       : QString();
            // Rows are named by action name, which the uniqueness test guarantees is distinct per
            // row.
            QTest::newRow(qPrintable(actionCatalogue().at(std::size_t(position)).name))
                << position << column;
        }
    }

    void permissionColumnsGuardTheFirstActionsButMoedas()
    {
        QFETCH(int, position);
        QFETCH(QString, column);
        const std::optional<QString> found =
            permissionColumn(actionCatalogue().at(std::size_t(position)).name);
        // An empty expected column means permissionColumn must return no value, and any value it
        // returns is printed on failure.
        if (column.isEmpty())
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        else
            QCOMPARE(found.value_or(QString()), column);
    }

    void permissionColumnsAreExactlyTheProfileFlags()
    {
        const QStringList inSchema = profileFlagColumns();
        QVERIFY2(!inSchema.isEmpty(), "cadperfil not found under KAVELOR_SOURCE_DIR");
        QStringList guarded;
        for (const CatalogueAction &action : actionCatalogue()) {
            if (const auto column = permissionColumn(action.name))
                guarded << *column;
        }
        // The set size equals the list size only if no two actions share a column.
        QCOMPARE(QSet<QString>(guarded.begin(), guarded.end()).size(), guarded.size());
        // The equality works both ways: every schema flag column guards some action, and every
        // guarded column exists in the schema.
        QCOMPARE(QSet<QString>(guarded.begin(), guarded.end()),
                 QSet<QString>(inSchema.begin(), inSchema.end()));
    }
};

// This entry point runs every private slot in declaration order without creating a GUI
// application.
QTEST_GUILESS_MAIN(TestActionCatalogue)
#include "tst_actioncatalogue.moc"
