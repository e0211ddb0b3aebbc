/*
 * Exercises the client kit settlement dialog against a test database. Before each test, init seeds
 * three products, one block and kit, two clients, a client kit with two items for the first client
 * and another with one item for the second, then opens the dialog on the first client kit. The
 * helpers drive the dialog with keys, buttons and menu actions: F1 on the items grid, a quantity
 * typed into the panel, then Enter. They read the itensclientekit and clientekit rows back through
 * Sql to check what was written. Dialog answers are queued in env->dialogs.answers before the
 * action that asks, and the shown texts are read back afterwards. The last tests call
 * ClientKitStore directly, one of them from two connections at once.
 */
#include "blocks/frmprestacaodecontas.h"
#include "core/conexao.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "stores/clientkitstore.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace kav;
using namespace kav::test;

namespace {

// The question asked on leaving through Esc or btnSair; tests compare the recorded message texts
// against it exactly.
const QString leaveQuestion =
    QStringLiteral("Ao sair as alterações feitas serão salvas, deseja continuar?");
// The question asked before returning every piece of the kit, whichever answer is queued.
const QString wholeKitQuestion =
    QStringLiteral("Tem certeza que deseja devolver todas as peças do KIT?");

} // namespace

// Each private slot is a test; init and cleanup run around every one, so each test starts with a
// fresh environment and a fresh dialog on clienteKit.
class TestPrestacaoDeContas : public QObject
{
    Q_OBJECT
private:
    // Holds the database connection, the signed-in user and the recorded dialogs; cleanup resets
    // it only after the screen is gone.
    std::unique_ptr<TestEnvironment> env;
    // Replaced by open(); tests that build their own dialog or use the store alone reset it first.
    std::unique_ptr<TfrmPrestacaoDeContas> screen;
    qint64 bloco = 0;
    // The kitbloco row's own code, which init checks to be different from the kit code 40 that the
    // client kits also carry.
    qint64 kitbloco = 0;
    qint64 cliente = 0;
    qint64 clienteKit = 0;   // the one under test: BATOM 10,00 x 3 and ESMALTE 20,00 x 1
    qint64 outroKit = 0;     // another client's kit of the same block: PERFUME 15,00 x 2
    // These three are itensclientekit codes returned by insertItem, not product codes; the
    // products are 1, 2 and 3.
    qint64 batom = 0;
    qint64 esmalte = 0;
    qint64 perfume = 0;

    // A new Sql over the environment's connection is built on every call.
    Sql sql() const { return Sql(*env->conexao); }

    // Every client kit shares the block, the kitbloco, kit 40 and a kit value of 50.0; only the
    // client and the sheet number vary. The new clientekit code is returned.
    qint64 insertClientKit(qint64 codcli, int numficha)
    {
        return sql().insert("insert into clientekit (codbloco, codkitbloco, codkit, codcli, vlkit, "
                            "numficha) values (?, ?, ?, ?, ?, ?)",
                            {bloco, kitbloco, 40, codcli, 50.0, numficha});
    }
    // vltotal receives the unit price, not price times quantity: batom is 10.0 with qt 3, and the
    // grid's total column reads 30. Every item starts unreturned ('N', 0 returned).
    qint64 insertItem(qint64 codclientekit, qint64 codcli, int codprod, double unit, int qt)
    {
        return sql().insert("insert into itensclientekit (codprod, codclientekit, codcli, vltotal, "
                            "qt, codbloco, codkit, devolvida, qtdevolvido) "
                            "values (?, ?, ?, ?, ?, ?, ?, 'N', 0)",
                            {codprod, codclientekit, codcli, unit, qt, bloco, kitbloco});
    }
    // Any screen already open is destroyed and replaced. The helper waits for the window to become
    // active and for the items grid to take focus, because the key clicks that follow are sent to
    // DBGrid1.
    void open(qint64 codclientekit)
    {
        screen = std::make_unique<TfrmPrestacaoDeContas>(env->context(), codclientekit);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->DBGrid1->setFocus();
        QTRY_VERIFY(screen->DBGrid1->hasFocus());
    }

