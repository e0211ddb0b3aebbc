/*
 * Drives the client register screen through its widgets against a fresh test database for each
 * test, and checks the widgets, the list and detail models, and the stored cadcliente rows. init
 * signs in an administrator, seeds two commission-earning employees, four clients and three
 * receivables, keeps the generated codes and opens the screen. cleanup deletes the screen before
 * the environment. Tests move between browse and edit state with the buttons or their function
 * keys, and type through the field helper. They read results back with stored, listedNames and
 * rowOf, set dialog answers and launcher outcomes beforehand, and check the recorded messages and
 * opened URLs afterwards.
 */
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmcadclientes.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrlQuery>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadClientes : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    QPointer<TfrmCadClientes> screen;
    // These hold the codes returned by the inserts in init, so tests find rows by key rather than
    // by list position, which changes with sorting and filters.
    qint64 maria = 0, marcos = 0, ana = 0, pedro = 0;
    // Only this seller's code is kept; the other seller is needed only so that the seller picker
    // holds two names.
    qint64 sellerDani = 0;

    // Builds a new Sql on the current environment's connection on each call, so it never outlives
    // a reset.
    Sql sql() { return Sql(*env->conexao); }

    // The column name is spliced into the text while the code is bound as a parameter. The delete
    // checks rely on the result being null once no row matches.
    QVariant stored(qint64 codcli, const QString &column)
    {
        return sql().scalar(QStringLiteral("select %1 from cadcliente where codcli=?").arg(column),
                            {codcli});
    }

    // Returns the names in model order, which is the order the list shows.
    QStringList listedNames()
    {
        QStringList names;
        for (int row = 0; row < screen->qryLista->rowCount(); ++row)
            names << screen->qryLista->value(row, QStringLiteral("cliente")).toString();
        return names;
    }

    void openScreen()
    {
        screen = new TfrmCadClientes(env->context());
        screen->resize(1500, 850);
        screen->show();
        // Waiting for activation lets the key clicks sent to the screen reach it.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }

    void typeInto(const QString &column, const QString &text)
    {
        // Finds the edit bound to a column through the screen's field lookup, then types with the
        // shared helper, so masked fields receive keys as they would from a user.
        QLineEdit *edit = screen->field(column);
        QVERIFY(edit);
        kav::test::typeInto(edit, text);
    }


    // Returns -1 when the code is not listed.
    int rowOf(qint64 codcli)
    {
        for (int row = 0; row < screen->qryLista->rowCount(); ++row) {
            if (screen->qryLista->value(row, QStringLiteral("codcli")).toLongLong() == codcli)
                return row;
        }
        return -1;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // The signed-in user is what the save test expects to find in usuario and codusuario.
        env->signInAdministrator();
        const Sql s = sql();
        s.exec("insert into cadfunc (nome, recebecomissao) values ('BRUNO', 'S')");
        sellerDani = s.insert("insert into cadfunc (nome, recebecomissao) values ('DANI', 'S')");
        const QString insert = QStringLiteral(
            "insert into cadcliente (cliente, cidade, tel1, tel2, CodFunc) values (?, ?, ?, ?, ?)");
        // Two clients live in LAVRAS and two in BH. Only ana and marcos have a seller and a second
        // phone, which the city, seller and phone searches below depend on.
        maria = s.insert(insert, {"MARIA SILVA", "LAVRAS", "(11)98765-4321", QVariant(), QVariant()});
        ana = s.insert(insert, {"ANA MARTA", "BH", "(35)3333-1111", "(11)90000-0000", sellerDani});
        marcos = s.insert(insert, {"MARCOS", "LAVRAS", "(35)91234-5678", "(11)95555-0000",
                                   sellerDani});
        pedro = s.insert(insert, {"PEDRO", "BH", "(11)97777-0000", QVariant(), QVariant()});
        // The bound values fill the placeholders in order: receivable 501 belongs to maria, and
        // 502 and 503 to ana. All fall due today, so none is overdue.
        s.exec("insert into contasreceber (numped, codcli, moeda, vlliq, dtvencimento) values "
               "(501, ?, 1, 10, current_date), (502, ?, 2, 20, current_date), "
               "(503, ?, 1, 30, current_date)",
               {maria, ana, ana});
        openScreen();
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    void opensBrowsingWithEveryClientListed()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Clientes"));
        QStringList tabs;
        for (int i = 0; i < screen->pgcPrincipal->count(); ++i)
            tabs << screen->pgcPrincipal->tabText(i);
        QCOMPARE(tabs, (QStringList{"Detalhes", "Dados Pessoais", "Análise de Crédito",
                                    "Listagem"}));
        QVERIFY(screen->btnNovo->isEnabled() && screen->btnAlterar->isEnabled()
                && screen->btnSair->isEnabled());
        QVERIFY(!screen->btnSalvar->isEnabled() && !screen->btnExcluir->isEnabled());
        QVERIFY(!screen->edtCliente->isEnabled());
        QVERIFY(!screen->field("pai")->isEnabled());
        // Unfiltered, the list keeps insertion order rather than name order.
        QCOMPARE(listedNames(), (QStringList{"MARIA SILVA", "ANA MARTA", "MARCOS", "PEDRO"}));
        QCOMPARE(screen->rgFiltros->checkedButton()->text(), QStringLiteral("Cliente"));
        QVERIFY(!screen->cbxCidade->isEnabled());
        QVERIFY(!screen->cbxVendedor->isEnabled());
        // The details start on the first listed client.
        QCOMPARE(screen->edtCliente->text(), QStringLiteral("MARIA SILVA"));
    }

    void novoAsksThePersonType_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("natural");
        QTest::newRow("Yes: CPF") << int(Dialogs::Yes) << true;
        QTest::newRow("No: CNPJ") << int(Dialogs::No) << false;
    }
    void novoAsksThePersonType()
    {
        QFETCH(int, answer);
        QFETCH(bool, natural);
        // The recorded dialog returns this answer to the question that Novo asks.
        env->dialogs.answers = {Dialogs::Button(answer)};
        // Novo is clicked from the list tab to show that it switches to the details.
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->btnNovo->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        const RecordedMessage &asked = env->dialogs.messages.first();
        QCOMPARE(asked.title, QStringLiteral("Atenção"));
        QCOMPARE(asked.text, QStringLiteral("Esse cliente é PESSOA FÍSICA?"));
        QCOMPARE(asked.icon, Dialogs::Icon::Question);
        QCOMPARE(asked.buttons, Dialogs::Yes | Dialogs::No);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtCPF->isEnabled(), natural);
        QCOMPARE(screen->edtCNPJ->isEnabled(), !natural);
        // Focus goes to whichever document field the answer enabled.
        QCOMPARE(QApplication::focusWidget(), natural ? screen->edtCPF : screen->edtCNPJ);
        QVERIFY(!screen->btnSair->isEnabled());

        // The choice stays for the next client edited.
        screen->btnCancelar->click();
        // Cancel followed by Alterar on an existing client must not ask the question again; the
        // message count staying at one proves it.
        screen->btnAlterar->click();
        QCOMPARE(screen->edtCPF->isEnabled(), natural);
        QCOMPARE(screen->edtCNPJ->isEnabled(), !natural);
        QCOMPARE(env->dialogs.messages.size(), 1);
    }

    void masksAreStoredWithTheirLiterals()
    {
        env->dialogs.answers = {Dialogs::Yes};
        screen->btnNovo->click();
        // Only digits are typed; the masks insert the literals, and those literals are stored with
        // the value, so "12345678901" becomes "123.456.789-01".
        typeInto("cpf", "12345678901");
        typeInto("cliente", "maria nova");
        typeInto("tel1", "11987654321");
        typeInto("tel2", "35932221111");
        typeInto("cep", "37200000");
        // Typing "15032000" into the dd/MM/yyyy mask gives 15 March 2000.
        typeInto("dtnascimento", "15032000");
        // The email is stored in lower case, while the name is stored in upper case.
        typeInto("email", "Maria@Exemplo.COM");
        screen->btnSalvar->click();
        // The only message is the person-type question; saving raised none and returned the screen
        // to browse state.
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(!screen->btnSalvar->isEnabled());
        const qint64 code = sql().scalar("select codcli from cadcliente where cliente=?",
                                         {"MARIA NOVA"}).toLongLong();
        QVERIFY(code > 0);
        QCOMPARE(stored(code, "cpf").toString(), QStringLiteral("123.456.789-01"));
        QCOMPARE(stored(code, "tel1").toString(), QStringLiteral("(11)98765-4321"));
        QCOMPARE(stored(code, "tel2").toString(), QStringLiteral("(35)93222-1111"));
        QCOMPARE(stored(code, "cep").toString(), QStringLiteral("37200-000"));
        QCOMPARE(stored(code, "dtnascimento").toDate(), QDate(2000, 3, 15));
        QCOMPARE(stored(code, "email").toString(), QStringLiteral("maria@exemplo.com"));
        // Only the CPF field was enabled, so CNPJ stays null.
        QVERIFY(stored(code, "cnpj").isNull());
        // Saving also stamps today's date and the signed-in user on the row.
        QCOMPARE(stored(code, "dtcadastro").toDate(), QDate::currentDate());
        QCOMPARE(stored(code, "usuario").toString(), env->user.login);
        QCOMPARE(stored(code, "codusuario").toString(), env->user.code);
        QCOMPARE(screen->edtCodigo->text(), QString::number(code));
    }

    void cnpjIsStoredWithItsLiterals()
    {
        env->dialogs.answers = {Dialogs::No};
        screen->btnNovo->click();
        typeInto("cnpj", "12345678000190");
        typeInto("cliente", "LOJA NOVA LTDA");
        screen->btnSalvar->click();
        QCOMPARE(sql().scalar("select cnpj from cadcliente where cliente='LOJA NOVA LTDA'")
                     .toString(),
                 QStringLiteral("12.345.678/0001-90"));
    }

    void aHalfTypedDateIsRefused()
    {
        screen->btnAlterar->click();
        // Only four of the eight digits of the date mask are typed, and Salvar refuses that with
        // one warning.
        typeInto("dtnascimento", "3102");
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        // Still editing, nothing written.
        QVERIFY(screen->btnSalvar->isEnabled());
        QVERIFY(screen->edtCliente->isEnabled());
        QVERIFY(stored(maria, "dtnascimento").isNull());
        screen->btnCancelar->click();
        QVERIFY(!screen->btnSalvar->isEnabled());
    }

    void editSavesAndExcluirDeletesAtOnce()
    {
        screen->btnAlterar->click();
        screen->edtCliente->setFocus();
        screen->edtCliente->selectAll();
        // The text is selected first so that the typing replaces the name; the result is stored in
        // upper case.
        QTest::keyClicks(screen->edtCliente, "maria souza");
        screen->btnSalvar->click();
        QCOMPARE(stored(maria, "cliente").toString(), QStringLiteral("MARIA SOUZA"));

        screen->btnAlterar->click();
        screen->btnExcluir->click();
        // Excluir deletes at once, with no confirmation dialog recorded.
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(stored(maria, "codcli").isNull());
        QVERIFY(!screen->edtCliente->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled());
    }

    void searchRunsAsTheTextChanges_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("bySeller");
        QTest::addColumn<QStringList>("expected");
        // Matching is by prefix: "mar" finds MARCOS and MARIA SILVA but not ANA MARTA, which holds
        // MAR only inside its name. Results come sorted by name.
        QTest::newRow("MAR") << "Cliente" << "mar" << "" << false
                             << QStringList{"MARCOS", "MARIA SILVA"};
        // Neither BH client starts with MAR, so nothing is listed.
        QTest::newRow("MAR in BH") << "Cliente" << "MAR" << "BH" << false << QStringList{};
        QTest::newRow("M in LAVRAS") << "Cliente" << "M" << "LAVRAS" << false
                                     << QStringList{"MARCOS", "MARIA SILVA"};
        // The phone search matches either phone and sorts by tel1. In LAVRAS, maria matches on
        // tel1 "(11)98765-4321" and marcos only on tel2 "(11)95555-0000"; maria's tel1 sorts
        // before marcos's "(35)91234-5678".
        QTest::newRow("Telefone in LAVRAS, both phones")
            << "Telefone" << "(11)" << "LAVRAS" << false << QStringList{"MARIA SILVA", "MARCOS"};
        // Every client has a "(11)" phone. Sorting by tel1 ("(11)97777…", "(11)98765…",
        // "(35)3333…", "(35)91234…") gives this order.
        QTest::newRow("Telefone, no city") << "Telefone" << "(11)" << "" << false
                                           << QStringList{"PEDRO", "MARIA SILVA", "ANA MARTA",
                                                          "MARCOS"};
        // Only ana and marcos have DANI as their seller, and of those two only ANA MARTA begins
        // with A.
        QTest::newRow("seller") << "Cliente" << "A" << "" << true << QStringList{"ANA MARTA"};
        // A quote in the search text must find nothing and raise no error dialog.
        QTest::newRow("quote, nothing found") << "Cliente" << "D'A" << "" << false
                                              << QStringList{};
    }
    void searchRunsAsTheTextChanges()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, city);
        QFETCH(bool, bySeller);
        QFETCH(QStringList, expected);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        for (QAbstractButton *option : screen->rgFiltros->buttons()) {
            // Picks the filter radio button by its caption.
            if (option->text() == filter)
                QTest::mouseClick(option, Qt::LeftButton);
        }
        if (!city.isEmpty()) {
            QTest::mouseClick(screen->chkCidade, Qt::LeftButton);
            QVERIFY(screen->cbxCidade->isEnabled());
            // The label beside the picker mirrors the chosen city.
            screen->cbxCidade->setCurrentIndex(screen->cbxCidade->findText(city));
            QCOMPARE(screen->lblCidade->text(), city);
        }
        if (bySeller) {
            QTest::mouseClick(screen->chkVendedor, Qt::LeftButton);
            QVERIFY(screen->cbxVendedor->isEnabled());
            // Both seeded employees earn commission, so the picker offers both.
            QCOMPARE(screen->cbxVendedor->count(), 2);
            screen->cbxVendedor->setCurrentIndex(screen->cbxVendedor->findText("DANI"));
            QCOMPARE(screen->lblVendedor->text(), QStringLiteral("DANI"));
        }
        QTest::keyClicks(screen->edtBusca, typed);
        // The search field turns what is typed into upper case.
        QCOMPARE(screen->edtBusca->text(), typed.toUpper());
        QCOMPARE(listedNames(), expected);
        QVERIFY(env->dialogs.messages.isEmpty());
        // The count label tracks the number of rows found.
        QCOMPARE(screen->lblQuantidade->text(),
                 QStringLiteral("Quantidade: %1").arg(expected.size()));
    }

    void cityFilterUsesTheFirstCityWhenNonePicked()
    {
        QTest::mouseClick(screen->chkCidade, Qt::LeftButton);
        // With the city filter ticked but no city picked, only ANA MARTA of the two BH clients
        // starts with A.
        QTest::keyClicks(screen->edtBusca, "A");
        // BH is the first city of the list.
        QCOMPARE(listedNames(), QStringList{"ANA MARTA"});
        // Clearing the tick disables the picker; the next change lists every city again.
        QTest::mouseClick(screen->chkCidade, Qt::LeftButton);
        QVERIFY(!screen->cbxCidade->isEnabled());
        // Backspace empties the search, and an empty search with no city lists all four clients,
        // now in name order.
        QTest::keyClick(screen->edtBusca, Qt::Key_Backspace);
        QCOMPARE(listedNames(), (QStringList{"ANA MARTA", "MARCOS", "MARIA SILVA", "PEDRO"}));
    }

    void downArrowMovesOneRowDownInTheListing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("row");
        // A search leaves its first row current; each Down goes one further, up to the last.
        QTest::newRow("MAR, once") << "MAR" << 1 << 1;
        // Only two rows match MAR, so the second Down stays on row 1.
        QTest::newRow("MAR, twice: stays on the last") << "MAR" << 2 << 1;
        QTest::newRow("one row found") << "MARC" << 1 << 0;
        // Typing nothing runs no search, so the four initial rows stay and two Downs reach row 2.
        QTest::newRow("all clients, twice") << "" << 2 << 2;
    }
    void downArrowMovesOneRowDownInTheListing()
    {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(int, row);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->edtBusca->setFocus();
        QTest::keyClicks(screen->edtBusca, typed);
        QCOMPARE(screen->DBGrid1->currentIndex().row(), 0);
        for (int i = 0; i < downs; ++i) {
            // Down moves focus into the grid, so focus is put back in the search field before each
            // press.
            screen->edtBusca->setFocus();
            QTest::keyClick(screen->edtBusca, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), screen->DBGrid1);
        }
        QCOMPARE(screen->DBGrid1->currentIndex().row(), row);
        // The current row must also be selected, not only focused.
        QVERIFY(screen->DBGrid1->selectionModel()->isRowSelected(row, {}));
    }

    void aNewSearchStandsOnItsFirstRowAgain()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->edtBusca->setFocus();
        QTest::keyClicks(screen->edtBusca, "MA");
        QTest::keyClick(screen->edtBusca, Qt::Key_Down);
        // "MA" matches two clients, and Down moves to row 1.
        QCOMPARE(screen->DBGrid1->currentIndex().row(), 1);
        screen->edtBusca->setFocus();
        // Adding R runs a new search, whose current row resets to 0.
        QTest::keyClick(screen->edtBusca, Qt::Key_R);
        QCOMPARE(screen->DBGrid1->currentIndex().row(), 0);
        QTest::keyClick(screen->edtBusca, Qt::Key_Down);
        QCOMPARE(screen->DBGrid1->currentIndex().row(), 1);
        // Nothing found: Down leaves the focus in the search field.
        screen->edtBusca->setFocus();
        QTest::keyClicks(screen->edtBusca, "XYZ");
        QCOMPARE(screen->qryLista->rowCount(), 0);
        QTest::keyClick(screen->edtBusca, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), screen->edtBusca);
    }

    void doubleClickShowsTheClientAndItsOpenReceivables()
    {
        // The details start on maria, whose only open receivable is 501.
        QCOMPARE(screen->qryAbertas->rowCount(), 1);
        QCOMPARE(screen->qryAbertas->value(0, "numped").toInt(), 501);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        doubleClickRow(screen->DBGrid1, rowOf(ana));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtCliente->text(), QStringLiteral("ANA MARTA"));
        QVERIFY(!screen->edtCliente->isEnabled());
        // ana has 502 and 503; moeda 1 is shown as the text DINHEIRO rather than as its number.
        QCOMPARE(screen->qryAbertas->rowCount(), 2);
        QCOMPARE(screen->qryAbertas->value(0, "numped").toInt(), 502);
        QCOMPARE(screen->qryAbertas->value(1, "moeda").toString(), QStringLiteral("DINHEIRO"));
        doubleClickRow(screen->DBGrid1, rowOf(pedro));
        QCOMPARE(screen->qryAbertas->rowCount(), 0);
        // A new client has none.
        doubleClickRow(screen->DBGrid1, rowOf(ana));
        screen->btnNovo->click();
        // Novo clears the open receivables even though ana was on screen.
        QCOMPARE(screen->qryAbertas->rowCount(), 0);
    }

    void creditAnalysisSumsUpTheClientOnScreen()
    {
        const Sql s = sql();
        // The observations span two lines, to check that the memo keeps the line break.
        s.exec("update cadcliente set obs = ? where codcli = ?",
               {"PAGA SEMPRE NO DIA 10.\nPREFERE CHEQUE.", ana});
        // Dates are relative to today: 504 is open and 7 days overdue, 505 fell due 10 days ago
        // and was paid 1 day ago, and 506 belongs to marcos and must not count for ana.
        s.exec("insert into contasreceber (numped, codcli, moeda, vlliq, dtfaturamento, "
               "dtvencimento, dtquitacao) values "
               "(504, ?, 1, 1234.56, current_date - interval 30 day, "
               "current_date - interval 7 day, null), "
               "(505, ?, 2, 40, current_date - interval 3 day, current_date - interval 10 day, "
               "current_date - interval 1 day), "
               "(506, ?, 1, 999, current_date, current_date - interval 50 day, null)",
               {ana, ana, marcos});
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        doubleClickRow(screen->DBGrid1, rowOf(ana));

        // ana's open titles are 502, 503 and 504.
        QCOMPARE(screen->qryAbertas->rowCount(), 3);
        QCOMPARE(screen->qryQuitadas->rowCount(), 1);
        QCOMPARE(screen->qryQuitadas->value(0, "numped").toInt(), 505);
        // 505 fell due 10 days ago and was paid 1 day ago, so it was 9 days late.
        QCOMPARE(screen->qryQuitadas->value(0, "dias").toInt(), 9);
        // Only 504 is past due, giving 1.234,56, 7 days and one title; 502 and 503 fall due today
        // and are not late. The open total is 20 + 30 + 1234,56 = 1.284,56, the paid total is
        // 40,00, and services are 1.284,56 + 40 = 1.324,56. The last service is 505, billed 3 days
        // ago for 40,00. Amounts use dots for thousands and commas for decimals.
        const QList<std::pair<QLineEdit *, QString>> shown = {
            {screen->edtTotalAtraso, "1.234,56"},
            {screen->edtMaxAtraso, "7 dias"},
            {screen->edtQtAtrasados, "1"},
            {screen->edtTotalAberto, "1.284,56"},
            {screen->edtTotalQuitado, "40,00"},
            {screen->edtTotalServicos, "1.324,56"},
            {screen->edtDtUltServico,
             QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"))},
            {screen->edtVlUltServico, "40,00"},
        };
        for (const auto &[edit, text] : shown)
            QCOMPARE(edit->text(), text);
        QCOMPARE(screen->memObs->toPlainText(),
                 QStringLiteral("PAGA SEMPRE NO DIA 10.\nPREFERE CHEQUE."));
        QVERIFY(screen->memObs->isReadOnly());

        // Another client's figures replace them, also where that client has none.
        doubleClickRow(screen->DBGrid1, rowOf(pedro));
        // pedro has no receivables, so the totals show zero while the maximum delay and
        // last-service fields stay blank.
        const QList<std::pair<QLineEdit *, QString>> empty = {
            {screen->edtTotalAtraso, "0,00"}, {screen->edtMaxAtraso, ""},
            {screen->edtQtAtrasados, "0"},    {screen->edtTotalAberto, "0,00"},
            {screen->edtTotalQuitado, "0,00"}, {screen->edtTotalServicos, "0,00"},
            {screen->edtDtUltServico, ""},    {screen->edtVlUltServico, ""},
        };
        for (const auto &[edit, text] : empty)
            QCOMPARE(edit->text(), text);
        QCOMPARE(screen->memObs->toPlainText(), QString());
        QCOMPARE(screen->qryQuitadas->rowCount(), 0);

        // A client being created has no history yet.
        doubleClickRow(screen->DBGrid1, rowOf(ana));
        QCOMPARE(screen->edtTotalAberto->text(), QStringLiteral("1.284,56"));
        // Yes answers the person-type question so that Novo goes ahead.
        env->dialogs.answers = {Dialogs::Yes};
        screen->btnNovo->click();
        QCOMPARE(screen->edtTotalAberto->text(), QStringLiteral("0,00"));
        QCOMPARE(screen->memObs->toPlainText(), QString());
        QCOMPARE(screen->qryQuitadas->rowCount(), 0);
        screen->btnCancelar->click();
        // Cancel restores the figures of the client shown before Novo.
        QCOMPARE(screen->edtTotalAberto->text(), QStringLiteral("1.284,56"));
    }

    void controlsWithNothingBehindThemAreShownDisabled()
    {
        QStringList creditCaptions;
        for (const QLabel *label : screen->tabAnaliseCredito->findChildren<QLabel *>())
            creditCaptions << label->text();
        // Captions are compared exactly, padding dots included.
        for (const char *caption :
             {"Dt. Último Serviço:", "Vl. Últ. Serviço...:", "Total em Serviços:",
              "Total em Atraso:", "Máximo Atraso..........:", "Total em Aberto...:",
              "Total Quitado.....:", "Qt. Títulos Atrasados:", "Observações:"})
            QVERIFY2(creditCaptions.contains(QString::fromUtf8(caption)), caption);
        QCOMPARE(screen->btnImprimirAnalise->text(), QStringLiteral("Imprimir Análise de Crédito"));
        QCOMPARE(screen->btnFichaCliente->text(), QStringLiteral("Ficha de Cliente"));
        QCOMPARE(screen->chkChequePre->text(), QStringLiteral("Não Colocar o Cheque Pré-datado"));
        QStringList choices;
        for (const QRadioButton *option : screen->rgGeraCredito->findChildren<QRadioButton *>())
            choices << option->text();
        QCOMPARE(choices, (QStringList{"Sim", "Não"}));
        QCOMPARE(screen->btnTracarMapa->toolTip(),
                 QStringLiteral("Veja o mapa para chegar até o cliente"));

        // Still disabled while the details are being edited.
        for (bool editing : {false, true}) {
            // The same check runs in browse state and then in edit state.
            if (editing)
                screen->btnAlterar->click();
            for (QWidget *control : QList<QWidget *>{screen->btnImprimirAnalise,
                                                     screen->btnFichaCliente, screen->chkChequePre,
                                                     screen->rgGeraCredito})
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }
    }

    void mapSearchesTheClientsAddress()
    {
        screen->btnAlterar->click();
        // The map button is off while editing and comes on once the saved client has a street.
        QVERIFY(!screen->btnTracarMapa->isEnabled());
        // Lower-case text, an ampersand, a hash and an accented letter test both the upper-casing
        // and the URL encoding of the query.
        typeInto("endereco", "rua são joão & filhos #2");
        typeInto("numero", "10");
        typeInto("bairro", "centro");
        typeInto("uf", "mg");
        screen->btnSalvar->click();
        QVERIFY(screen->btnTracarMapa->isEnabled());
        QTest::mouseClick(screen->btnTracarMapa, Qt::LeftButton);

        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(env->launcher.browsed.size(), 1);
        const QString opened = env->launcher.browsed.first();
        const QString prefix = QStringLiteral("https://www.openstreetmap.org/search?query=");
        QVERIFY2(opened.startsWith(prefix), qPrintable(opened));
        const QString value = opened.mid(prefix.size());
        // Reserved characters are percent-encoded, & as %26 and # as %23, and the upper-case Ã as
        // its UTF-8 bytes %C3%83.
        QVERIFY2(value.contains(QStringLiteral("%26")) && value.contains(QStringLiteral("%232"))
                     && value.contains(QStringLiteral("S%C3%83O")),
                 qPrintable(value));
        // The query joins street, number, district, the client's stored city and the state with ",
        // ", all in upper case.
        QCOMPARE(QUrlQuery(QUrl(opened)).queryItemValue("query", QUrl::FullyDecoded),
                 QStringLiteral("RUA SÃO JOÃO & FILHOS #2, 10, CENTRO, LAVRAS, MG"));
    }

    void mapWithoutAnAddressOrBrowserSaysSo_data()
    {
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<bool>("browserStarts");
        // pedro has no street, so a warning is shown and no browser is asked. marcos has one, so
        // the URL is handed to the launcher, which is set to fail, and a warning follows.
        QTest::newRow("no address") << false << true;
        QTest::newRow("no browser") << true << false;
    }
    void mapWithoutAnAddressOrBrowserSaysSo()
    {
        QFETCH(bool, withAddress);
        QFETCH(bool, browserStarts);
        // Gives marcos a street; his city, LAVRAS, comes from init.
        sql().exec("update cadcliente set endereco = 'RUA B' where codcli = ?", {marcos});
        env->launcher.startsSucceed = browserStarts;
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // Pedro has a city but no street.
        doubleClickRow(screen->DBGrid1, rowOf(withAddress ? marcos : pedro));
        // The button is enabled whenever a client is shown, with or without a street.
        QVERIFY(screen->btnTracarMapa->isEnabled());
        QTest::mouseClick(screen->btnTracarMapa, Qt::LeftButton);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Warning);
        QCOMPARE(env->launcher.browsed.size(), withAddress ? 1 : 0);
    }

    void doubleClickWhileEditingKeepsTheTypedRow()
    {
        screen->btnAlterar->click();
        typeInto("bairro", "CENTRO");
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // While editing, the double click is ignored: the fields keep maria, and Salvar writes to
        // her row.
        doubleClickRow(screen->DBGrid1, rowOf(pedro));
        QCOMPARE(screen->edtCliente->text(), QStringLiteral("MARIA SILVA"));
        screen->btnSalvar->click();
        QCOMPARE(stored(maria, "bairro").toString(), QStringLiteral("CENTRO"));
    }

    void ownKeysRunTheOfferedButtons()
    {
        env->dialogs.answers = {Dialogs::Yes};
        // F1 acts as Novo and asks the person type, which is answered Yes.
        QTest::keyClick(screen, Qt::Key_F1);
        QVERIFY(screen->btnSalvar->isEnabled());
        QCOMPARE(env->dialogs.messages.size(), 1);
        // F4 cancels, F2 edits the client shown, and F5 saves it.
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(!screen->btnSalvar->isEnabled());
        QTest::keyClick(screen, Qt::Key_F2);
        QVERIFY(screen->edtCliente->isEnabled());
        typeInto("bairro", "CENTRO");
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(stored(maria, "bairro").toString(), QStringLiteral("CENTRO"));
        // Esc while editing is not offered.
        QTest::keyClick(screen, Qt::Key_F2);
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen);
        // F3 while editing deletes the current client.
        QTest::keyClick(screen, Qt::Key_F3);
        QVERIFY(stored(maria, "codcli").isNull());
        QTest::keyClick(screen, Qt::Key_Escape);
        // Esc while browsing closes the screen; QTRY_VERIFY keeps processing events until the
        // QPointer turns null.
        QTRY_VERIFY(!screen);
    }

    void baseKeysOtherThanEnterAreNotUsed()
    {
        // F3 while browsing deletes nothing and starts no calculator; F12 asks nothing.
        QTest::keyClick(screen, Qt::Key_F3);
        QTest::keyClick(screen, Qt::Key_F12);
        QVERIFY(env->launcher.started.isEmpty());
        QVERIFY(env->dialogs.messages.isEmpty());
        // maria's row must still exist.
        QVERIFY(!stored(maria, "codcli").isNull());
    }

    void enterMovesToTheNextField()
    {
        screen->btnAlterar->click();
        screen->edtCliente->setFocus();
        // Return and Enter both move focus to the next field in order, from cliente to fantasia to
        // endereco.
        QTest::keyClick(screen->edtCliente, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->field("fantasia"));
        QTest::keyClick(screen->field("fantasia"), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), screen->field("endereco"));
    }
};

QTEST_MAIN(TestCadClientes)
#include "tst_cadclientes.moc"
