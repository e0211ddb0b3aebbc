/*
 * Tests the seven lookup dialogs that LookupDialog builds, one per LookupKind, against a database
 * seeded once for the whole run by insertFixture. A test either builds a dialog with make, shows
 * it without blocking with show, or runs it modally with runModal. runModal schedules the
 * simulated user's keys and clicks inside exec() and closes the dialog if they leave it open.
 * Listed rows are compared as sorted key lists through keysShown, cells by column title through
 * cellText, and focus stops by the roles that roleOf gives. Picks reach the test through the
 * callback passed to setPushTarget, and cleanup fails any test that left a recorded message box
 * uncleared.
 */
#include "lookups/lookupdialog.h"

#include "core/errors.h"
#include "core/sql.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace kav;
using namespace kav::test;

namespace {

// A small catalogue with the awkward rows each search has to get right: null searched
// columns, quotes, percent signs and underscores in the data, a route whose representative
// no longer exists.
void insertFixture(const Sql &sql)
{
    const QString products = QStringLiteral(
        "insert into cadprod (codprod, descricao, punit, qtestoque) values (?,?,?,?)");
    sql.exec(products, {7, "BATOM VERMELHO", 12.5, 3});
    sql.exec(products, {15, "BATOM ROSA", 1234.56, 10});
    // 10% in the data sits next to 100 in the row below. A search for 10% finds only 21 if the
    // percent sign is taken literally.
    sql.exec(products, {21, "ESMALTE 10% OFF", 5.0, 1});
    sql.exec(products, {150, "ESMALTE 100 ML", 7.0, 2});
    // Product 151 has no description. It is listed at start and dropped once the search text
    // changes.
    sql.exec(products, {151, QVariant(), 1.0, 0});
    // A_B and AXB: a search for a_b must match 160 only, because an unescaped underscore would
    // also match the X.
    sql.exec(products, {160, "PO A_B", 2.0, 0});
    sql.exec(products, {161, "PO AXB", 2.0, 0});

    const QString promotions = QStringLiteral(
        "insert into cadpromocoes (codpromocao, descricao, dtinicio, dtfim) values (?,?,?,?)");
    sql.exec(promotions, {1, "PROMOCAO DE NATAL", QDate(2024, 12, 1), QDate(2024, 12, 31)});
    // An apostrophe in the data, searched later as d'o.
    sql.exec(promotions, {2, "PROMOCAO D'OURO", QDate(2025, 1, 2), QDate(2025, 2, 28)});
    // All columns null, so this promotion is absent from the start list.
    sql.exec(promotions, {3, QVariant(), QVariant(), QVariant()});

    const QString employees = QStringLiteral(
        "insert into cadfunc (codfunc, nome, Apelido, cpf, tel1) values (?,?,?,?,?)");
    sql.exec(employees, {1, "JOAO DA SILVA", "JOAO", "111.222.333-44", "(71) 3333-1111"});
    sql.exec(employees, {2, "MARIA SILVA SAURO", "MARIA", "555.666.777-88", "(71) 3333-2222"});
    sql.exec(employees, {3, "PEDRO SOUZA", "PEDRO", "123.456.789-00", "(71) 3333-3333"});
    // No name, so representative 4 is left out of the start list.
    sql.exec(employees, {4, QVariant(), QVariant(), "000.000.000-00", QVariant()});

    const QString clients = QStringLiteral(
        "insert into cadcliente (codcli, cliente, cpf, cidade, uf) values (?,?,?,?,?)");
    sql.exec(clients, {1, "CLIENTE D'AVILA", "999.888.777-66", "SALVADOR", "BA"});
    sql.exec(clients, {2, "JOSE SILVA", "111.000.222-33", "FEIRA DE SANTANA", "BA"});
    // 50% against 500 again, this time for client searches.
    sql.exec(clients, {3, "CARLA 50% MODAS", "444.555.666-77", "SALVADOR", "BA"});
    sql.exec(clients, {4, "CARLA 500 MODAS", "444.555.666-78", "ARACAJU", "SE"});

    const QString kits = QStringLiteral(
        "insert into kits (codkit, descricaokit, vltotal, qtitens, obs) values (?,?,?,?,?)");
    sql.exec(kits, {1, "KIT BELEZA", 1234.5, 10, "PRIMEIRO"});
    sql.exec(kits, {2, "KIT VERAO", 99.9, 4, QVariant()});
    // Kit 3 has no description, so the start list is kits 1 and 2.
    sql.exec(kits, {3, QVariant(), 0.0, 0, QVariant()});

    const QString routes = QStringLiteral(
        "insert into cadrotavenda (CodRotaVenda, CodVendedor, Descricao) values (?,?,?)");
    sql.exec(routes, {1, 1, "ROTA SERTAO"});
    sql.exec(routes, {2, 99, "ROTA LITORAL"});  // its representative is gone
    sql.exec(routes, {3, 2, "ROTA CENTRO"});

    const QString vehicles = QStringLiteral(
        "insert into cadveiculo (codveiculo, descricao, marca, modelo, placa, kilometragem, ano) "
        "values (?,?,?,?,?,?,?)");
    sql.exec(vehicles, {1, "FIAT STRADA", "FIAT", "STRADA", "ABC1D23", 12345.6, 2019});
    sql.exec(vehicles, {2, "VW GOL", "VW", "GOL", "XYZ9A87", 800.0, 2015});
    // This vehicle has no description although its brand is FIAT. A description search for fiat
    // finds only vehicle 1, while a model search for uno finds this one.
    sql.exec(vehicles, {3, QVariant(), "FIAT", "UNO", "NUL0000", 0.0, 2001});
}

// Ordered like the names in rowName, which indexes its array by each kind's integer value.
const QList<LookupKind> allKinds = {LookupKind::Produto, LookupKind::Promocao,
                                    LookupKind::Representante, LookupKind::Cliente,
                                    LookupKind::Kit, LookupKind::Rota, LookupKind::Veiculo};

const char *rowName(LookupKind kind)
{
    static const char *names[] = {"produto", "promocao", "representante", "cliente",
                                  "kit",     "rota",     "veiculo"};
    // This lookup holds only while LookupKind's values run from 0 to 6 in the order of the array.
    return names[int(kind)];
}

// The keys the grid lists, sorted (the statements give no order).
QStringList keysShown(const LookupDialog &dialog)
{
    QStringList keys;
    for (int row = 0; row < dialog.qryBusca->rowCount(); ++row)
        keys << dialog.qryBusca->value(row, dialog.member().keyColumn).toString();
    // Numeric order, so 21 comes before 150, where text order would put 150 first.
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        return a.toLongLong() < b.toLongLong();
    });
    return keys;
}