    // The result of firstRow is dereferenced without a check, so callers pass only codes of rows
    // that exist.
    QSqlRecord item(qint64 code) const
    {
        return *sql().firstRow("select * from itensclientekit where coditemclientekit=?", {code});
    }
    // The returned count is read from the database, not from the grid, so it shows what was
    // actually written.
    int returned(qint64 code) const { return item(code).value("qtdevolvido").toInt(); }
    QSqlRecord clientKitRow(qint64 code) const
    {
        return *sql().firstRow("select * from clientekit where codclientekit=?", {code});
    }
    // Texts of every dialog recorded since the environment was created or since its last clear, in
    // the order they were shown.
    QStringList messages() const { return env->dialogs.texts(); }

    void selectItem(qint64 code)
    {
        // The row is looked up by item code in the model rather than assumed, since the order of
        // rows comes from the screen's query.
        const int row = screen->qryItens->findRow("coditemclientekit", code);
        QVERIFY(row >= 0);
        screen->DBGrid1->selectRow(row);
        screen->DBGrid1->setFocus();
        QTRY_VERIFY(screen->DBGrid1->hasFocus());
    }
    // F1 in the items grid, then the quantity typed into the panel and Enter.
    void returnPart(qint64 code, const QString &quantity)
    {
        selectItem(code);
        QTest::keyClick(screen->DBGrid1, Qt::Key_F1);
        QVERIFY(screen->pnlDevolucao->isVisible());
        QTRY_VERIFY(screen->edtQuantidade->hasFocus());
        // Selecting all and deleting empties whatever the field held before the new quantity is
        // typed.
        screen->edtQuantidade->selectAll();
        QTest::keyClick(screen->edtQuantidade, Qt::Key_Delete);
        QTest::keyClicks(screen->edtQuantidade, quantity);
        // Enter in the quantity field runs the panel's Ok, which writes the return or shows a
        // refusal.
        QTest::keyClick(screen->edtQuantidade, Qt::Key_Return);
    }
    QStringList titlesOf(const QueryGridModel *model) const
    {
        QStringList titles;
        // One header label per column, left to right, as the model reports for the display role.
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return titles;
    }
    QStringList totals() const
    {
        // Order is pieces in the kit, their value, pieces returned and their value; at the start,
        // 3 + 1 pieces and 30 + 20 give "4", "50,00", "0", "0,00".
        return {screen->lblQtItens->text(), screen->lblValorTotal->text(),
                screen->lblQtDevolvidos->text(), screen->lblValorDevolvido->text()};
    }

private slots:
    void init()
    {
        // A fresh environment per test, so rows written by one test never reach the next.
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        const QString product = QStringLiteral("insert into cadprod (codprod, descricao) values (?, ?)");
        // The quotes in these descriptions check that the text reaches the grid unchanged.
        sql().exec(product, {1, "BATOM \"MATTE\""});
        sql().exec(product, {2, "ESMALTE D'AGUA"});
        sql().exec(product, {3, "PERFUME"});
        bloco = sql().insert("insert into cadbloco (descricao, dtmontagem, ativo) "
                             "values (?, current_date, 'S')",
                             {"VIAGEM NORTE"});
        // The kit's code differs from its kitbloco code on purpose: the client kit names both,
        // and the kit shown is the one its loaded kit carries.
        sql().exec("insert into kits (codkit, descricaokit) values (?, ?)", {40, "KIT VERAO"});
        kitbloco = sql().insert("insert into kitbloco (qtd, vlrunitario, vltotal, dtinsercao, "
                                "codbloco, codkit, descricao) "
                                "values (?, ?, ?, current_date, ?, ?, ?)",
                                {2, 50.0, 100.0, bloco, 40, "KIT VERAO"});
        // If the two codes were equal, the test could not tell which of them the screen uses to
        // find the kit.
        QVERIFY(kitbloco != 40);
        cliente = sql().insert("insert into cadcliente (cliente) values (?)", {"MARIA D'ÁVILA"});
        const qint64 outroCliente =
            sql().insert("insert into cadcliente (cliente) values (?)", {"JOANA"});
        clienteKit = insertClientKit(cliente, 101);
        batom = insertItem(clienteKit, cliente, 1, 10.0, 3);
        esmalte = insertItem(clienteKit, cliente, 2, 20.0, 1);
        // A second client's kit in the same block, holding two perfumes at 15.00, lets later tests
        // check that nothing leaks into it.
        outroKit = insertClientKit(outroCliente, 102);
        perfume = insertItem(outroKit, outroCliente, 3, 15.0, 2);
        open(clienteKit);
    }
    void cleanup()
    {
        // The screen is destroyed before the environment it was built from.
        screen.reset();
        env.reset();
    }

