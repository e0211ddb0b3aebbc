/*
 * Drives the kit accounting screen for kit 7 through its keys and actions, over a fresh test
 * database for each test, and checks both the widgets and the itenskit rows. init seeds two
 * products, two kits and three item lines. It keeps the coditemkit values of kit 7's two lines in
 * batom and esmalte; kit 8's line shows that only the opened kit's lines are listed. The helpers
 * select a line in DBGrid1, press F1 to open the Devolucao panel and type a quantity, then read
 * qtdevolucao back from the database. Message boxes go to env->dialogs, where the tests read their
 * texts, titles and icons.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "kits/frmprestacontas.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestPrestaContas : public QObject
{
    Q_OBJECT
private:
    // Rebuilt for every test by init, so each test starts from the same rows. cleanup destroys the
    // screen before it, because the screen was built from this environment's context.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TfrmPrestaContas> screen;
    qint64 batom = 0;   // qt 5
    qint64 esmalte = 0; // qt 3

    // Builds a Sql over the environment's connection each time it is called, for assertions that
    // read the database directly.
    Sql sql() const { return Sql(*env->conexao); }

    void selectLine(qint64 item)
    {
        // The line is found by its key column, so the test does not depend on the grid's row
        // order. A key that is not found (-1) fails the test here, before any row is selected.
        const int row = screen->qryItens->findRow("coditemkit", item);
        QVERIFY(row >= 0);
        screen->DBGrid1->selectRow(row);
    }
    double returned(qint64 item) const
    {
        // Reads the stored quantity, not the grid, so it shows what was written. Before any return
        // it reads 0.0, as refusedQuantities checks.
        return sql().scalar("select qtdevolucao from itenskit where coditemkit=?", {item})
            .toDouble();
    }
    // F1, then the quantity typed into the panel and Enter.
    void returnPart(qint64 item, const QString &quantity)
    {
        selectLine(item);
        QTest::keyClick(screen.get(), Qt::Key_F1);
        // On a line that is already fully returned, F1 gives a message instead of the panel.
        // Returning here lets the caller check that message.
        if (!screen->Devolucao->isVisible())
            return;
        // The panel moves focus to the quantity box only after it appears, so the check polls
        // until then.
        QTRY_VERIFY(screen->edtQuantidade->hasFocus());
        // Anything already in the box is cleared first, so it cannot join the new digits.
        screen->edtQuantidade->selectAll();
        QTest::keyClick(screen->edtQuantidade, Qt::Key_Delete);
        QTest::keyClicks(screen->edtQuantidade, quantity);
        QTest::keyClick(screen->edtQuantidade, Qt::Key_Return);
    }
    QStringList messages() const { return env->dialogs.texts(); }

private slots:
    void init()
    {
        // A fresh environment per test. The screen is then opened on kit 7, whose two lines total
        // 50 + 12 = 62,00.
        env = std::make_unique<TestEnvironment>();
        sql().exec("insert into cadprod (codprod, descricao, punit) values "
                   "(1, 'BATOM', 10), (2, 'ESMALTE', 4)");
        sql().exec("insert into kits (codkit, descricaokit, vldevolucao) values "
                   "(7, 'KIT SETE', 1.5), (8, 'KIT OITO', null)");
        batom = sql().insert("insert into itenskit (codkit, codprod, punit, qt, vlliq) "
                             "values (7, 1, 10, 5, 50)");
        esmalte = sql().insert("insert into itenskit (codkit, codprod, punit, qt, vlliq) "
                               "values (7, 2, 4, 3, 12)");
        sql().exec("insert into itenskit (codkit, codprod, punit, qt, vlliq) values (8, 1, 10, 9, 90)");
        screen = std::make_unique<TfrmPrestaContas>(env->context(), 7);
        screen->show();
        // QTest keys go to the active window, so the tests wait until the screen has it.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    void cleanup()
    {
        // The screen goes first, since it was built from the environment's context.
        screen.reset();
        env.reset();
    }

    void showsTheKitsLinesAndNoReturns()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Prestação de Contas"));
        QVERIFY(!screen->isMaximized());
        // The & in the caption marks r as the button's mnemonic.
        QCOMPARE(screen->btnSair->text(), QStringLiteral("Fecha&r [ESC]"));
        QCOMPARE(screen->qryItens->rowCount(), 2);  // kit 8's line is not here
        QStringList titles;
        for (int c = 0; c < screen->qryItens->columnCount(); ++c)
            titles << screen->qryItens->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Código", "Cód. Produto", "Descrição", "Vl. Unitário", "Qt",
                                      "Vlr. Total"}));
        titles.clear();
        for (int c = 0; c < screen->qryDevolvidos->columnCount(); ++c)
            titles << screen->qryDevolvidos->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Item", "Cód. Produto", "Produto", "Vlr. Unitario",
                                      "Dt. Devolução", "Qtd", "Vlr. Total"}));
        QCOMPARE(screen->lblQtItens->text(), QStringLiteral("2"));
        // The vlliq values of kit 7's lines, 50 + 12, in comma-decimal format.
        QCOMPARE(screen->lblValorTotal->text(), QStringLiteral("62,00"));
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
        // With nothing returned, the returned count and value stay blank rather than showing zero.
        QVERIFY(screen->lblQtDevolvidos->text().isEmpty());
        QVERIFY(screen->lblValorDevolvido->text().isEmpty());
        QVERIFY(!screen->Devolucao->isVisible());
    }

    // 5 pieces: 2 come back, then 3 more; then the line is wholly returned.
    void partialReturnsAddUp()
    {
        // First return, 2 of 5. The line is marked devolucao 'S' with today's date even though 3
        // pieces remain, and it appears in the returned grid with 2.
        returnPart(batom, QStringLiteral("2"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(returned(batom), 2.0);
        QVERIFY(!screen->Devolucao->isVisible());
        QVERIFY(screen->DBGrid1->isEnabled() && screen->DBGrid2->isEnabled());
        const auto row = sql().firstRow("select * from itenskit where coditemkit=?", {batom});
        QCOMPARE(row->value("devolucao").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("dtdevolucao").toDate(), QDate::currentDate());
        QCOMPARE(screen->qryDevolvidos->rowCount(), 1);
        QCOMPARE(screen->qryDevolvidos->value(0, "qtdevolucao").toDouble(), 2.0);

        // 2 already back plus 4 makes 6, more than the line's 5. The quantity is refused, the
        // panel stays open and nothing is written.
        returnPart(batom, QStringLiteral("4"));
        QCOMPARE(messages(), QStringList{"A quantidade é superior que a restante"});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Quantidade superior"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Information);
        QVERIFY(screen->Devolucao->isVisible());
        QCOMPARE(returned(batom), 2.0);
        // btnFechar hides the panel and empties the box. The recorded message is then cleared, so
        // the next check starts from none.
        screen->btnFechar->click();
        QVERIFY(!screen->Devolucao->isVisible());
        QVERIFY(screen->edtQuantidade->text().isEmpty());
        env->dialogs.clear();

        // 2 + 3 = 5 completes the line. The returned value is then the line's whole vlliq of
        // 50,00, still counted as one returned line.
        returnPart(batom, QStringLiteral("3"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(returned(batom), 5.0);
        QCOMPARE(screen->lblQtDevolvidos->text(), QStringLiteral("1"));
        QCOMPARE(screen->lblValorDevolvido->text(), QStringLiteral("50,00"));

        // Both return actions now say the line is back.
        selectLine(batom);
        // F1 and the whole-return action each give the same message, which makes two texts.
        // Neither opens the panel.
        QTest::keyClick(screen.get(), Qt::Key_F1);
        screen->actDevolucaoTotal->trigger();
        QCOMPARE(messages(), (QStringList{"Este produto já foi totalmente devolvido!",
                                          "Este produto já foi totalmente devolvido!"}));
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Produto já devolvido"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Information);
        QVERIFY(!screen->Devolucao->isVisible());
        // The kit itself is not touched.
        QCOMPARE(sql().scalar("select vldevolucao from kits where codkit=7").toDouble(), 1.5);
    }

    void refusedQuantities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // 6 exceeds the 5 pieces of the batom line, which has nothing returned yet. The other rows
        // are refused for being zero or less or not an integer, and the typed text is quoted in
        // the message.
        QTest::newRow("more than the line") << "6" << "Quantidade superior"
                                            << "A quantidade é superior que a restante";
        QTest::newRow("zero") << "0" << "Atenção"
                              << "A quantidade a ser devolvida deve ser maior que zero.";
        QTest::newRow("negative") << "-1" << "Atenção"
                                  << "A quantidade a ser devolvida deve ser maior que zero.";
        QTest::newRow("empty") << "" << "Atenção" << "\"\" não é um número inteiro válido.";
        QTest::newRow("decimal comma") << "2,5" << "Atenção"
                                       << "\"2,5\" não é um número inteiro válido.";
        QTest::newRow("letters") << "dois" << "Atenção"
                                 << "\"dois\" não é um número inteiro válido.";
    }
    void refusedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        returnPart(batom, typed);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(env->dialogs.messages.first().title, title);
        QVERIFY(screen->Devolucao->isVisible());
        // While the panel is open, the lines grid is disabled.
        QVERIFY(!screen->DBGrid1->isEnabled());
        QCOMPARE(returned(batom), 0.0);
        QCOMPARE(sql().scalar("select devolucao from itenskit where coditemkit=?", {batom})
                     .toString(), QStringLiteral("N"));
        // Esc closes the screen even while the panel is open.
        QTest::keyClick(screen->edtQuantidade, Qt::Key_Escape);
        QVERIFY(!screen->isVisible());
    }

    void wholeReturnAndWithdrawal()
    {
        selectLine(esmalte);
        // The whole-return action asks for no quantity. It writes the line's full qt of 3 and
        // leaves the batom line alone.
        screen->actDevolucaoTotal->trigger();
        QVERIFY(messages().isEmpty());
        QCOMPARE(returned(esmalte), 3.0);
        QCOMPARE(returned(batom), 0.0);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 1);
        QCOMPARE(screen->lblValorDevolvido->text(), QStringLiteral("12,00"));

        // F2 withdraws the return selected in DBGrid2. It resets the flag, the date and the
        // quantity on the item line.
        screen->DBGrid2->selectRow(0);
        QTest::keyClick(screen.get(), Qt::Key_F2);
        const auto row = sql().firstRow("select * from itenskit where coditemkit=?", {esmalte});
        QCOMPARE(row->value("devolucao").toString(), QStringLiteral("N"));
        QVERIFY(row->value("dtdevolucao").isNull());
        QCOMPARE(row->value("qtdevolucao").toDouble(), 0.0);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
        QVERIFY(screen->lblQtDevolvidos->text().isEmpty());
        // With nothing returned, withdrawing does nothing and says nothing.
        QTest::keyClick(screen.get(), Qt::Key_F2);
        screen->actExcluirDevolucao->trigger();
        QVERIFY(messages().isEmpty());
        // And the line can be returned again.
        returnPart(esmalte, QStringLiteral("1"));
        QCOMPARE(returned(esmalte), 1.0);
    }
};

QTEST_MAIN(TestPrestaContas)
#include "tst_prestacontas.moc"