QRadioButton *choiceButton(const LookupDialog &dialog, const QString &caption)
{
    // Lookups without a radio group have no button group. That case, and a caption matching no
    // button, both give null, which choose reports.
    if (!dialog.rgFiltroButtons)
        return nullptr;
    for (QAbstractButton *button : dialog.rgFiltroButtons->buttons()) {
        if (button->text() == caption)
            return qobject_cast<QRadioButton *>(button);
    }
    return nullptr;
}

// What a widget of the lookup is, for comparing focus orders.
QString roleOf(const LookupDialog &dialog, const QWidget *widget)
{
    if (widget == dialog.edtPesquisa)
        return QStringLiteral("box");
    if (widget == dialog.btnSair)
        return QStringLiteral("exit");
    // Focus can land on the table's viewport or another child, and each of these counts as the
    // grid. The null check keeps a missing focus widget from being taken for one.
    if (widget && (widget == dialog.DBGrid1 || dialog.DBGrid1->isAncestorOf(widget)))
        return QStringLiteral("grid");
    if (qobject_cast<const QRadioButton *>(widget))
        return QStringLiteral("radio");
    // Anything else is named by its class, so an unexpected stop shows up in the compared list.
    return widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("none");
}

QString cellText(const LookupDialog &dialog, const QString &key, const QString &title)
{
    const auto &columns = dialog.qryBusca->columns();
    const auto column = std::find_if(columns.begin(), columns.end(),
                                     [&](const GridColumn &c) { return c.title == title; });
    const int row = dialog.qryBusca->findRow(dialog.member().keyColumn, key);
    // An unknown title or key yields a marker text that no expected cell equals, so the comparison
    // fails and shows both values.
    if (column == columns.end() || row < 0)
        return QStringLiteral("<no such cell>");
    // Reads the model's display text, so the check covers how the grid formats numbers and dates.
    return dialog.qryBusca->index(row, int(column - columns.begin())).data().toString();
}

} // namespace

// The seven lookups, driven through their widgets over a real database.
class TestLookupDialog : public QObject
{
    Q_OBJECT
private:
    // Created once in initTestCase and kept for the whole run. Each test's dialog is dropped in
    // cleanup.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<LookupDialog> dialog;

    LookupDialog &make(LookupKind kind)
    {
        // Replaces and destroys any earlier dialog. The new one is not shown.
        dialog = std::make_unique<LookupDialog>(env->context(), kind);
        return *dialog;
    }
    // Shows the lookup without waiting for it to close.
    LookupDialog &show(LookupKind kind)
    {
        LookupDialog &d = make(kind);
        // Unlike exec(), open() shows the dialog and returns at once, so the test can go on
        // sending keys.
        d.open();
        // QVERIFY returns from its function on failure, which needs a void function. The lambda,
        // invoked at once, gives it one inside this helper that returns a reference.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTRY_VERIFY(d.isActiveWindow());
        }();
        return d;
    }
    void choose(LookupDialog &d, const QString &caption)
    {
        QRadioButton *button = choiceButton(d, caption);
        QVERIFY2(button, qPrintable(caption));
        QTest::mouseClick(button, Qt::LeftButton);
        // The click must check the button. A caption that names no button fails earlier through
        // QVERIFY2, with the caption as its message.
        QVERIFY(button->isChecked());
    }

    // Runs exec() with the user's actions scheduled inside it. A lookup still open after the
    // actions is closed, so that a fault cannot hang the run; stillOpen tells.
    int runModal(LookupDialog &d, const std::function<void()> &actions, bool *stillOpen)
    {
        *stillOpen = false;
        // With a zero delay, the timer fires once exec() below has started its event loop. actions
        // is copied into the lambda, stillOpen is a pointer, and d outlives exec, so every capture
        // is still valid when the lambda runs.
        QTimer::singleShot(0, &d, [&d, actions, stillOpen] {
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(&d));
                // A window with an owner counts as active while its owner is; wait for the
                // lookup itself to be the active window, as the user's keys need it.
                QTRY_VERIFY(d.isActiveWindow());
                actions();
            }();
            *stillOpen = d.isVisible();
            if (d.isVisible())
                d.close();
        });
        // exec's result, 1 or 0 in the checks below, tells whether the lookup was accepted.
        return d.exec();
    }