    // ---- What it shows --------------------------------------------------------------------------

    void showsTheClientKit()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Prestação de Contas"));
        QCOMPARE(screen->codclientekit(), clienteKit);
        QCOMPARE(screen->lblCliente->text(), QStringLiteral("MARIA D'ÁVILA"));
        // btnSair's text carries the "&" mnemonic; btnFechar, checked at the end, is the quantity
        // panel's button and has none.
        QCOMPARE(screen->btnSair->text(), QStringLiteral("Fecha&r [ESC]"));
        // The two grids label their columns differently: "Vl. Unitario" against "Vl. Unitário",
        // and "Vl.Total" against "Vl. Total".
        QCOMPARE(titlesOf(screen->qryItens),
                 (QStringList{"Código", "Cód. Produto", "Descrição", "Vl. Unitario", "Quantidade",
                              "Vl.Total"}));
        QCOMPARE(titlesOf(screen->qryDevolvidos),
                 (QStringList{"Código", "Cód. Produto", "Descrição", "Vl. Unitário", "Quantidade",
                              "Vl. Total"}));
        // Only this client kit's items, with their descriptions (quotes and all).
        QCOMPARE(screen->qryItens->rowCount(), 2);
        QCOMPARE(screen->qryItens->value(0, "coditemclientekit").toLongLong(), batom);
        QCOMPARE(screen->qryItens->value(0, "descricao").toString(), QStringLiteral("BATOM \"MATTE\""));
        QCOMPARE(screen->qryItens->value(1, "descricao").toString(), QStringLiteral("ESMALTE D'AGUA"));
        // The line total is 10.00 × 3 = 30.00, computed from the unit price stored in vltotal.
        QCOMPARE(screen->qryItens->value(0, "total").toDouble(), 30.0);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
        // Nothing returned reads as zero.
        QCOMPARE(totals(), (QStringList{"4", "50,00", "0", "0,00"}));
        QVERIFY(!screen->pnlDevolucao->isVisible());
        QCOMPARE(screen->btnFechar->text(), QStringLiteral("Fechar [ESC]"));
    }

    void menusOfferTheirEntries()
    {
        // Separators are recorded as "-", so their positions between entries are compared too.
        QStringList entries;
        for (const QAction *action : screen->popItens->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries, (QStringList{"Devolver Este Item", "Devolver Item Total", "-",
                                       "Devolver kit inteiro", "-", "Peça com Defeito"}));
        // The defective-piece entry is listed but disabled.
        QVERIFY(!screen->actPecaDefeito->isEnabled());
        entries.clear();
        for (const QAction *action : screen->popDevolvidos->actions())
            entries << action->text();
        QCOMPARE(entries, QStringList{"Excluir Item"});
        // "Devolver Este Item" from the menu opens the quantity panel as F1 does.
        selectItem(batom);
        screen->actDevolverItem->trigger();
        QVERIFY(screen->pnlDevolucao->isVisible());
        QTRY_VERIFY(screen->edtQuantidade->hasFocus());
        // While the panel is open the items grid is disabled, so the quantity goes only through
        // the panel.
        QVERIFY(!screen->DBGrid1->isEnabled());
    }

    // A client kit whose kit row is gone and that has no client still opens.
    void opensWithoutItsKitOrClient()
    {
        // Every kits row is deleted, so kit 40 has no row, and the new client kit is inserted
        // without a codcli.
        sql().exec("delete from kits");
        const qint64 lonely = sql().insert(
            "insert into clientekit (codbloco, codkitbloco, codkit, numficha) values (?, ?, ?, ?)",
            {bloco, kitbloco, 40, 103});
        open(lonely);
        QVERIFY(screen->lblCliente->text().isEmpty());
        QCOMPARE(screen->qryItens->rowCount(), 0);
        QCOMPARE(totals(), (QStringList{"0", "0,00", "0", "0,00"}));
    }

    // ---- Returns ------------------------------------------------------------------------------

    // 10,00 x 3 and 20,00 x 1, two of the first back: sold 30, returned 20.
    void settlingTheWorkedExample()
    {
        // The spy counts the settled signal, which should fire only after the leave question is
        // answered Yes.
        QSignalSpy settled(screen.get(), &TfrmPrestacaoDeContas::settled);
        returnPart(batom, QStringLiteral("2"));
        // A successful return shows no dialog at all.
        QVERIFY(messages().isEmpty());
        QVERIFY(!screen->pnlDevolucao->isVisible());
        QVERIFY(screen->DBGrid1->isEnabled() && screen->DBGrid2->isEnabled());
        QVERIFY(screen->edtQuantidade->text().isEmpty());
        const QSqlRecord row = item(batom);
        QCOMPARE(row.value("devolvida").toString(), QStringLiteral("S"));
        QCOMPARE(row.value("dtdevolucao").toDate(), QDate::currentDate());
        QCOMPARE(row.value("qtdevolvido").toInt(), 2);
        QCOMPARE(item(esmalte).value("devolvida").toString(), QStringLiteral("N"));
        // Both grids and the totals follow; the item stays in the items grid.
        QCOMPARE(screen->qryItens->rowCount(), 2);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 1);
        QCOMPARE(screen->qryDevolvidos->value(0, "qt").toInt(), 2);
        QCOMPARE(screen->qryDevolvidos->value(0, "total").toDouble(), 20.0);
        QCOMPARE(totals(), (QStringList{"4", "50,00", "2", "20,00"}));
        // Nothing is written into the client kit before leaving.
        QVERIFY(clientKitRow(clienteKit).value("vlvendido").isNull());

        // The answer is queued before Esc; the recorded dialog takes it instead of waiting for a
        // user.
        env->dialogs.answers = {Dialogs::Yes};
        QTest::keyClick(screen->DBGrid1, Qt::Key_Escape);
        QCOMPARE(messages(), QStringList{leaveQuestion});
        const RecordedMessage &asked = env->dialogs.messages.first();
        QCOMPARE(asked.title, QStringLiteral("Atenção"));
        QCOMPARE(asked.icon, Dialogs::Icon::Question);
        QCOMPARE(asked.buttons, Dialogs::Yes | Dialogs::No);
        // Answering Yes hides the dialog with Accepted and emits settled once, carrying the client
        // kit code.
        QVERIFY(!screen->isVisible());
        QCOMPARE(screen->result(), int(QDialog::Accepted));
        QCOMPARE(settled.count(), 1);
        QCOMPARE(settled.first().first().toLongLong(), clienteKit);
        const QSqlRecord kit = clientKitRow(clienteKit);
        // The sold value is 50 − 20 = 30: the kit's 50.00 less two batoms at 10.00, which also
        // give the 20.00 returned.
        QCOMPARE(kit.value("vlvendido").toDouble(), 30.0);
        QCOMPARE(kit.value("vldevolucao").toDouble(), 20.0);
        QCOMPARE(kit.value("dtprestaconta").toDate(), QDate::currentDate());
        QCOMPARE(kit.value("codusur").toString(), env->user.code);
        // The other client's kit is untouched.
        const QSqlRecord other = clientKitRow(outroKit);
        QVERIFY(other.value("vlvendido").isNull());
        QVERIFY(other.value("dtprestaconta").isNull());
        QCOMPARE(returned(perfume), 0);
    }

    void secondPartialReturnAddsToTheFirst()
    {
        // Each partial return adds to qtdevolvido: 1, then 2, then 3 of the 3 pieces.
        returnPart(batom, QStringLiteral("1"));
        QCOMPARE(returned(batom), 1);
        returnPart(batom, QStringLiteral("1"));
        QCOMPARE(returned(batom), 2);
        // Exactly what remains is accepted.
        returnPart(batom, QStringLiteral("1"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(returned(batom), 3);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 1);
        QCOMPARE(totals(), (QStringList{"4", "50,00", "3", "30,00"}));
        // Nothing remains now.
        returnPart(batom, QStringLiteral("1"));
        // With 3 of 3 back, nothing remains and even a single piece is refused without writing.
        QCOMPARE(messages(), QStringList{"A quantidade é superior que a restante"});
        QCOMPARE(returned(batom), 3);
    }

    void returningExactlyWhatRemainsAtOnce()
    {
        // A quantity equal to what remains (3 of 3) is accepted in a single step.
        returnPart(batom, QStringLiteral("3"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(returned(batom), 3);
        QVERIFY(!screen->pnlDevolucao->isVisible());
    }

    void refusedQuantities_data()
    {
        // The icon column is an int because it holds Dialogs::Icon values cast for the data table.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // 4 is more than the 3 that remain; this is the only refusal with its own title and the
        // Information icon.
        QTest::newRow("more than remains")
            << "4" << "Quantidade superior" << "A quantidade é superior que a restante"
            << int(Dialogs::Icon::Information);
        QTest::newRow("zero") << "0" << "Atenção"
                              << "A quantidade a ser devolvida deve ser maior que zero."
                              << int(Dialogs::Icon::Warning);
        QTest::newRow("negative") << "-2" << "Atenção"
                                  << "A quantidade a ser devolvida deve ser maior que zero."
                                  << int(Dialogs::Icon::Warning);
        // Any text that is not a whole number, empty included, is quoted back in the message and
        // nothing is written.
        QTest::newRow("empty") << "" << "Atenção" << "\"\" não é um número inteiro válido."
                               << int(Dialogs::Icon::Warning);
        QTest::newRow("decimal comma") << "1,5" << "Atenção"
                                       << "\"1,5\" não é um número inteiro válido."
                                       << int(Dialogs::Icon::Warning);
        QTest::newRow("a statement") << "1 or 1=1" << "Atenção"
                                     << "\"1 or 1=1\" não é um número inteiro válido."
                                     << int(Dialogs::Icon::Warning);
    }
    void refusedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, icon);
        returnPart(batom, typed);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(env->dialogs.messages.first().title, title);
        QCOMPARE(int(env->dialogs.messages.first().icon), icon);
        // Nothing written, and the panel waits for another quantity.
        QVERIFY(screen->pnlDevolucao->isVisible());
        const QSqlRecord row = item(batom);
        QCOMPARE(row.value("devolvida").toString(), QStringLiteral("N"));
        QCOMPARE(row.value("qtdevolvido").toInt(), 0);
        QVERIFY(row.value("dtdevolucao").isNull());
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
        // "Fechar [ESC]" of the panel hides it and empties the field.
        screen->btnFechar->click();
        QVERIFY(!screen->pnlDevolucao->isVisible());
        QVERIFY(screen->edtQuantidade->text().isEmpty());
        QVERIFY(screen->DBGrid1->isEnabled());
    }

    void returningAWholeItem()
    {
        // With 1 already back, returning the whole item adds the remaining 2, giving 3 pieces and
        // 30,00.
        returnPart(batom, QStringLiteral("1"));
        selectItem(batom);
        screen->actDevolverItemTotal->trigger();
        QVERIFY(messages().isEmpty());
        QCOMPARE(returned(batom), 3);
        QCOMPARE(returned(esmalte), 0);
        QCOMPARE(totals(), (QStringList{"4", "50,00", "3", "30,00"}));
        // Once wholly back, it is said so and nothing changes.
        screen->actDevolverItemTotal->trigger();
        // A second whole return is refused, and the count stays at 3.
        QCOMPARE(messages(), QStringList{"Este produto já foi totalmente devolvido!"});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Produto já devolvido"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Information);
        QCOMPARE(returned(batom), 3);
    }

    void excluirItemPutsItBackToNothing()
    {
        // Two batoms are returned, then the whole esmalte, so the returned grid holds two rows.
        returnPart(batom, QStringLiteral("2"));
        selectItem(esmalte);
        screen->actDevolverItemTotal->trigger();
        QCOMPARE(screen->qryDevolvidos->rowCount(), 2);
        // The batom row is located by code, since the returned grid's order comes from its query.
        screen->DBGrid2->selectRow(screen->qryDevolvidos->findRow("coditemclientekit", batom));
        screen->DBGrid2->setFocus();
        QTRY_VERIFY(screen->DBGrid2->hasFocus());
        // F2 in the returned grid undoes the whole return: the flag goes back to 'N', the date to
        // null and the count to 0, leaving only esmalte's 1 piece worth 20,00.
        QTest::keyClick(screen->DBGrid2, Qt::Key_F2);
        const QSqlRecord row = item(batom);
        QCOMPARE(row.value("devolvida").toString(), QStringLiteral("N"));
        QVERIFY(row.value("dtdevolucao").isNull());
        QCOMPARE(row.value("qtdevolvido").toInt(), 0);
        QCOMPARE(returned(esmalte), 1);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 1);
        QCOMPARE(totals(), (QStringList{"4", "50,00", "1", "20,00"}));
        // The menu entry does the same for the other one.
        screen->DBGrid2->selectRow(0);
        screen->actExcluirItem->trigger();
        QCOMPARE(returned(esmalte), 0);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
        QCOMPARE(totals(), (QStringList{"4", "50,00", "0", "0,00"}));
        // With nothing returned, F2 does nothing and says nothing.
        QTest::keyClick(screen->DBGrid2, Qt::Key_F2);
        QVERIFY(messages().isEmpty());
        // And the item can be returned again.
        returnPart(batom, QStringLiteral("3"));
        QCOMPARE(returned(batom), 3);
    }

    void returningTheWholeKit()
    {
        returnPart(batom, QStringLiteral("1"));
        // Answering No leaves every count as it was, batom's earlier 1 included.
        env->dialogs.answers = {Dialogs::No};
        screen->actDevolverKit->trigger();
        QCOMPARE(messages(), QStringList{wholeKitQuestion});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção!"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Question);
        QCOMPARE(env->dialogs.messages.first().buttons, Dialogs::Yes | Dialogs::No);
        QCOMPARE(returned(batom), 1);
        QCOMPARE(returned(esmalte), 0);

        // Clearing the records makes messages() hold only the second question.
        env->dialogs.clear();
        env->dialogs.answers = {Dialogs::Yes};
        screen->actDevolverKit->trigger();
        QCOMPARE(messages(), QStringList{wholeKitQuestion});
        // Yes returns what remains of each item in this kit (batom 1 → 3, esmalte 0 → 1); the
        // other client's perfume is untouched.
        QCOMPARE(returned(batom), 3);
        QCOMPARE(returned(esmalte), 1);
        QCOMPARE(item(esmalte).value("devolvida").toString(), QStringLiteral("S"));
        QCOMPARE(item(esmalte).value("dtdevolucao").toDate(), QDate::currentDate());
        QCOMPARE(returned(perfume), 0);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 2);
        QCOMPARE(totals(), (QStringList{"4", "50,00", "4", "50,00"}));

        env->dialogs.answers = {Dialogs::Yes};
        screen->btnSair->click();
        const QSqlRecord kit = clientKitRow(clienteKit);
        // With all 50.00 back, sold is 0 and returned is 50.
        QCOMPARE(kit.value("vlvendido").toDouble(), 0.0);
        QCOMPARE(kit.value("vldevolucao").toDouble(), 50.0);
    }

    void returningAnEmptyKitAsksAndWritesNothing()
    {
        // A client kit with no items at all still gets the question.
        const qint64 empty = insertClientKit(cliente, 104);
        open(empty);
        env->dialogs.answers = {Dialogs::Yes};
        screen->actDevolverKit->trigger();
        QCOMPARE(messages(), QStringList{wholeKitQuestion});
        // No row anywhere is marked returned, since this test returned nothing before.
        QCOMPARE(sql().scalar("select count(*) from itensclientekit where devolvida='S'").toInt(), 0);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
    }

    // ---- Leaving ------------------------------------------------------------------------------

    void leavingWithNothingReturned()
    {
        // With nothing returned, the whole kit value of 50 is written as sold.
        env->dialogs.answers = {Dialogs::Yes};
        screen->btnSair->click();
        const QSqlRecord kit = clientKitRow(clienteKit);
        QCOMPARE(kit.value("vlvendido").toDouble(), 50.0);
        QCOMPARE(kit.value("vldevolucao").toDouble(), 0.0);
        QCOMPARE(kit.value("dtprestaconta").toDate(), QDate::currentDate());
    }

    void answeringNoStays()
    {
        returnPart(batom, QStringLiteral("2"));
        // Answering No keeps the dialog open and leaves the client kit's settlement columns null.
        env->dialogs.answers = {Dialogs::No};
        QTest::keyClick(screen->DBGrid1, Qt::Key_Escape);
        QCOMPARE(messages(), QStringList{leaveQuestion});
        QVERIFY(screen->isVisible());
        const QSqlRecord kit = clientKitRow(clienteKit);
        QVERIFY(kit.value("vlvendido").isNull());
        QVERIFY(kit.value("vldevolucao").isNull());
        QVERIFY(kit.value("dtprestaconta").isNull());
        QVERIFY(kit.value("codusur").isNull());
        // The return itself stays written.
        QCOMPARE(returned(batom), 2);
    }

    // The window's close box leaves without the question and without the values.
    void closingTheWindowWritesNoValues()
    {
        returnPart(batom, QStringLiteral("2"));
        // close() stands for the window's close box: no question is asked and the result is
        // Rejected.
        screen->close();
        QVERIFY(!screen->isVisible());
        QVERIFY(messages().isEmpty());
        QCOMPARE(screen->result(), int(QDialog::Rejected));
        QVERIFY(clientKitRow(clienteKit).value("vlvendido").isNull());
    }

    // Settled again, the values are rewritten from the items as they stand.
    void settlingAgainRewritesTheValues()
    {
        returnPart(batom, QStringLiteral("2"));
        env->dialogs.answers = {Dialogs::Yes};
        screen->btnSair->click();
        // Reopening shows the return written before; the returned grid has one row, so row 0 is
        // batom.
        open(clienteKit);
        screen->DBGrid2->selectRow(0);
        screen->actExcluirItem->trigger();
        env->dialogs.answers = {Dialogs::Yes};
        screen->btnSair->click();
        const QSqlRecord kit = clientKitRow(clienteKit);
        // Once the return is undone, settling again rewrites the values to 50 sold and 0 returned.
        QCOMPARE(kit.value("vlvendido").toDouble(), 50.0);
        QCOMPARE(kit.value("vldevolucao").toDouble(), 0.0);
    }

    // ---- Keys ---------------------------------------------------------------------------------

    void keys()
    {
        // F1 belongs to the items grid, F2 to the returned items grid.
        screen->DBGrid2->setFocus();
        QTRY_VERIFY(screen->DBGrid2->hasFocus());
        // F1 is ignored while the returned items grid has focus.
        QTest::keyClick(screen->DBGrid2, Qt::Key_F1);
        QVERIFY(!screen->pnlDevolucao->isVisible());
        // Tab goes from the items grid to the returned items grid.
        selectItem(batom);
        QTest::keyClick(screen->DBGrid1, Qt::Key_Tab);
        QTRY_VERIFY(screen->DBGrid2->hasFocus());
        // F1 opens the panel; Enter in its field runs Ok.
        returnPart(batom, QStringLiteral("2"));
        QCOMPARE(returned(batom), 2);
        QTRY_VERIFY(screen->DBGrid1->hasFocus());
        // F2 in the items grid does not undo anything.
        QTest::keyClick(screen->DBGrid1, Qt::Key_F2);
        QCOMPARE(returned(batom), 2);
        screen->DBGrid2->selectRow(0);
        screen->DBGrid2->setFocus();
        QTRY_VERIFY(screen->DBGrid2->hasFocus());
        // F2 undoes the return only when the returned items grid has focus.
        QTest::keyClick(screen->DBGrid2, Qt::Key_F2);
        QCOMPARE(returned(batom), 0);
        // The [F1] and [F2] buttons do what their keys do.
        selectItem(esmalte);
        // btnDevolver does what F1 does on the items grid.
        screen->btnDevolver->click();
        QVERIFY(screen->pnlDevolucao->isVisible());
        // Esc asks to leave from anywhere, the quantity panel included.
        QTRY_VERIFY(screen->edtQuantidade->hasFocus());
        env->dialogs.answers = {Dialogs::No};
        // Esc from the quantity field still asks to leave; answered No, the dialog and its open
        // panel remain.
        QTest::keyClick(screen->edtQuantidade, Qt::Key_Escape);
        QCOMPARE(messages(), QStringList{leaveQuestion});
        QVERIFY(screen->isVisible());
        screen->btnFechar->click();
        QVERIFY(!screen->pnlDevolucao->isVisible());
    }

    // ---- Opened by another screen -------------------------------------------------------------

    // As an opener runs it: exec() returns Accepted once the values are written.
    void runByExec()
    {
        // The fixture's screen is dropped so the dialog built here is the only one shown.
        screen.reset();
        TfrmPrestacaoDeContas dialog(env->context(), clienteKit);
        QStringList seen;
        // A zero-delay timer fires only once exec()'s event loop is running, so this lambda drives
        // the modal dialog from inside exec.
        QTimer::singleShot(0, &dialog, [&] {
            if (!QTest::qWaitForWindowActive(&dialog))
                seen << "inactive";
            // It opens waiting for the scanner; the items grid is one Tab away.
            seen << (dialog.edtCodigoBarras->hasFocus() ? "scan box" : "elsewhere");
            QTest::keyClick(dialog.edtCodigoBarras, Qt::Key_Tab);
            seen << (dialog.DBGrid1->hasFocus() ? "items" : "elsewhere");
            QTest::keyClick(dialog.DBGrid1, Qt::Key_F1);
            QTest::keyClicks(dialog.edtQuantidade, "2");
            QTest::keyClick(dialog.edtQuantidade, Qt::Key_Return);
            env->dialogs.answers = {Dialogs::Yes};
            // Esc answered Yes settles the kit and ends exec with Accepted.
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // "inactive" would be recorded only if the dialog never became the active window.
        QCOMPARE(seen, (QStringList{"scan box", "items"}));
        QCOMPARE(returned(batom), 2);
        QCOMPARE(clientKitRow(clienteKit).value("vlvendido").toDouble(), 30.0);
    }

    void aClientKitThatIsGoneIsNotShown()
    {
        screen.reset();
        // No client kit has this code, so the dialog reports it and exec returns Rejected without
        // the dialog staying shown.
        TfrmPrestacaoDeContas dialog(env->context(), clienteKit + 1000);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(messages(), QStringList{"Kit do cliente não encontrado."});
    }

    // ---- The store ----------------------------------------------------------------------------

    // Two workstations return the last two pieces of an item at once: one of them is refused,
    // since each reads the item under its row lock.
    void simultaneousReturnsCannotPassTheQuantity()
    {
        screen.reset();
        // The trigger sleeps one second after each updated item row, so the main thread's return
        // is still running when the other thread starts its own 300 ms later.
        sql().exec("create trigger itens_slow after update on itensclientekit for each row "
                   "begin do sleep(1); end");
        // Atomics, because the other thread writes these while the main thread reads them after
        // join; -1 means no outcome arrived.
        std::atomic<int> otherOutcome = -1;
        std::atomic<bool> otherFailed = false;
        const ConnectionSettings settings = env->conexao->settings();
        std::thread other([&] {
            try {
                // A second connection with the same settings under another workstation name,
                // working like a separate machine.
                TConexao conexao(serverInstallation(), QStringLiteral("other-workstation"));
                conexao.setSettings(settings);
                conexao.open();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                otherOutcome = int(ClientKitStore(conexao).returnPart(batom, 2));
            } catch (...) {
                otherFailed = true;
            }
        });
        // The main thread takes 2 of the 3 pieces; the other thread, asking for 2 of the 1 left,
        // gets AboveRemaining, and only 2 are recorded.
        const auto mine = ClientKitStore(*env->conexao).returnPart(batom, 2);
        other.join();
        QVERIFY(!otherFailed);
        QCOMPARE(mine, clientkits::ReturnOutcome::Returned);
        QCOMPARE(otherOutcome.load(), int(clientkits::ReturnOutcome::AboveRemaining));
        QCOMPARE(returned(batom), 2);
    }

    void storeOutcomes()
    {
        screen.reset();
        const ClientKitStore store(*env->conexao);
        using R = clientkits::ReturnOutcome;
        // A code with no row gives NoSuchItem for both the partial and the whole return.
        QCOMPARE(store.returnPart(batom + 1000, 1), R::NoSuchItem);
        QCOMPARE(store.returnWhole(batom + 1000), R::NoSuchItem);
        QCOMPARE(store.returnPart(esmalte, 0), R::NotPositive);
        QCOMPARE(store.returnPart(esmalte, 1), R::Returned);
        // Esmalte has a single piece, so after returning 1 the whole return finds nothing left.
        QCOMPARE(store.returnWhole(esmalte), R::AlreadyReturned);
        // Settling returns what it wrote.
        const auto values = store.settle(clienteKit, env->user);
        // Settling computes sold as 50 − 20 = 30 and returned as 20 (esmalte's 1 × 20.00), writes
        // both and returns them.
        QCOMPARE(values.vendido, 30.0);
        QCOMPARE(values.devolucao, 20.0);
        QCOMPARE(clientKitRow(clienteKit).value("vlvendido").toDouble(), 30.0);
    }
};

// QTEST_MAIN supplies main and the application object; the .moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPrestacaoDeContas)
#include "tst_prestacaodecontas.moc"
