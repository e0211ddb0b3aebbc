/*
 * Drives the bank and cash-box register screen through its widgets against a fresh test database
 * for each test, and checks both what the screen shows and what lands in the cadbanco table. init
 * builds a TestEnvironment, seeds three rows and opens the screen. cleanup deletes the screen
 * before the environment, so the widget never outlives its connection. Each test moves the screen
 * between browse and edit state with Novo, Alterar, Salvar or Excluir, or by double clicking and
 * pressing Enter on the DBGrid1 list. It then reads the list model, the widgets or the table
 * through Sql.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmcadbancos.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadBancos : public QObject
{
    Q_OBJECT
private:
    // Created anew in init and reset in cleanup, so every test sees only the three seeded rows.
    std::unique_ptr<TestEnvironment> env;
    // A QPointer turns null once the window is destroyed, so tests can check whether a key closed
    // the screen, and cleanup can delete it either way.
    QPointer<TfrmCadBancos> screen;

    void open()
    {
        screen = new TfrmCadBancos(env->context());
        screen->resize(1000, 600);
        screen->show();
        // Waiting for activation makes the key clicks that tests later send to the screen reach
        // it.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    QStringList listedNames()
    {
        QStringList names;
        // Reads names in model order, which is the order the list shows, so the comparisons also
        // check the sorting.
        for (int r = 0; r < screen->qryBancos->rowCount(); ++r)
            names << screen->qryBancos->value(r, "banco").toString();
        return names;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // Rows are inserted out of name order, with the cash box first and its bank fields null,
        // so the list order proves that the screen sorts.
        sql.exec("insert into cadbanco (banco, agencia, contacorrente, numbanco, caixa) values "
                 "('CAIXA LOJA', null, null, null, 'S'), ('BRADESCO', '0123', '45-6', '237', 'N'),"
                 "('ITAU', '0999', '77-1', '341', 'N')");
        open();
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    void opensOnTheListInNameOrder()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Bancos"));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        // The list is sorted by name, so CAIXA LOJA falls between the two banks although it was
        // inserted first.
        QCOMPARE(listedNames(), (QStringList{"BRADESCO", "CAIXA LOJA", "ITAU"}));
        QStringList titles;
        for (int c = 0; c < screen->qryBancos->columnCount(); ++c)
            titles << screen->qryBancos->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Código", "Banco / Caixa", "Agencia", "Num. Conta", "Num. Banco"}));
        // While browsing, the detail fields stay read-only.
        QVERIFY(!screen->edtBanco->isEnabled());
        // The details start on the table's first row.
        QCOMPARE(screen->edtBanco->text(), QStringLiteral("CAIXA LOJA"));
        // The first row has caixa 'S', which checks rbCaixa.
        QVERIFY(screen->rbCaixa->isChecked());
    }

    void newBankIsListedInOrderAfterSalvar()
    {
        screen->btnNovo->click();
        // Novo leaves the list showing; the user opens the details to type.
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        screen->pgcPrincipal->setCurrentWidget(screen->tabDetalhes);
        QVERIFY(screen->edtBanco->isEnabled());
        QTest::keyClicks(screen->edtBanco, QStringLiteral("banco do brasil"));
        QTest::keyClicks(screen->edtNumBanco, QStringLiteral("00112233445566"));
        screen->rbBanco->click();
        screen->btnSalvar->click();
        // The name was typed in lower case but is stored in capitals, and it sorts first, ahead of
        // BRADESCO.
        QCOMPARE(listedNames(), (QStringList{"BANCO DO BRASIL", "BRADESCO", "CAIXA LOJA", "ITAU"}));
        const auto row = Sql(*env->conexao).firstRow(
            "select * from cadbanco where banco='BANCO DO BRASIL'");
        QVERIFY(row);
        // Fourteen digits were typed but only the first ten, "0011223344", are kept.
        QCOMPARE(row->value("numbanco").toString(), QStringLiteral("0011223344"));
        QCOMPARE(row->value("caixa").toString(), QStringLiteral("N"));
        // The code label shows the key the database gave the new row, and the fields lock again
        // after saving.
        QCOMPARE(screen->lblCodigo->text(), row->value("codbanco").toString());
        QVERIFY(!screen->edtBanco->isEnabled());
    }

    void typeStoresSOrN_data()
    {
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<QString>("stored");
        // Each row clicks one radio button while editing ITAU and expects that letter in caixa.
        QTest::newRow("Caixa") << true << "S";
        QTest::newRow("Banco") << false << "N";
    }
    void typeStoresSOrN()
    {
        QFETCH(bool, caixa);
        QFETCH(QString, stored);
        // Row 2 of the sorted list is ITAU; the double click also makes it the row that Alterar
        // edits.
        doubleClickRow(screen->DBGrid1, 2);  // ITAU
        screen->btnAlterar->click();
        (caixa ? screen->rbCaixa : screen->rbBanco)->click();
        screen->btnSalvar->click();
        QCOMPARE(Sql(*env->conexao).scalar("select caixa from cadbanco where banco='ITAU'").toString(),
                 stored);
    }

    // Editar works on the row chosen by double click, not the one merely selected.
    void editarActsOnTheRowChosenByDoubleClick()
    {
        // A double click both picks the row to edit and switches to the details tab.
        doubleClickRow(screen->DBGrid1, 0);  // BRADESCO
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->DBGrid1->setFocus();
        // Merely selecting ITAU afterwards must not change the row Alterar works on.
        screen->DBGrid1->selectRow(2);
        screen->btnAlterar->click();
        QCOMPARE(screen->edtBanco->text(), QStringLiteral("BRADESCO"));
        screen->edtBanco->selectAll();
        QTest::keyClicks(screen->edtBanco, QStringLiteral("BRADESCO S/A"));
        screen->btnSalvar->click();
        // The rename replaces BRADESCO in place, and the list stays sorted.
        QCOMPARE(listedNames(), (QStringList{"BRADESCO S/A", "CAIXA LOJA", "ITAU"}));
    }

    void excluirDeletesAtOnceWithoutAQuestion()
    {
        doubleClickRow(screen->DBGrid1, 2);
        screen->btnAlterar->click();
        // Excluir runs while editing and deletes without recording any dialog.
        screen->btnExcluir->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(listedNames(), (QStringList{"BRADESCO", "CAIXA LOJA"}));
        // After the delete the screen is back in browse state, where Novo is offered again.
        QVERIFY(screen->btnNovo->isEnabled());
    }

    // Enter on the list opens the row as a double click does; while a row is being typed
    // neither opens another one.
    void theListOpensARowByOneRule()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->DBGrid1->setFocus();
        screen->DBGrid1->setCurrentIndex(screen->qryBancos->index(2, 1));
        // Enter on the current row of the focused grid behaves like a double click and opens the
        // details on that row.
        QTest::keyClick(screen->DBGrid1, Qt::Key_Return);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtBanco->text(), QStringLiteral("ITAU"));

        // While ITAU is being edited, neither a double click nor Enter on BRADESCO opens it: the
        // list tab stays, the fields keep ITAU, and Salvar stays enabled.
        screen->btnAlterar->click();
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        doubleClickRow(screen->DBGrid1, 0);
        screen->DBGrid1->setFocus();
        screen->DBGrid1->setCurrentIndex(screen->qryBancos->index(0, 1));
        QTest::keyClick(screen->DBGrid1, Qt::Key_Return);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        QCOMPARE(screen->edtBanco->text(), QStringLiteral("ITAU"));
        QVERIFY(screen->btnSalvar->isEnabled());
    }

    // Each field carries its caption as its name, and its label leads to it.
    void fieldsAreNamedByTheirCaptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("banco") << "edtBanco" << "Banco ou Caixa:";
        QTest::newRow("agencia") << "edtAgencia" << "Agencia:";
        QTest::newRow("conta") << "edtConta" << "Número da Conta:";
        QTest::newRow("numero") << "edtNumBanco" << "Número do Banco";
    }
    void fieldsAreNamedByTheirCaptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        auto *edit = screen->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        QString expected = caption;
        // The accessible name is the caption without its trailing colon, so "Número do Banco",
        // which has no colon, is kept whole.
        if (expected.endsWith(u':'))
            expected.chop(1);
        QCOMPARE(edit->accessibleName(), expected);
        QStringList labels;
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->buddy() == edit)
                labels << label->text();
        }
        // Exactly one label points to each field, and it carries the full caption.
        QCOMPARE(labels, QStringList{caption});
        QCOMPARE(screen->rbCaixa->accessibleName(), QStringLiteral("Caixa"));
    }

    // The banks screen answers only the base keys.
    void functionKeysOfTheToolbarDoNothingHere()
    {
        // None of these keys may close the screen, leave browse state or change the table.
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F5, Qt::Key_F4, Qt::Key_Escape})
            QTest::keyClick(screen, key);
        QVERIFY(screen);
        QVERIFY(screen->btnNovo->isEnabled());
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadbanco").toInt(), 3);
        // The test launcher reports this program as installed, so F3 is expected to start it; the
        // row count then shows that F3 deletes nothing here.
        env->launcher.installed = {QStringLiteral("kcalc")};
        QTest::keyClick(screen, Qt::Key_F3);
        QCOMPARE(env->launcher.started, QStringList{QStringLiteral("kcalc")});
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadbanco").toInt(), 3);
    }
};

QTEST_MAIN(TestCadBancos)
#include "tst_cadbancos.moc"
