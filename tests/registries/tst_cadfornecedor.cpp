/*
 * Drives the supplier registry screen end to end against a database rebuilt for every test. init
 * seeds one managerial account, four suppliers and four payables of ALFA DISTRIB, then shows a
 * TfrmCadFornecedor; cleanup tears down the screen, any report preview windows and the
 * environment. Tests act only through what a user reaches, clicking buttons, typing into fields
 * and double-clicking grid rows, then check the grid models, the text fields and the database.
 * Dialogs never block: env->dialogs records each message and answers questions from a list the
 * test fills before the click that asks.
 */
#include "core/livetable.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmcadfornecedor.h"
#include "reports/reportpreview.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadFornecedor : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and reset in cleanup, so every test starts from the same seeded rows.
    std::unique_ptr<TestEnvironment> env;
    // Guarded pointer: it turns null if the screen is deleted elsewhere, and cleanup's delete of
    // data() is then a no-op.
    QPointer<TfrmCadFornecedor> screen;
    // Read once when the test object is built, so payable() and every expected day count share the
    // same reference day.
    const QDate today = QDate::currentDate();

    // Wraps the current environment's connection, so it can only be used between init and cleanup.
    Sql sql() { return Sql(*env->conexao); }
    // Inserts a supplier and returns the key that insert gives back, used as codfornec; an empty
    // QVariant binds NULL, as for the supplier with no trade name.
    qint64 supplier(const QVariant &fantasia, const QString &fornecedor, const QVariant &cgc,
                    const QVariant &cpf)
    {
        return sql().insert("insert into cadfornec (fantasia, fornecedor, cgc, cpf) "
                            "values (?, ?, ?, ?)",
                            {fantasia, fornecedor, cgc, cpf});
    }
    // Adds a payable launched 30 days before today and due dueOffset days from it; a null
    // paidOffset leaves it open, otherwise it is paid that many days from today. For example
    // dueOffset -10 with paidOffset -8 gives a title paid two days after its due date.
    void payable(qint64 codfornec, int codconta, int dueOffset, const QVariant &paidOffset,
                 double valor, double vlpago = 0)
    {
        sql().exec("insert into contaspagar (codfornec, codconta, dtlancamento, dtvencimento, "
                   "dtpagamento, valor, vlpago, historico) values (?, ?, ?, ?, ?, ?, ?, 'NF')",
                   {codfornec, codconta, today.addDays(-30), today.addDays(dueOffset),
                    paidOffset.isNull() ? QVariant(QMetaType(QMetaType::QDate))
                                        : QVariant(today.addDays(paidOffset.toInt())),
                    valor, vlpago});
    }
    // Reads one column of every row the listing grid's model holds, in the model's order.
    QStringList listed(const QString &column = "fantasia")
    {
        QStringList names;
        for (int r = 0; r < screen->qryFornecedores->rowCount(); ++r)
            names << screen->qryFornecedores->value(r, column).toString();
        return names;
    }
    void openSupplier(const QString &fantasia)
    {
        // The grid must be on the visible tab for the double click to reach its rows.
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // Looks the row up by trade name, so the name must appear once in the current listing.
        const int row = listed().indexOf(fantasia);
        QVERIFY(row >= 0);
        doubleClickRow(screen->DBGrid1, row);
    }
    // True while the Lançamentos tab can be chosen; the tests expect this only with a supplier
    // opened and neither being edited nor created.
    bool payablesUsable()
    {
        return screen->pgcPrincipal->isTabEnabled(
            screen->pgcPrincipal->indexOf(screen->tabLancamentos));
    }

    // Key of ALFA DISTRIB, the only supplier with payables.
    qint64 alfa = 0;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Account 1 is the only one known; payables on any other account stay out of the totals.
        sql().exec("insert into cadcontagerencial (codconta, descricao) values (1, 'MERCADORIAS')");
        alfa = supplier("ALFA DISTRIB", "ALFA DISTRIBUIDORA LTDA", "11.222.333/0001-81", {});
        supplier("ALFAMA", "BETA COMERCIO", "22.333.444/0001-00", "123.456.789-00");
        supplier("GAMA", "D'OESTE MATERIAIS", {}, "987.654.321-00");
        supplier({}, "SEM FANTASIA", "11.999.888/0001-00", {});
        payable(alfa, 1, 0, {}, 100);           // due today
        payable(alfa, 1, 3, {}, 50);            // due in three days
        payable(alfa, 1, -10, -8, 200, 210);    // paid two days late
        payable(alfa, 99, -5, {}, 999);         // its account is unknown: never counted
        // Built after the seeding, so its first listing already holds these rows.
        screen = new TfrmCadFornecedor(env->context());
        screen->resize(1300, 750);
        screen->show();
        // Waits until the window is active so later key and mouse events reach it.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void cleanup()
    {
        // Report previews open as separate top-level windows, outside the screen, so each is found
        // and deleted here.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<report::ReportPreview *>(w))
                delete w;
        }
        // Deleted before the environment whose context it was built with.
        delete screen.data();
        env.reset();
    }

    void opensOnTheListOfTradeNames()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Fornecedores"));
        QStringList tabs;
        for (int i = 0; i < screen->pgcPrincipal->count(); ++i)
            tabs << screen->pgcPrincipal->tabText(i);
        QCOMPARE(tabs, (QStringList{"Dados", "Extras", "Lançamentos", "Listagem"}));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        QVERIFY(screen->rgFiltro->button(0)->isChecked());
        // Only suppliers with a trade name are listed at start: SEM FANTASIA has none, so the
        // count is 3, and with no supplier opened the Lançamentos tab, the detail area and the
        // editing-only controls are all off.
        QCOMPARE(listed(), (QStringList{"ALFA DISTRIB", "ALFAMA", "GAMA"}));
        QCOMPARE(screen->lblQuantidade->text(), QStringLiteral("3"));
        QVERIFY(!payablesUsable());
        QVERIFY(!screen->detailArea()->isEnabled());
        QVERIFY(!screen->btnTransformarCliente->isEnabled());
        QVERIFY(!screen->cbxTipoBairro->isEnabled());
    }

    void searchCases_data()
    {
        // filter is the id of the rgFiltro button: 0 trade name, 1 razão social, 2 CNPJ, 3 CPF.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");   // razão social of the rows, in order
        // Searches match from the start of the value: ALFA finds ALFA DISTRIB and ALFAMA, while
        // AMA, found only inside ALFAMA and GAMA, finds nothing.
        QTest::newRow("fantasia prefix") << 0 << "ALFA"
                                         << QStringList{"ALFA DISTRIBUIDORA LTDA", "BETA COMERCIO"};
        QTest::newRow("fantasia, no match inside") << 0 << "AMA" << QStringList{};
        // Searching by razão social reaches SEM FANTASIA, which the trade-name listing leaves out.
        QTest::newRow("razão social") << 1 << "S" << QStringList{"SEM FANTASIA"};
        // A quote or a percent sign is matched as an ordinary character and raises no error
        // dialog.
        QTest::newRow("a quote in the text") << 1 << "D'" << QStringList{"D'OESTE MATERIAIS"};
        QTest::newRow("cnpj") << 2 << "11." << QStringList{"ALFA DISTRIBUIDORA LTDA", "SEM FANTASIA"};
        QTest::newRow("cpf") << 3 << "987" << QStringList{"D'OESTE MATERIAIS"};
        QTest::newRow("percent taken literally") << 1 << "%" << QStringList{};
    }
    void searchCases()
    {
        QFETCH(int, filter);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The filter is clicked first and the text typed after, since only typing runs the search.
        screen->rgFiltro->button(filter)->click();
        typeInto(screen->edtBusca, text);
        QCOMPARE(listed("fornecedor"), expected);
        // The count label follows the rows listed.
        QCOMPARE(screen->lblQuantidade->text(), QString::number(expected.size()));
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void changingTheFilterAloneDoesNotSearch()
    {
        screen->rgFiltro->button(1)->click();
        // The razão social filter is chosen but nothing typed, so the trade-name listing from the
        // start is unchanged.
        QCOMPARE(listed(), (QStringList{"ALFA DISTRIB", "ALFAMA", "GAMA"}));
    }

    void openingASupplierShowsItsPayables()
    {
        openSupplier("ALFA DISTRIB");
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDados);
        QCOMPARE(screen->edtFantasia->text(), QStringLiteral("ALFA DISTRIB"));
        QVERIFY(payablesUsable());
        QCOMPARE(screen->pgcLancamentos->currentWidget(), screen->tabEmAberto);
        // Open titles due today and in three days give dias 0 and -3, today counted against the
        // due date; the 999 title on the unknown account 99 is absent.
        QCOMPARE(screen->qryEmAberto->rowCount(), 2);
        QCOMPARE(screen->qryEmAberto->value(0, "dias").toInt(), 0);
        QCOMPARE(screen->qryEmAberto->value(1, "dias").toInt(), -3);
        // The paid title, due ten days ago and paid eight days ago, shows dias 2, also as the
        // display text of column 2.
        QCOMPARE(screen->qryQuitado->rowCount(), 1);
        QCOMPARE(screen->qryQuitado->value(0, "dias").toInt(), 2);
        QCOMPARE(screen->qryQuitado->data(screen->qryQuitado->index(0, 2), Qt::DisplayRole)
                     .toString(),
                 QStringLiteral("2"));
        // Purchases 100+50+200 = 350 come from valor, open 100+50 = 150, settled 210 from vlpago;
        // the 999 title is again left out, and the count of late titles shows with two digits.
        QCOMPARE(screen->edtTotalCompras->text(), QStringLiteral("350,00"));
        QCOMPARE(screen->edtTotalAberto->text(), QStringLiteral("150,00"));
        QCOMPARE(screen->edtTotalQuitado->text(), QStringLiteral("210,00"));
        QCOMPARE(screen->edtTotalAtraso->text(), QStringLiteral("150,00"));
        QCOMPARE(screen->edtMaxAtraso->text(), QStringLiteral("2"));
        QCOMPARE(screen->edtQtAtrasados->text(), QStringLiteral("02"));
    }

    void supplierWithoutPayablesShowsEmptyValues()
    {
        // Opening ALFA DISTRIB first fills the fields, so this checks that opening GAMA clears
        // them instead of keeping the earlier values.
        openSupplier("ALFA DISTRIB");
        openSupplier("GAMA");
        QCOMPARE(screen->qryEmAberto->rowCount(), 0);
        QCOMPARE(screen->qryQuitado->rowCount(), 0);
        for (QLineEdit *value : {screen->edtTotalCompras, screen->edtTotalAberto,
                                 screen->edtTotalQuitado, screen->edtTotalAtraso,
                                 screen->edtMaxAtraso, screen->edtQtAtrasados})
            QVERIFY2(value->text().isEmpty(), qPrintable(value->objectName()));
    }

    void payablesTabFollowsTheOpenedSupplier()
    {
        openSupplier("ALFAMA");
        QVERIFY(payablesUsable());
        // Editing or creating disables Lançamentos, and cancelling restores it for the supplier
        // still opened.
        screen->btnAlterar->click();
        QVERIFY(!payablesUsable());
        QVERIFY(screen->detailArea()->isEnabled());
        screen->btnCancelar->click();
        QVERIFY(payablesUsable());
        screen->btnNovo->click();
        QVERIFY(!payablesUsable());
        screen->btnCancelar->click();
        QVERIFY(payablesUsable());
    }

    void statementAsksAndPrintsTheOpenedSupplier_data()
    {
        QTest::addColumn<bool>("onlyOpen");
        QTest::newRow("everything") << false;
        QTest::newRow("only open items") << true;
    }
    void statementAsksAndPrintsTheOpenedSupplier()
    {
        QFETCH(bool, onlyOpen);
        openSupplier("ALFA DISTRIB");
        // Yes to the question prints only open titles; No prints everything, and No is also the
        // default button.
        env->dialogs.answers = {onlyOpen ? Dialogs::Yes : Dialogs::No};
        screen->pgcPrincipal->setCurrentWidget(screen->tabLancamentos);
        screen->btnImprimirAnalise->click();
        QCOMPARE(env->dialogs.texts(), QStringList{"Imprimir somente os títulos em aberto?"});
        QCOMPARE(env->dialogs.messages.first().defaultButton, Dialogs::No);
        report::ReportPreview *preview = nullptr;
        // The preview is the ReportPreview among the top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<report::ReportPreview *>(w))
                preview = p;
        }
        QVERIFY(preview);
        QStringList texts;
        for (const report::TextRecord &t : preview->document().page(0))
            texts << t.text.trimmed();
        QVERIFY(texts.contains("Contas a Pagar em Aberto:"));
        QCOMPARE(texts.contains("Contas a Pagar Quitado:"), !onlyOpen);
        // 350,00 is the purchases total of the summary, printed in both cases, while 999,00 of the
        // unknown account never is.
        QVERIFY(texts.contains("350,00"));   // the summary either way
        QVERIFY(!texts.contains("999,00"));
    }

    void printingBeforeOpeningASupplierSaysSo()
    {
        // Calls the slot directly with no supplier opened, so a warning comes instead of a report.
        screen->btnImprimirAnaliseClick();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        QVERIFY(env->dialogs.messages.first().text.contains("Abra um fornecedor"));
    }

    void deletingASupplierWithPayablesAsksFirst_data()
    {
        QTest::addColumn<QString>("fantasia");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("payables, No") << "ALFA DISTRIB" << int(Dialogs::No) << true << false;
        QTest::newRow("payables, Yes") << "ALFA DISTRIB" << int(Dialogs::Yes) << true << true;
        QTest::newRow("no payables") << "GAMA" << int(Dialogs::No) << false << true;
    }
    void deletingASupplierWithPayablesAsksFirst()
    {
        QFETCH(QString, fantasia);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, deleted);
        openSupplier(fantasia);
        screen->btnAlterar->click();
        // The answer is queued before Excluir; GAMA has no payables, so nothing is asked and its
        // queued answer goes unused.
        env->dialogs.answers = {Dialogs::Button(answer)};
        screen->btnExcluir->click();
        QCOMPARE(!env->dialogs.messages.isEmpty(), asked);
        if (asked) {
            // The four payables, the one without a known account among them.
            QVERIFY(env->dialogs.messages.first().text.contains("4 títulos"));
            QCOMPARE(env->dialogs.messages.first().defaultButton, Dialogs::No);
        }
        QCOMPARE(sql().scalar("select count(*) from cadfornec where fantasia=?", {fantasia}).toInt(),
                 deleted ? 0 : 1);
        // Refusing leaves the row being edited; either way the payables stay.
        QCOMPARE(screen->btnSalvar->isEnabled(), !deleted);
        QCOMPARE(sql().scalar("select count(*) from contaspagar").toInt(), 4);
    }

    void newSupplierIsSavedAndListed()
    {
        screen->btnNovo->click();
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDados);
        // Typed in lower case; the trade name and razão social are stored upper-cased, while the
        // e-mail typed in upper case is stored lower-cased.
        typeInto(screen->edtFantasia, "delta");
        typeInto(screen->edtRazaoSocial, "delta ltda");
        screen->edtEmail->setFocus();
        QTest::keyClicks(screen->edtEmail, "COMPRAS@DELTA.COM");
        // Button 1 of rgClassificacao is stored as S.
        screen->rgClassificacao->button(1)->click();
        screen->btnSalvar->click();
        QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join('|')));
        const auto row = sql().firstRow("select * from cadfornec where fantasia='DELTA'");
        QVERIFY(row);
        QCOMPARE(row->value("fornecedor").toString(), QStringLiteral("DELTA LTDA"));
        QCOMPARE(row->value("email").toString(), QStringLiteral("compras@delta.com"));
        QCOMPARE(row->value("Classificacao").toString(), QStringLiteral("S"));
        QVERIFY(listed().contains("DELTA"));
        // The listing is refreshed after the save: the three named suppliers plus DELTA.
        QCOMPARE(screen->lblQuantidade->text(), QStringLiteral("4"));
        QVERIFY(!screen->detailArea()->isEnabled());
    }

    void refusedSaveKeepsEditing()
    {
        // A trigger that rejects every insert into cadfornec makes the save fail inside the
        // database.
        sql().exec("create trigger recusa_fornecedor before insert on cadfornec for each row "
                   "signal sqlstate '45000' set message_text = 'fornecedor recusado'");
        screen->btnNovo->click();
        typeInto(screen->edtFantasia, "RECUSADO");
        screen->btnSalvar->click();
        // The database's message reaches one dialog, and the form keeps its typed values, Salvar
        // and Cancelar, so the user can retry.
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(env->dialogs.messages.first().text.contains("recusado"));
        QVERIFY(screen->btnSalvar->isEnabled() && screen->btnCancelar->isEnabled());
        QVERIFY(screen->detailArea()->isEnabled());
        QCOMPARE(screen->edtFantasia->text(), QStringLiteral("RECUSADO"));
    }
};

QTEST_MAIN(TestCadFornecedor)
#include "tst_cadfornecedor.moc"