private slots:
    // One environment and one fixture serve every test. The tests below only read the catalogue.
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        insertFixture(Sql(*env->conexao));
    }
    void cleanupTestCase() { env.reset(); }
    void cleanup()
    {
        // A dialog left open by a failing test is closed before it is destroyed.
        if (dialog && dialog->isVisible())
            dialog->close();
        dialog.reset();
        // Any message box recorded during a test fails it unless the test cleared it. The joined
        // texts become the failure message.
        QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join(u'|')));
        env->dialogs.clear();
    }

    void statementsBindTheTypedText_data()
    {
        QTest::addColumn<int>("kind");
        // choice is an index into the member's choices list, not a caption.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("statement");
        QTest::newRow("produto descrição") << int(LookupKind::Produto) << 0
            << "select * from cadprod where descricao like ?";
        QTest::newRow("produto código") << int(LookupKind::Produto) << 1
            << "select * from cadprod where cast(codprod as char) like ?";
        QTest::newRow("representante cpf") << int(LookupKind::Representante) << 1
            << "select * from cadfunc where cpf like ?";
        QTest::newRow("rota revendedor") << int(LookupKind::Rota) << 1
            << "select cadrotavenda.codrotavenda, cadrotavenda.codvendedor, cadfunc.nome, "
               "cadrotavenda.descricao from cadrotavenda left join cadfunc on cadfunc.codfunc = "
               "cadrotavenda.CodVendedor where cadfunc.nome like ?";
        QTest::newRow("kit") << int(LookupKind::Kit) << 0
            << "select * from kits where descricaokit like ?";
    }
    void statementsBindTheTypedText()
    {
        QFETCH(int, kind);
        QFETCH(int, choice);
        QFETCH(QString, statement);
        const LookupMember &member = lookupMember(LookupKind(kind));
        // Each statement ends in a like ? placeholder, so the typed text is bound as a parameter.
        // The route statement left-joins cadfunc, so a description search still lists route 2,
        // whose representative is missing.
        QCOMPARE(LookupStore::searchStatement(LookupKind(kind), member.choices.at(choice).column),
                 statement);
    }

    // An empty label or choiceCaption means that widget is absent, and the test reads it as an
    // empty string. titleBarButtons is true only for the kit and route lookups.
    void windowAndCaptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");  // empty: no label
        QTest::addColumn<QString>("exitCaption");
        QTest::addColumn<QString>("choiceCaption");  // empty: no radio group
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("titleBarButtons");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("produto")
            << int(LookupKind::Produto) << "TfrmBuscaProduto" << "Buscar Produtos" << ""
            << "Fecha&r [ESC]" << "Buscar Por:" << QStringList{"Descrição", "Código"}
            << "Descrição" << false << QStringList{"Código", "Descrição", "Preço", "Estoque"};
        QTest::newRow("promocao")
            << int(LookupKind::Promocao) << "TfrmBuscaPromo" << "Busca de Promoção"
            << "Pesquisa:" << "Sair [ESC]" << "" << QStringList{} << "" << false
            << QStringList{"Código", "Descrição", "Início", "Término"};
        QTest::newRow("representante")
            << int(LookupKind::Representante) << "TfrmBuscaRep" << "Buscar Representante"
            << "Pesquisar:" << "Fecha&r [ESC]" << "Filtrar" << QStringList{"Nome", "CPF"}
            << "Nome" << false
            << QStringList{"Código", "Nome", "Apelido", "CPF", "Telefone", "Tel. da Rota",
                           "Tel. da Rota 2"};
        QTest::newRow("cliente")
            << int(LookupKind::Cliente) << "TfrmBuscarCliente" << "Pesquisar Clientes"
            << "Buscar Por Clientes" << "Sair [ESC]" << "Filtro"
            << QStringList{"Nome", "CPF", "Cidade"} << "Nome" << false
            << QStringList{"Código", "Nome", "Cidade", "UF", "CEP", "CPF", "Telefone 1",
                           "Telefone 2"};
        QTest::newRow("kit")
            << int(LookupKind::Kit) << "TfrmBuscarKits" << "Buscar Kits" << "" << "Sair [ESC]"
            << "" << QStringList{} << "" << true
            << QStringList{"Código", "Descrição", "Vl. Total", "Qt. Itens", "Obs."};
        QTest::newRow("rota")
            << int(LookupKind::Rota) << "TfrmBuscarRota" << "Buscar Rota" << "Buscar Rota:"
            << "Sair [ESC]" << "Filtro" << QStringList{"Descrição", "Revendedor"} << "Descrição"
            << true << QStringList{"Código", "Rota", "Cód. Representante", "Representante"};
        QTest::newRow("veiculo")
            << int(LookupKind::Veiculo) << "TfrmBuscarVeiculo" << "Buscar Veiculos"
            << "Buscar Veículo:" << "Sair [ESC]" << "Filtro"
            << QStringList{"Descrição", "Placa", "Modelo"} << "Descrição" << false
            << QStringList{"Código", "Descrição", "Marca", "Modelo", "Placa", "Situação",
                           "Combustível", "Tanque", "Ano", "Cor", "Chassi", "Kilometragem"};
    }
    void windowAndCaptions()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, exitCaption);
        QFETCH(QString, choiceCaption);
        QFETCH(QStringList, choices);
        QFETCH(QString, checked);
        QFETCH(bool, titleBarButtons);
        QFETCH(QStringList, titles);

        LookupDialog &d = show(LookupKind(kind));
        QCOMPARE(d.objectName(), className);
        QCOMPARE(d.windowTitle(), caption);
        QVERIFY(d.isWindow());
        QVERIFY(!d.isMaximized());
        // Application modal and not deleted on close, so a caller can still read the dialog after
        // exec returns.
        QCOMPARE(d.windowModality(), Qt::ApplicationModal);
        QVERIFY(!d.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(d.width() >= 600 && d.width() <= 1000);
        // The close, minimize and maximize hints are on or off together.
        QCOMPARE(bool(d.windowFlags() & Qt::WindowCloseButtonHint), titleBarButtons);
        QCOMPARE(bool(d.windowFlags() & Qt::WindowMinimizeButtonHint), titleBarButtons);
        QCOMPARE(bool(d.windowFlags() & Qt::WindowMaximizeButtonHint), titleBarButtons);

        QCOMPARE(d.lblPesquisa ? d.lblPesquisa->text() : QString(), label);
        if (d.lblPesquisa)
            QVERIFY(d.lblPesquisa->isVisible());
        QCOMPARE(d.btnSair->text(), exitCaption);
        QCOMPARE(d.rgFiltro ? d.rgFiltro->title() : QString(), choiceCaption);
        QStringList shownChoices;
        QString checkedChoice;
        if (d.rgFiltroButtons) {
            for (QAbstractButton *button : d.rgFiltroButtons->buttons()) {
                shownChoices << button->text();
                if (button->isChecked())
                    checkedChoice = button->text();
            }
        }
        QCOMPARE(shownChoices, choices);
        QCOMPARE(checkedChoice, checked);

        QStringList headers;
        for (int i = 0; i < d.qryBusca->columnCount(); ++i)
            headers << d.qryBusca->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, titles);
        // The search box holds focus when the dialog opens.
        QVERIFY(d.edtPesquisa->hasFocus());
    }

    void gridIsReadOnlyWithTheMembersSelection_data()
    {
        QTest::addColumn<int>("kind");
        for (LookupKind kind : allKinds)
            QTest::newRow(rowName(kind)) << int(kind);
    }
    void gridIsReadOnlyWithTheMembersSelection()
    {
        QFETCH(int, kind);
        LookupDialog &d = show(LookupKind(kind));
        QCOMPARE(d.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(d.DBGrid1->selectionMode(), QAbstractItemView::SingleSelection);
        // The client lookup selects single cells; every other lookup selects whole rows.
        QCOMPARE(d.DBGrid1->selectionBehavior(), LookupKind(kind) == LookupKind::Cliente
                                                     ? QAbstractItemView::SelectItems
                                                     : QAbstractItemView::SelectRows);
    }

    void startRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        // Products list every row, even one without a description; the others run the search
        // with an empty text, which leaves out rows whose searched column is null; clients
        // start empty.
        QTest::newRow("produto") << int(LookupKind::Produto)
                                 << QStringList{"7", "15", "21", "150", "151", "160", "161"};
        QTest::newRow("promocao") << int(LookupKind::Promocao) << QStringList{"1", "2"};
        QTest::newRow("representante")
            << int(LookupKind::Representante) << QStringList{"1", "2", "3"};
        QTest::newRow("cliente") << int(LookupKind::Cliente) << QStringList{};
        QTest::newRow("kit") << int(LookupKind::Kit) << QStringList{"1", "2"};
        QTest::newRow("rota") << int(LookupKind::Rota) << QStringList{"1", "2", "3"};
        QTest::newRow("veiculo") << int(LookupKind::Veiculo) << QStringList{"1", "2"};
    }
    void startRows()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, keys);
        LookupDialog &d = show(LookupKind(kind));
        QCOMPARE(keysShown(d), keys);
        // The cursor stands on the first row, or nowhere in an empty list.
        QCOMPARE(d.DBGrid1->currentIndex().row(), keys.isEmpty() ? -1 : 0);
        // currentCode is empty exactly when there is no row for the cursor to stand on.
        QCOMPARE(d.currentCode().isEmpty(), keys.isEmpty());
    }

    // Only the client lookup starts with no rows, and the first typed letter runs the search. C
    // matches CLIENTE and both CARLA rows, but not JOSE SILVA.
    void clientLookupFillsOnTheFirstKeystroke()
    {
        LookupDialog &d = show(LookupKind::Cliente);
        QCOMPARE(d.qryBusca->rowCount(), 0);
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("C"));
        QCOMPARE(keysShown(d), (QStringList{"1", "3", "4"}));
    }

    void searchByChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("choice");  // empty: the lookup has no radio group
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keys");
        const int produto = int(LookupKind::Produto);
        const int representante = int(LookupKind::Representante);
        const int cliente = int(LookupKind::Cliente);
        const int rota = int(LookupKind::Rota);
        const int veiculo = int(LookupKind::Veiculo);
        // Lower-case batom still finds the BATOM rows.
        QTest::newRow("produto descrição") << produto << "Descrição" << "batom"
                                           << QStringList{"7", "15"};
        // The code is cast to text and matched anywhere in it, so 15 finds 15, 150 and 151.
        QTest::newRow("produto código anywhere in the digits")
            << produto << "Código" << "15" << QStringList{"15", "150", "151"};
        // A literal 10% finds ESMALTE 10% OFF but not ESMALTE 100 ML.
        QTest::newRow("produto percent is literal")
            << produto << "Descrição" << "10%" << QStringList{"21"};
        QTest::newRow("produto underscore is literal")
            << produto << "Descrição" << "a_b" << QStringList{"160"};
        QTest::newRow("promocao") << int(LookupKind::Promocao) << "" << "natal"
                                  << QStringList{"1"};
        QTest::newRow("promocao quote is literal")
            << int(LookupKind::Promocao) << "" << "d'o" << QStringList{"2"};
        QTest::newRow("representante nome") << representante << "Nome" << "SILVA"
                                             << QStringList{"1", "2"};
        QTest::newRow("representante nome, any case") << representante << "Nome" << "souza"
                                                      << QStringList{"3"};
        // 333 occurs in the first CPF only. The 3333 in the phone numbers is not searched.
        QTest::newRow("representante cpf") << representante << "CPF" << "333"
                                           << QStringList{"1"};
        QTest::newRow("representante nothing") << representante << "Nome" << "ZZZ"
                                               << QStringList{};
        QTest::newRow("cliente nome with a quote") << cliente << "Nome" << "d'avila"
                                                   << QStringList{"1"};
        QTest::newRow("cliente percent is literal") << cliente << "Nome" << "50%"
                                                    << QStringList{"3"};
        // 000 occurs only in client 2's CPF.
        QTest::newRow("cliente cpf") << cliente << "CPF" << "000" << QStringList{"2"};
        QTest::newRow("cliente cidade") << cliente << "Cidade" << "salvador"
                                        << QStringList{"1", "3"};
        QTest::newRow("kit") << int(LookupKind::Kit) << "" << "verao" << QStringList{"2"};
        QTest::newRow("rota descrição") << rota << "Descrição" << "li" << QStringList{"2"};
        // A route without a representative has no name to match.
        QTest::newRow("rota revendedor") << rota << "Revendedor" << "a"
                                         << QStringList{"1", "3"};
        // The description column is searched, not the brand, so vehicle 3, a FIAT with no
        // description, is not found.
        QTest::newRow("veiculo descrição") << veiculo << "Descrição" << "fiat"
                                           << QStringList{"1"};
        QTest::newRow("veiculo placa") << veiculo << "Placa" << "xyz" << QStringList{"2"};
        QTest::newRow("veiculo modelo") << veiculo << "Modelo" << "uno" << QStringList{"3"};
    }
    void searchByChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, choice);
        QFETCH(QString, typed);
        QFETCH(QStringList, keys);
        LookupDialog &d = show(LookupKind(kind));
        if (!choice.isEmpty())
            choose(d, choice);
        // Clicking a radio button takes focus from the box, so the box is given focus again before
        // typing.
        d.edtPesquisa->setFocus();
        QTest::keyClicks(d.edtPesquisa, typed);
        QCOMPARE(keysShown(d), keys);
        QCOMPARE(d.currentCode().isEmpty(), keys.isEmpty());
    }

    void searchBoxCase_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("upper");
        for (LookupKind kind : allKinds) {
            // Only the product, kit and vehicle boxes turn typed text to upper case; the others
            // keep it as typed.
            const bool upper = kind == LookupKind::Produto || kind == LookupKind::Kit
                               || kind == LookupKind::Veiculo;
            QTest::newRow(rowName(kind)) << int(kind) << upper;
        }
    }
    void searchBoxCase()
    {
        QFETCH(int, kind);
        QFETCH(bool, upper);
        LookupDialog &d = show(LookupKind(kind));
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("Gol"));
        QCOMPARE(d.edtPesquisa->text(), upper ? QStringLiteral("GOL") : QStringLiteral("Gol"));
    }

    // Every product at start; once the text has changed, even back to empty, the search
    // leaves out the rows without a description.
    void emptiedSearchLeavesOutNullColumns()
    {
        LookupDialog &d = show(LookupKind::Produto);
        QVERIFY(keysShown(d).contains("151"));
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("b"));
        // b matches both BATOM rows and both PO rows, so 21 and 150 drop out.
        QCOMPARE(keysShown(d), (QStringList{"7", "15", "160", "161"}));
        QTest::keyClick(d.edtPesquisa, Qt::Key_Backspace);
        // With the box back to empty, every description matches again except 151's null one.
        QCOMPARE(keysShown(d), (QStringList{"7", "15", "21", "150", "160", "161"}));
    }

    void choosingAColumnAppliesFromTheNextChange()
    {
        LookupDialog &d = show(LookupKind::Representante);
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("SILVA"));
        QCOMPARE(keysShown(d), (QStringList{"1", "2"}));

        // Choosing CPF does not rerun the search, so the SILVA matches stay listed.
        choose(d, QStringLiteral("CPF"));
        QCOMPARE(keysShown(d), (QStringList{"1", "2"}));

        d.edtPesquisa->setFocus();
        QTest::keyClick(d.edtPesquisa, Qt::Key_Backspace);  // "SILV" in the CPFs
        QCOMPARE(keysShown(d), QStringList{});
        // Typing over the selection replaces the text, and 789 occurs in employee 3's CPF only.
        d.edtPesquisa->selectAll();
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("789"));
        QCOMPARE(keysShown(d), QStringList{"3"});

        // Switching back to Nome again runs no new search.
        choose(d, QStringLiteral("Nome"));
        QCOMPARE(keysShown(d), QStringList{"3"});
    }

    void routeWithoutRepresentativeShowsAnEmptyName()
    {
        LookupDialog &d = show(LookupKind::Rota);
        QCOMPARE(cellText(d, "2", "Rota"), QStringLiteral("ROTA LITORAL"));
        QCOMPARE(cellText(d, "2", "Cód. Representante"), QStringLiteral("99"));
        // The left join gives route 2 a null name, because representative 99 has no cadfunc row;
        // it reads as an empty string.
        QCOMPARE(cellText(d, "2", "Representante"), QString());
        QCOMPARE(cellText(d, "1", "Representante"), QStringLiteral("JOAO DA SILVA"));
    }

    void gridFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // Numbers show a dot for thousands and a comma with two decimal places; dates show as
        // day/month/year.
        QTest::newRow("produto preço") << int(LookupKind::Produto) << "15" << "Preço"
                                       << "1.234,56";
        QTest::newRow("produto preço, small") << int(LookupKind::Produto) << "7" << "Preço"
                                              << "12,50";
        QTest::newRow("kit valor") << int(LookupKind::Kit) << "1" << "Vl. Total" << "1.234,50";
        QTest::newRow("veiculo km") << int(LookupKind::Veiculo) << "1" << "Kilometragem"
                                    << "12.345,60";
        QTest::newRow("promocao início") << int(LookupKind::Promocao) << "1" << "Início"
                                         << "01/12/2024";
        QTest::newRow("promocao término") << int(LookupKind::Promocao) << "2" << "Término"
                                          << "28/02/2025";
        QTest::newRow("representante cpf") << int(LookupKind::Representante) << "1" << "CPF"
                                           << "111.222.333-44";
    }
    void gridFormats()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        // make is enough here, because the rows are already in the grid's model before the dialog
        // is shown.
        LookupDialog &d = make(LookupKind(kind));
        QCOMPARE(cellText(d, key, title), shown);
    }

    void focusOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("order");
        // The product lookup's order starts at the box. The others start at the exit button, which
        // comes first in their order.
        const QStringList product{"box", "radio", "exit", "grid"};
        const QStringList withChoices{"exit", "box", "radio", "grid"};
        const QStringList withoutChoices{"exit", "box", "grid"};
        QTest::newRow("produto") << int(LookupKind::Produto) << product;
        QTest::newRow("promocao") << int(LookupKind::Promocao) << withoutChoices;
        QTest::newRow("representante") << int(LookupKind::Representante) << withChoices;
        QTest::newRow("cliente") << int(LookupKind::Cliente) << withChoices;
        QTest::newRow("kit") << int(LookupKind::Kit) << withoutChoices;
        QTest::newRow("rota") << int(LookupKind::Rota) << withChoices;
        QTest::newRow("veiculo") << int(LookupKind::Veiculo) << withChoices;
    }
    void focusOrder()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, order);
        LookupDialog &d = show(LookupKind(kind));
        QWidget *first = order.first() == "exit" ? static_cast<QWidget *>(d.btnSair)
                                                 : static_cast<QWidget *>(d.edtPesquisa);
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QStringList seen{roleOf(d, first)};
        // Stops at the grid, or after 12 stops, so a focus chain that never reaches the grid
        // cannot loop forever.
        while (seen.last() != "grid" && seen.size() < 12) {
            press(Qt::Key_Tab);
            const QString role = roleOf(d, QApplication::focusWidget());
            if (role != seen.last())  // several radio buttons count as the one group
                seen << role;
        }
        QCOMPARE(seen, order);
    }

    void keysInTheSearchBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("lands");  // "grid", or "as Tab" / "as Shift+Tab"
        for (LookupKind kind : allKinds) {
            const QByteArray name = rowName(kind);
            const bool promotion = kind == LookupKind::Promocao;
            QTest::newRow(name + " down") << int(kind) << int(Qt::Key_Down) << 0 << "grid";
            // In the promotion lookup, Enter and Shift+Enter move focus as Tab and Shift+Tab do.
            // In every other lookup they go into the grid.
            QTest::newRow(name + " enter") << int(kind) << int(Qt::Key_Return) << 0
                                           << (promotion ? "as Tab" : "grid");
            QTest::newRow(name + " shift+enter")
                << int(kind) << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                << (promotion ? "as Shift+Tab" : "grid");
        }
    }
    void keysInTheSearchBox()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, lands);
        LookupDialog &d = show(LookupKind(kind));
        const auto mods = Qt::KeyboardModifiers(modifiers);

        QString expected = lands;
        // The expected widget is found by first pressing a real Tab from the box, so the test does
        // not hard-code the promotion's tab order.
        if (lands.startsWith("as ")) {
            d.edtPesquisa->setFocus();
            press(Qt::Key_Tab, lands.contains("Shift") ? Qt::ShiftModifier : Qt::NoModifier);
            expected = roleOf(d, QApplication::focusWidget());
        }
        d.edtPesquisa->setFocus();
        QTRY_VERIFY(d.edtPesquisa->hasFocus());
        press(key, mods);
        QCOMPARE(roleOf(d, QApplication::focusWidget()), expected);
        QVERIFY(d.isVisible());
        // None of these keys picks a row or closes the lookup.
        QVERIFY(!d.picked());
        if (LookupKind(kind) == LookupKind::Promocao && lands == "as Shift+Tab")
            QCOMPARE(expected, QStringLiteral("exit"));  // the promotion's Enter is Tab's
    }

    void pushPick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byDoubleClick");
        QTest::addColumn<QString>("key");
        const QList<std::tuple<LookupKind, QString, QString>> cases = {
            {LookupKind::Promocao, "natal", "1"},   {LookupKind::Representante, "souza", "3"},
            {LookupKind::Cliente, "jose", "2"},     {LookupKind::Kit, "beleza", "1"},
            {LookupKind::Rota, "litoral", "2"},     {LookupKind::Veiculo, "gol", "2"}};
        for (const auto &[kind, typed, key] : cases) {
            const QByteArray name = rowName(kind);
            QTest::newRow(name + " enter") << int(kind) << typed << false << key;
            QTest::newRow(name + " double click") << int(kind) << typed << true << key;
        }
    }
    void pushPick()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, byDoubleClick);
        QFETCH(QString, key);
        LookupDialog &d = make(LookupKind(kind));
        QStringList pushed;
        QList<bool> shownWhilePushed;
        // The callback records each pushed code and whether the lookup was still visible at that
        // moment, which shows that the push comes before the close.
        d.setPushTarget([&](const QString &code) {
            pushed << code;
            shownWhilePushed << d.isVisible();
        });
        bool stillOpen = false;
        const int result = runModal(d, [&] {
            QTest::keyClicks(d.edtPesquisa, typed);
            if (byDoubleClick) {
                // The centre of row 0, column 1, in the viewport's coordinates, where the mouse
                // events are sent.
                const QPoint cell = d.DBGrid1->visualRect(d.qryBusca->index(0, 1)).center();
                // As a mouse does it: the first click, then the second one as a double click.
                QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
            } else {
                // Down moves from the box into the grid's first row, and Return picks that row.
                press(Qt::Key_Down);
                press(Qt::Key_Return);
            }
        }, &stillOpen);
        QVERIFY(!stillOpen);
        // Expects acceptance and exactly one push of the chosen row's code, made while the dialog
        // was still shown.
        QCOMPARE(result, 1);
        QCOMPARE(pushed, QStringList{key});
        QCOMPARE(shownWhilePushed, QList<bool>{true});
        QVERIFY(d.picked());
        QVERIFY(!d.isVisible());
    }

    void pickTheRowUnderTheCursor()
    {
        LookupDialog &d = show(LookupKind::Representante);
        QStringList pushed;
        d.setPushTarget([&](const QString &code) { pushed << code; });
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("silva"));
        press(Qt::Key_Down);
        press(Qt::Key_Down);  // in the grid: the second row
        // The grid keeps the query's order, so the second row's code is read from the model rather
        // than assumed.
        const QString second = d.qryBusca->value(1, QStringLiteral("codfunc")).toString();
        QCOMPARE(d.currentCode(), second);
        press(Qt::Key_Return);
        QCOMPARE(pushed, QStringList{second});
        QVERIFY(!d.isVisible());
    }

    void closingWithoutAPick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (LookupKind kind : allKinds) {
            const QByteArray name = rowName(kind);
            QTest::newRow(name + " esc in the box") << int(kind) << "esc";
            QTest::newRow(name + " esc in the grid") << int(kind) << "grid esc";
            QTest::newRow(name + " exit button") << int(kind) << "button";
        }
    }
    void closingWithoutAPick()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        LookupDialog &d = make(LookupKind(kind));
        int pushes = 0;
        d.setPushTarget([&](const QString &) { ++pushes; });
        QSignalSpy finished(&d, &LookupDialog::finished);
        bool stillOpen = false;
        const int result = runModal(d, [&] {
            // Something is typed first, so the lookup is closed while it holds search results.
            QTest::keyClicks(d.edtPesquisa, QStringLiteral("A"));
            if (how == "button") {
                QTest::mouseClick(d.btnSair, Qt::LeftButton);
                return;
            }
            // Down first moves focus into the grid, so Esc is pressed there.
            if (how == "grid esc")
                press(Qt::Key_Down);
            press(Qt::Key_Escape);
        }, &stillOpen);
        QVERIFY(!stillOpen);
        QCOMPARE(result, 0);
        QCOMPARE(pushes, 0);
        QVERIFY(!d.picked());
        // finished is emitted exactly once, with 0 as its result.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
    }

    void pickingFromAnEmptyListDoesNothing()
    {
        LookupDialog &d = show(LookupKind::Veiculo);
        int pushes = 0;
        d.setPushTarget([&](const QString &) { ++pushes; });
        // No vehicle matches ZZZ, so Down and Return have no row to pick.
        QTest::keyClicks(d.edtPesquisa, QStringLiteral("ZZZ"));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(pushes, 0);
        QVERIFY(d.isVisible());
        QVERIFY(!d.picked());
    }

    void failingCallerCheckKeepsTheLookupOpen()
    {
        LookupDialog &d = show(LookupKind::Kit);
        // A DbError thrown by the push target is shown as a message with its text, and the lookup
        // stays open and unpicked.
        d.setPushTarget([](const QString &) { throw DbError(QStringLiteral("Lost connection")); });
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(env->dialogs.texts(), QStringList{"Lost connection"});
        // Cleared so that cleanup does not count this expected message as a failure.
        env->dialogs.clear();
        QVERIFY(d.isVisible());
        QVERIFY(!d.picked());
    }

    void pull_data()
    {
        QTest::addColumn<QString>("search");   // given by the caller before exec()
        QTest::addColumn<QStringList>("keys");  // what it then lists
        QTest::addColumn<int>("downs");         // Down presses after the box (the first enters
                                                // the grid)
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<int>("row");           // the row whose code the caller gets; -1: none
        QTest::addColumn<int>("result");
        // With no Down presses, Esc is pressed in the box. currentCode still gives the first row's
        // code, even though the result is 0.
        QTest::newRow("esc on the first row")
            << "" << QStringList{"7", "15", "21", "150", "151", "160", "161"} << 0
            << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("esc on the second row") << "batom" << QStringList{"7", "15"} << 2
                                               << int(Qt::Key_Escape) << 1 << 0;
        QTest::newRow("enter picks") << "esmalte" << QStringList{"21", "150"} << 2
                                     << int(Qt::Key_Return) << 1 << 1;
        // zzz matches no product, so the one Down finds no row and currentCode stays empty.
        QTest::newRow("empty list gives no code") << "zzz" << QStringList{} << 1
                                                  << int(Qt::Key_Escape) << -1 << 0;
    }
    void pull()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, keys);
        QFETCH(int, downs);
        QFETCH(int, closeKey);
        QFETCH(int, row);
        QFETCH(int, result);
        LookupDialog &d = make(LookupKind::Produto);
        // setSearchText runs the search before exec, and the box shows the text upper-cased, as
        // typed product text would be.
        d.setSearchText(search);
        QCOMPARE(d.edtPesquisa->text(), search.toUpper());
        QCOMPARE(keysShown(d), keys);
        bool stillOpen = false;
        bool focusInBox = false;
        const int returned = runModal(d, [&] {
            // Read inside exec, so it checks that the box has focus when the modal lookup starts.
            focusInBox = d.edtPesquisa->hasFocus();
            for (int i = 0; i < downs; ++i)
                press(Qt::Key_Down);
            press(closeKey);
        }, &stillOpen);
        QVERIFY(focusInBox);
        QVERIFY(!stillOpen);
        QCOMPARE(returned, result);
        QCOMPARE(d.picked(), result == 1);
        const QString expected =
            row < 0 ? QString() : d.qryBusca->value(row, QStringLiteral("codprod")).toString();
        QCOMPARE(d.currentCode(), expected);
        QVERIFY(row < 0 || keys.contains(expected));
    }

    void pushTargetWritesTheCallersFieldBeforeTheLookupGoes()
    {
        // A caller as the block screen is: a code field whose check runs on the pushed code.
        QWidget caller;
        auto *field = new QLineEdit(&caller);
        caller.show();
        QVERIFY(QTest::qWaitForWindowActive(&caller));
        QStringList checked;
        // Parented to the caller as a real screen would parent it. It lives on the stack and
        // outlives both runs.
        LookupDialog d(env->context(), LookupKind::Rota, &caller);
        d.setPushTarget([&](const QString &code) {
            field->setText(code);
            checked << field->text() + (d.isVisible() ? " shown" : " gone");
        });
        bool stillOpen = false;
        const int result = runModal(d, [&] {
            // Revendedor searches the representative's name, and maria finds route 3, whose
            // representative is MARIA SILVA SAURO.
            choose(d, QStringLiteral("Revendedor"));
            d.edtPesquisa->setFocus();
            QTest::keyClicks(d.edtPesquisa, QStringLiteral("maria"));
            // The first Return moves focus from the box into the grid; the second picks the row
            // there.
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        }, &stillOpen);
        QVERIFY(!stillOpen);
        QCOMPARE(result, 1);
        QCOMPARE(field->text(), QStringLiteral("3"));
        // The field was written and checked exactly once, while the lookup was still shown.
        QCOMPARE(checked, QStringList{"3 shown"});
        // Not deleted by its close: the caller still reads it, and may run it again.
        QCOMPARE(d.currentCode(), QStringLiteral("3"));
        // A second exec on the same dialog, closed with Esc. It returns 0, picked is false, and no
        // new push is made.
        const int again = runModal(d, [&] { press(Qt::Key_Escape); }, &stillOpen);
        QCOMPARE(again, 0);
        QVERIFY(!d.picked());
        QCOMPARE(checked.size(), 1);
    }
};

QTEST_MAIN(TestLookupDialog)
#include "tst_lookupdialog.moc"
