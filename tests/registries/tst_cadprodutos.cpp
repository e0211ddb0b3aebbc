/*
 * Drives the product registry screen TfrmCadProdutos through real keys and clicks against a fresh
 * test database. The tests check what the screen shows, what it saves to cadprod and the prices it
 * computes. Each test gets a new TestEnvironment and screen from init, which seeds five products
 * and one sold vehicle; cleanup destroys the screen before the environment. Helpers open products
 * from the Listagem tab, type into boxes and leave them with Tab, and read back the three price
 * boxes or stored columns. The working prices kept by workingPrices() outlive any screen, so init
 * clears them before every test.
 */
#include "core/pagedquerymodel.h"
#include "core/formats.h"
#include "core/sql.h"
#include "registries/frmcadprodutos.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadProdutos : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and reset in cleanup, so no test sees another test's rows.
    std::unique_ptr<TestEnvironment> env;
    // A QPointer, so it turns null once the screen is destroyed; toolbarKeys relies on that after
    // Esc closes the window.
    QPointer<TfrmCadProdutos> screen;

    // Shows the screen at a fixed size and waits until it is the active window, so later key
    // clicks reach it. workingPricesOutliveTheProductAndTheScreen calls it again to get a second
    // screen over the same database.
    void open()
    {
        screen = new TfrmCadProdutos(env->context());
        screen->resize(1400, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    // The column is pasted into the SQL text while the code is bound as a parameter; with no such
    // row the result is a null QVariant, which the excluir test checks.
    QVariant stored(const QString &column, int codprod)
    {
        return Sql(*env->conexao)
            .scalar(QStringLiteral("select %1 from cadprod where codprod=?").arg(column), {codprod});
    }
    // Collects the descricao of every row the list query holds, in list order, so a comparison
    // also checks the sort.
    QStringList listed()
    {
        QStringList names;
        for (int r = 0; r < screen->qryLista->rowCount(); ++r)
            names << screen->qryLista->value(r, "descricao").toString();
        return names;
    }
    // Opens a product from the list and starts editing it.
    void editProduct(const QString &description)
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->edtBusca->setText(description);
        // Setting the search box text runs the search, so the list must hold at least one row
        // before row 0 is opened.
        QVERIFY(screen->qryLista->rowCount() > 0);
        // Column 2 is the "Produtos" column. The description check below confirms that row 0 was
        // the product asked for before Alterar is clicked.
        doubleClickRow(screen->DBGrid1, 0, 2);
        QCOMPARE(screen->edtDescricao->text(), description);
        screen->btnAlterar->click();
    }
    // Puts the focus in a box, replaces its text by typing, and leaves it with Tab.
    void typeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        // selectAll makes the typed text replace the old text instead of being inserted into it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Enters and leaves a box without typing, so only the box's leave handling runs, on whatever
    // text it already holds.
    void enterAndLeave(QLineEdit *box)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Firm price, suggested price and commission as shown, in the order every expected list in
    // these tests uses.
    QStringList boxes()
    {
        return {screen->edtPunit->text(), screen->edtPsugestao->text(), screen->edtPercomis->text()};
    }

private slots:
    void init()
    {
        // The working prices outlive the screen, so they are cleared before each test; otherwise
        // one test's values would feed the next.
        workingPrices() = {};
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // Five products; BATMOVEL is the only vehicle (Veiculo 'S') and has no prices.
        sql.exec("insert into cadprod (codprod, descricao, punit, psugestao, percomis, qtestoque,"
                 " Veiculo) values"
                 " (1, 'SABONETE', 7, 10, 30, 4, 'N'),"
                 " (2, 'BATOM VERMELHO', 21, 30, 30, 2, 'N'),"
                 " (3, 'BATERIA 60A', 864.15, 1234.5, 30, 1, 'N'),"
                 " (4, 'ALFAZEMA', 5, 8, 37.5, 0, 'N'),"
                 " (5, 'BATMOVEL', 0, 0, 0, 1, 'S')");
        // An outgoing note and a non-returned item of product 5, with RevendaVeiculos 'S', make
        // BATMOVEL a sold vehicle, which the list hides while chkNaoMostrarVendidos is checked.
        sql.exec("insert into nfsaidas (numtranssaida, EntSai) values (1, 'SAIDA')");
        sql.exec("update cadparametos set RevendaVeiculos='S'");
        sql.exec("insert into nfsaidasitens (numtranssaida, codprod, Devolvido) values (1, 5, 'N')");
        open();
    }
    void cleanup()
    {
        // The screen was built from env->context(), so it goes first; deleting through a null
        // QPointer, after the screen has closed itself, does nothing.
        delete screen.data();
        env.reset();
    }

    void opensBrowsingOnTheFirstProductByDescription()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Produtos"));
        QCOMPARE(screen->pgcPrincipal->tabText(0), QStringLiteral("Detalhes"));
        QCOMPARE(screen->pgcPrincipal->tabText(1), QStringLiteral("Listagem"));
        QCOMPARE(screen->pgcPrecificacao->tabText(0), QStringLiteral("Precificação <F9>"));
        QVERIFY(screen->btnNovo->isEnabled() && screen->btnAlterar->isEnabled()
                && screen->btnSair->isEnabled());
        QVERIFY(!screen->btnSalvar->isEnabled() && !screen->btnCancelar->isEnabled()
                && !screen->btnExcluir->isEnabled());
        QVERIFY(!screen->edtDescricao->isEnabled());
        // ALFAZEMA comes first by description among the seeded products, so it is the product
        // shown on opening.
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("ALFAZEMA"));
        QCOMPARE(screen->lblCodigo->text(), QStringLiteral("4"));
        // Prices and commission are shown with a comma decimal and two places.
        QCOMPARE(boxes(), (QStringList{"5,00", "8,00", "37,50"}));
        // No search has run yet.
        QCOMPARE(screen->qryLista->rowCount(), 0);
        QVERIFY(screen->grpFiltros->button(0)->isChecked());
        QCOMPARE(screen->grpTipoProduto->checkedId(), -1);
        QCOMPARE(screen->grpMateriaPrima->checkedId(), -1);
        QVERIFY(screen->chkNaoMostrarExcluidos->isChecked());
        QVERIFY(screen->chkNaoMostrarVendidos->isChecked());
        QVERIFY(!screen->chkEstoque->isChecked() && !screen->chkEstoqueNegativo->isChecked()
                && !screen->chkSemDescricao->isChecked());
        QStringList titles;
        for (int c = 0; c < screen->qryLista->columnCount(); ++c)
            titles << screen->qryLista->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Código", "Cód. Fabricante", "Produtos", "Chassi", "Cor",
                                      "Referencia", "Estoque", "Aplicação"}));
    }

    // The whole road of a new product: the price read from its description is what is saved.
    void novoReadsThePriceFromTheDescriptionAndSaves()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // F1 from the Listagem tab starts a new product and switches to Detalhes.
        QTest::keyClick(screen, Qt::Key_F1);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QVERIFY(!screen->btnSair->isEnabled());
        // A new product starts with commission 30, shown without decimals.
        QCOMPARE(screen->edtPercomis->text(), QStringLiteral("30"));
        QCOMPARE(QApplication::focusWidget(), screen->edtDescricao);
        QTest::keyClicks(screen->edtDescricao, QStringLiteral("perfume floral 049,90"));
        QTest::keyClick(screen->edtDescricao, Qt::Key_Tab);
        // The price is read from the text after the zero in the description: "049,90" gives
        // suggested 49,90, and firm = 49,90 × (1 − 30/100) = 34,93.
        QCOMPARE(screen->edtPsugestao->text(), QStringLiteral("49,90"));
        QCOMPARE(screen->edtPunit->text(), QStringLiteral("34,93"));
        QCOMPARE(screen->edtPercomis->text(), QStringLiteral("30"));
        // F5 saves; an empty message list means no warning stopped it.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(screen->btnNovo->isEnabled());
        QVERIFY(!screen->edtDescricao->isEnabled());
        const int code = screen->lblCodigo->text().toInt();
        // The new code lies above the five seeded ones.
        QVERIFY(code > 5);
        // The lowercase description is stored uppercased.
        QCOMPARE(stored("descricao", code).toString(), QStringLiteral("PERFUME FLORAL 049,90"));
        QCOMPARE(stored("punit", code).toDouble(), 34.93);
        QCOMPARE(stored("psugestao", code).toDouble(), 49.9);
        QCOMPARE(stored("percomis", code).toDouble(), 30.0);
    }

    void descriptionWithoutAPriceChangesNothing_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("warned");
        // Neither of the first two rows holds a number to read, so nothing happens. In the third,
        // the text after the zero is not a number, so a warning titled "Atenção" is expected.
        QTest::newRow("no zero") << "SABONETE LIQUIDO" << false;
        QTest::newRow("zero is last") << "CREME 10" << false;
        QTest::newRow("not a number") << "CREME 100ML" << true;
    }
    void descriptionWithoutAPriceChangesNothing()
    {
        QFETCH(QString, description);
        QFETCH(bool, warned);
        // Known working prices show that a description without a price leaves them untouched.
        workingPrices() = {1, 2, 3};
        editProduct(QStringLiteral("SABONETE"));
        typeAndLeave(screen->edtDescricao, description);
        QCOMPARE(boxes(), (QStringList{"7,00", "10,00", "30,00"}));
        QCOMPARE(workingPrices().firm, 1.0);
        QCOMPARE(env->dialogs.messages.size(), warned ? 1 : 0);
        if (warned)
            QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        // The new description is saved even when a warning was shown.
        screen->btnSalvar->click();
        QCOMPARE(stored("descricao", 1).toString(), description);
    }

    void leavingThePriceBoxesComputes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QStringList>("shown");
        // Leaving the firm box: commission = (100 − 70) / 100 = 30%.
        QTest::newRow("firm 70 of 100") << "punit" << "70" << "100" << "" << QStringList{"70,00", "100,00", "30,00"};
        // Leaving the commission box: firm = 80 × (1 − 25/100) = 60.
        QTest::newRow("commission 25 of 80") << "percomis" << "" << "80" << "25" << QStringList{"60,00", "80,00", "25,00"};
        // "1.234,50" reads as 1234.5 and (1234.5 − 864.15) / 1234.5 = 0.3, so the commission is
        // 30%.
        QTest::newRow("grouped suggested") << "punit" << "864,15" << "1.234,50" << "" << QStringList{"864,15", "1.234,50", "30,00"};
    }
    void leavingThePriceBoxesComputes()
    {
        QFETCH(QString, box);
        QFETCH(QString, firm);
        QFETCH(QString, suggested);
        QFETCH(QString, commission);
        QFETCH(QStringList, shown);
        editProduct(QStringLiteral("SABONETE"));
        // An empty firm or commission column keeps SABONETE's own value in that box until the
        // computation rewrites it.
        if (!firm.isEmpty())
            screen->edtPunit->setText(firm);
        screen->edtPsugestao->setText(suggested);
        if (!commission.isEmpty())
            screen->edtPercomis->setText(commission);
        enterAndLeave(box == "punit" ? screen->edtPunit : screen->edtPercomis);
        QCOMPARE(boxes(), shown);
        QVERIFY(env->dialogs.messages.isEmpty());
        // What the boxes show is what is saved, grouped values read as numbers.
        screen->btnSalvar->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        // parseMoney reads the shown text, so "1.234,50" is compared as 1234.5.
        QCOMPARE(stored("punit", 1).toDouble(), *parseMoney(shown.at(0)));
        QCOMPARE(stored("psugestao", 1).toDouble(), *parseMoney(shown.at(1)));
        QCOMPARE(stored("percomis", 1).toDouble(), *parseMoney(shown.at(2)));
    }

    // The working prices belong to the run: another product, and a new screen, see them.
    void workingPricesOutliveTheProductAndTheScreen()
    {
        editProduct(QStringLiteral("SABONETE"));
        screen->edtPunit->setText("70");
        screen->edtPsugestao->setText("100");
        // Leaving the firm box with 70 of 100 sets the working prices to 70, 100 and 30.
        enterAndLeave(screen->edtPunit);
        screen->btnCancelar->click();
        // Cancelling leaves the stored row as it was.
        QCOMPARE(stored("percomis", 1).toDouble(), 30.0);

        editProduct(QStringLiteral("ALFAZEMA"));
        // Opening another product shows its own stored prices, not the working ones.
        QCOMPARE(boxes(), (QStringList{"5,00", "8,00", "37,50"}));
        // Leaving the suggested box without typing fills all three boxes from the working prices.
        enterAndLeave(screen->edtPsugestao);
        QCOMPARE(boxes(), (QStringList{"70,00", "100,00", "30,00"}));
        screen->btnCancelar->click();

        // A new screen over the same database still sees the working prices.
        delete screen.data();
        open();
        editProduct(QStringLiteral("BATOM VERMELHO"));
        enterAndLeave(screen->edtPsugestao);
        QCOMPARE(boxes(), (QStringList{"70,00", "100,00", "30,00"}));
        // Leaving the firm price first recomputes from what the boxes show.
        screen->btnCancelar->click();
        editProduct(QStringLiteral("ALFAZEMA"));
        enterAndLeave(screen->edtPunit);
        // Recomputed from the boxes: (8 − 5) / 8 = 37,5%. The working suggested price becomes 8.
        QCOMPARE(boxes(), (QStringList{"5,00", "8,00", "37,50"}));
        QCOMPARE(workingPrices().suggested, 8.0);
    }

    // A failing box stops its computation and no box is rewritten; the values read before it
    // are stored already, each at the moment it was read.
    void aBadBoxWarnsAndKeepsWhatWasReadBeforeIt_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QList<double>>("working");
        // Leaving firm reads firm 10, then suggested 0, and stops there: firm and suggested are
        // stored, and commission keeps 3.
        QTest::newRow("suggested zero") << "punit" << "10,00" << "0" << "30,00"
                                        << QList<double>{10, 0, 3};
        // "abc" fails on the first read, so every working price stays.
        QTest::newRow("firm letters") << "punit" << "abc" << "100" << "30,00"
                                      << QList<double>{1, 2, 3};
        // Leaving commission reads commission 20 and firm 10 before the empty suggested price
        // fails, so only suggested keeps 2.
        QTest::newRow("suggested empty on commission") << "percomis" << "10" << "" << "20,00"
                                                       << QList<double>{10, 2, 20};
        // On its own box the commission is read first, so "x" fails before firm 10 is stored.
        QTest::newRow("commission letters") << "percomis" << "10" << "100" << "x"
                                            << QList<double>{1, 2, 3};
    }
    void aBadBoxWarnsAndKeepsWhatWasReadBeforeIt()
    {
        QFETCH(QString, box);
        QFETCH(QString, firm);
        QFETCH(QString, suggested);
        QFETCH(QString, commission);
        QFETCH(QList<double>, working);
        // Known starting values make each read that succeeded visible in the working prices.
        workingPrices() = {1, 2, 3};
        editProduct(QStringLiteral("SABONETE"));
        QLineEdit *left = box == "punit" ? screen->edtPunit : screen->edtPercomis;
        screen->edtPunit->setText(firm);
        screen->edtPsugestao->setText(suggested);
        screen->edtPercomis->setText(commission);
        left->setFocus();
        left->selectAll();
        // Retyping the box's own text keeps its value while the edit arrives as keystrokes before
        // Tab leaves the box.
        QTest::keyClicks(left, left->text());
        QTest::keyClick(left, Qt::Key_Tab);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        // No box is rewritten, so each box shows exactly the text that was set.
        QCOMPARE(boxes(), (QStringList{firm, suggested, commission}));
        QCOMPARE(workingPrices().firm, working.at(0));
        QCOMPARE(workingPrices().suggested, working.at(1));
        QCOMPARE(workingPrices().commission, working.at(2));
    }

    // A box that does not hold a number is not saved: the row stays open for correcting.
    void salvarWithABadBoxKeepsTheRowOpen()
    {
        editProduct(QStringLiteral("SABONETE"));
        screen->edtDescricao->setFocus();
        screen->edtDescricao->selectAll();
        QTest::keyClicks(screen->edtDescricao, QStringLiteral("SABONETE NOVO"));
        screen->edtPsugestao->setFocus();
        screen->edtPsugestao->selectAll();
        // "12,3,4" holds two commas and is not a number.
        QTest::keyClicks(screen->edtPsugestao, QStringLiteral("12,3,4"));
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        // The warning names the suggested price box by its label.
        QVERIFY(env->dialogs.messages.first().text.contains("Preço Sugerido de venda:"));
        QVERIFY(screen->btnSalvar->isEnabled());
        QVERIFY(screen->edtDescricao->isEnabled());
        // Nothing was stored, including the new description typed before the bad box.
        QCOMPARE(stored("descricao", 1).toString(), QStringLiteral("SABONETE"));
        // The grouped text reads as 1200 and the save goes through.
        screen->edtPsugestao->setText(QStringLiteral("1.200,00"));
        screen->btnSalvar->click();
        QCOMPARE(stored("descricao", 1).toString(), QStringLiteral("SABONETE NOVO"));
        QCOMPARE(stored("psugestao", 1).toDouble(), 1200.0);
    }

    void focusOrderOfTheDetails_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void focusOrderOfTheDetails()
    {
        QFETCH(int, key);
        screen->btnNovo->click();
        const QList<QWidget *> order = {screen->edtDescricao, screen->edtCodBarras, screen->edtPunit,
                                        screen->edtPsugestao, screen->edtPercomis,
                                        screen->edtReferencia};
        // Typed prices, so leaving each box computes without a message.
        screen->edtPunit->setText("7");
        screen->edtPsugestao->setText("10");
        // Each box but the last must hold the focus before the key moves it on; both Tab and Enter
        // advance in the same order.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QCOMPARE(QApplication::focusWidget(), order.at(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        QCOMPARE(QApplication::focusWidget(), order.last());
        // With prices typed, leaving each price box computes and raises no message.
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void toolbarKeys()
    {
        editProduct(QStringLiteral("SABONETE"));
        // Cancelling returns to browsing on a current product, so F2 has something to edit.
        screen->btnCancelar->click();
        // F2 edits, F4 cancels, F1 starts a new product, F3 drops it.
        QTest::keyClick(screen, Qt::Key_F2);
        QVERIFY(screen->edtDescricao->isEnabled());
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        // Esc while editing is not offered: the screen stays.
        QTest::keyClick(screen, Qt::Key_Escape);
        // The QPointer is still set, so Esc did not close the screen.
        QVERIFY(screen);
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(!screen->edtDescricao->isEnabled());
        QTest::keyClick(screen, Qt::Key_F1);
        QVERIFY(screen->edtDescricao->isEnabled());
        // F9 goes to the pricing tab's first box.
        QTest::keyClick(screen, Qt::Key_F9);
        QCOMPARE(QApplication::focusWidget(), screen->edtPunit);
        QTest::keyClick(screen, Qt::Key_F3);
        QVERIFY(!screen->edtDescricao->isEnabled());
        // Dropping the new product stored nothing: still the five seeded rows.
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadprod").toInt(), 5);
        // F3 while browsing deletes nothing, and the calculator is not this screen's key.
        env->launcher.installed = {QStringLiteral("kcalc")};
        QTest::keyClick(screen, Qt::Key_F3);
        QVERIFY(env->launcher.started.isEmpty());
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadprod").toInt(), 5);
        QTest::keyClick(screen, Qt::Key_Escape);
        // Esc while browsing closes the screen; QTRY_VERIFY keeps polling until the QPointer is
        // null.
        QTRY_VERIFY(!screen);
    }

    void excluirDeletesTheEditedProductAtOnce()
    {
        editProduct(QStringLiteral("BATOM VERMELHO"));
        screen->btnExcluir->click();
        // The product is deleted with no confirmation message.
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(stored("codprod", 2).isNull());
        QVERIFY(screen->btnNovo->isEnabled());
        QVERIFY(!screen->edtDescricao->isEnabled());
    }

    void searchFollowsTheBoxesAndTheSettings()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        QTest::keyClicks(screen->edtBusca, QStringLiteral("bat"));
        // The typed text is shown uppercased. BATMOVEL also begins with "BAT" but is hidden as a
        // sold vehicle.
        QCOMPARE(screen->edtBusca->text(), QStringLiteral("BAT"));
        QCOMPARE(listed(), (QStringList{"BATERIA 60A", "BATOM VERMELHO"}));
        // The sold vehicle shows once the box is cleared.
        screen->chkNaoMostrarVendidos->click();
        QCOMPARE(listed(), (QStringList{"BATERIA 60A", "BATMOVEL", "BATOM VERMELHO"}));
        screen->chkNaoMostrarVendidos->click();
        QCOMPARE(listed(), (QStringList{"BATERIA 60A", "BATOM VERMELHO"}));
        // Settings switching the filter off are read before each search.
        Sql(*env->conexao).exec("update cadparametos set RevendaVeiculos='N'");
        screen->chkEstoque->click();
        QCOMPARE(listed(), (QStringList{"BATERIA 60A", "BATMOVEL", "BATOM VERMELHO"}));
        screen->chkEstoqueNegativo->click();
        // No seeded product has negative stock.
        QCOMPARE(listed(), QStringList{});
        screen->chkEstoqueNegativo->click();
        screen->chkEstoque->click();
        // A radio choice searches another column.
        qobject_cast<QRadioButton *>(screen->grpFiltros->button(1))->click();
        QCOMPARE(listed(), QStringList{});
        screen->edtBusca->setText(QStringLiteral("2"));
        QCOMPARE(listed(), QStringList{"BATOM VERMELHO"});
        // Product-type button 0 leaves nothing listed, while button 3 lists BATOM VERMELHO again.
        qobject_cast<QRadioButton *>(screen->grpTipoProduto->button(0))->click();
        QCOMPARE(listed(), QStringList{});
        qobject_cast<QRadioButton *>(screen->grpTipoProduto->button(3))->click();
        QCOMPARE(listed(), QStringList{"BATOM VERMELHO"});
    }

    // What typing in the search box lists, by column and box: codes by their leading digits,
    // "%" and "_" as themselves, a quote as a letter, and the products without a description
    // with the deleted ones still left out.
    void searchTypedOnTheScreen_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("withoutDescription");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("codes");
        // Codes beginning with 12, listed by description: ESMALTE (1234), LIXA 50% (12),
        // PO_COMPACTO (120).
        QTest::newRow("code 12") << 1 << false << "12" << QList<int>{1234, 12, 120};
        QTest::newRow("percent literal") << 0 << false << "LIXA 50%" << QList<int>{12};
        // "%" alone lists nothing, although LIXA 50% holds a percent sign, so the text is not
        // matched anywhere inside a description.
        QTest::newRow("percent alone") << 0 << false << "%" << QList<int>{};
        QTest::newRow("underscore literal") << 0 << false << "PO_" << QList<int>{120};
        // "P_" does not match PO_COMPACTO, so "_" stands for itself and not for any letter.
        QTest::newRow("underscore not a wildcard") << 0 << false << "P_" << QList<int>{};
        QTest::newRow("quote") << 0 << false << "D'" << QList<int>{13};
        // The typed text is ignored. Product 6 has a null description and 8 is expected too; 7 is
        // left out because excluido is 'S'.
        QTest::newRow("without description") << 0 << true << "IGNORED" << QList<int>{6, 8};
    }
    void searchTypedOnTheScreen()
    {
        QFETCH(int, column);
        QFETCH(bool, withoutDescription);
        QFETCH(QString, typed);
        QFETCH(QList<int>, codes);
        // The doubled quote in the SQL literal stores D'ORO.
        Sql(*env->conexao)
            .exec("insert into cadprod (codprod, descricao, excluido, Veiculo) values"
                  " (12, 'LIXA 50%', 'N', 'N'), (120, 'PO_COMPACTO', 'N', 'N'),"
                  " (1234, 'ESMALTE', 'N', 'N'), (13, 'D''ORO', 'N', 'N'),"
                  " (6, null, 'N', 'N'), (7, ' ', 'S', 'N'), (8, 'X', 'N', 'N')");
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        qobject_cast<QRadioButton *>(screen->grpFiltros->button(column))->click();
        if (withoutDescription)
            screen->chkSemDescricao->click();
        screen->edtBusca->setFocus();
        // Typing runs the search as the text changes, with no button pressed.
        QTest::keyClicks(screen->edtBusca, typed);
        QList<int> found;
        for (int r = 0; r < screen->qryLista->rowCount(); ++r)
            found << screen->qryLista->value(r, "codprod").toInt();
        QCOMPARE(found, codes);
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void searchBoxArrowAndGridEnterOpenAProduct()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->edtBusca->setFocus();
        QTest::keyClicks(screen->edtBusca, QStringLiteral("BAT"));
        // Down from the search box moves focus into the grid, onto its second row.
        QTest::keyClick(screen->edtBusca, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), screen->DBGrid1);
        QCOMPARE(screen->DBGrid1->currentIndex().row(), 1);
        // Enter opens that row on Detalhes in browsing mode, not for editing.
        QTest::keyClick(screen->DBGrid1, Qt::Key_Return);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("BATOM VERMELHO"));
        QVERIFY(!screen->edtDescricao->isEnabled());
    }

    void salvarRefreshesTheList()
    {
        editProduct(QStringLiteral("BATOM VERMELHO"));
        // The list is filtered by "BAT" while the product is edited.
        screen->edtBusca->setText(QStringLiteral("BAT"));
        typeAndLeave(screen->edtDescricao, QStringLiteral("BATOM CARMIM"));
        screen->btnSalvar->click();
        // After saving, the list is searched again and shows the new description.
        QCOMPARE(listed(), (QStringList{"BATERIA 60A", "BATOM CARMIM"}));
    }
};

QTEST_MAIN(TestCadProdutos)
#include "tst_cadprodutos.moc"
