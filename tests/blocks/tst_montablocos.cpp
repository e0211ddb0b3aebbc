/*
 * Each test starts from a fresh test database holding a representative, a route sold by that
 * representative, a vehicle and a promotion, and keeps their keys to type into the screen. It then
 * opens the assembly screen in its own window and drives it through key presses, clicks and
 * scripted dialog answers. Results are checked three ways: the widgets' enabled and focus state,
 * the rows held by the screen's queries, and the stored cadbloco columns read back with SQL. Modal
 * lookups and dialogs are answered from zero-delay timers, which only run once the modal's own
 * event loop has started.
 */
#include "blocks/blockclientspage.h"
#include "blocks/blockkitspage.h"
#include "blocks/frmmontablocos.h"
#include "blocks/frmprestacaodecontas.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "lookups/lookupdialog.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Block assembly driven as a user drives it, over a real database: the trip header, the list
// and the toolbar cycle. The kits and clients pages have tests of their own.
class TestMontaBlocos : public QObject
{
    Q_OBJECT
private:
    // Recreated in init and reset in cleanup, so no block, message or dialog answer carries over
    // between tests.
    std::unique_ptr<TestEnvironment> env;
    QPointer<TfrmMontaBlocos> screen;
    // Keys of the rows init inserts. addBlock stores them on every block, and the header tests
    // type them.
    qint64 rota = 0;
    qint64 representante = 0;
    qint64 veiculo = 0;
    qint64 promocao = 0;

    Sql sql() const { return Sql(*env->conexao); }
    // The column name is pasted into the SQL text, so callers pass only fixed column names. A row
    // that is gone reads as null, which the deletion and cancellation tests rely on.
    QVariant stored(qint64 codbloco, const QString &column)
    {
        return sql().scalar(QStringLiteral("select %1 from cadbloco where codbloco=?").arg(column),
                            {codbloco});
    }
    // Inserts a saved, active block that uses the fixture's route, representative and vehicle. A
    // null code is passed when the key does not matter, and the returned value is then used as the
    // block's key.
    qint64 addBlock(const QVariant &code, const QString &descricao)
    {
        return sql().insert("insert into cadbloco (codbloco, descricao, codrota, codfunc, "
                            "codveiculo, ativo, dtmontagem) values (?, ?, ?, ?, ?, 'S', "
                            "current_date)",
                            {code, descricao, rota, representante, veiculo});
    }
    // Reads the codes in the order the list query holds them, so comparisons also check the sort
    // order.
    QList<qint64> listedCodes()
    {
        QList<qint64> codes;
        for (int r = 0; r < screen->qryBlocos->rowCount(); ++r)
            codes << screen->qryBlocos->value(r, "codbloco").toLongLong();
        return codes;
    }
    // The test waits for the window to become active, because the key presses that follow go to
    // the focused widget.
    void open()
    {
        screen = new TfrmMontaBlocos(env->context());
        screen->resize(1400, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    // Types into a field of the header and leaves it with Enter, as the keyboard does.
    void typeAndEnter(QLineEdit *field, const QString &text)
    {
        typeInto(field, text);
        press(Qt::Key_Return);
    }
    // The state after a save, a cancel or a fresh open: Novo is available, Salvar is not, and the
    // details cannot be typed in.
    bool browsing()
    {
        return screen->btnNovo->isEnabled() && !screen->btnSalvar->isEnabled()
               && !screen->detailArea()->isEnabled();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        // The doubled quote is the SQL escape for an apostrophe, which puts a name containing a
        // quote on the representative's label.
        representante = sql().insert(
            "insert into cadfunc (nome, revenda) values ('JOANA D''ARC', 'S')");
        rota = sql().insert("insert into cadrotavenda (Descricao, CodVendedor) values (?, ?)",
                            {"SERRA GRANDE", representante});
        // The mileage has a fraction, so the header must show it in the local format with two
        // decimals, as "48.250,50".
        veiculo = sql().insert("insert into cadveiculo (descricao, placa, kilometragem) "
                               "values ('FIAT STRADA', 'ABC1D23', 48250.5)");
        promocao = sql().insert("insert into cadpromocoes (descricao) values ('NATAL')");
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    // The screen opens on its details page and the Geral tab, with the inner tabs in this order,
    // and it is already in browsing state.
    void opensOnTheDisabledDetailsWithGeral()
    {
        open();
        QCOMPARE(screen->windowTitle(), QStringLiteral("Montagem de Blocos"));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->pgcDetalhes->currentWidget(), screen->tabGeral);
        QStringList inner;
        for (int i = 0; i < screen->pgcDetalhes->count(); ++i)
            inner << screen->pgcDetalhes->tabText(i);
        QCOMPARE(inner, (QStringList{"Geral", "Kits do Bloco", "Clientes"}));
        QVERIFY(browsing());
    }

    // The whole header typed with the keyboard alone, then saved: the block shows in the list.
    void novoTypesTheHeaderAndSalvarListsIt()
    {
        open();
        // F1 acts as Novo. The new row and its key exist before anything is typed, which is why
        // the key can be read here.
        QTest::keyClick(screen, Qt::Key_F1);
        QVERIFY(screen->btnSalvar->isEnabled());
        QTRY_VERIFY(screen->edtDescricao->hasFocus());
        const qint64 novo = screen->table().key().toLongLong();
        QVERIFY(novo > 0);
        // Typed in lower case; the stored description is expected in upper case.
        typeAndEnter(screen->edtDescricao, QStringLiteral("viagem d'oeste"));
        QVERIFY(screen->edtCodRota->hasFocus());
        typeAndEnter(screen->edtCodRota, QString::number(rota));
        // Enter on a code field fills the label beside it and moves the focus to the next field in
        // the order checked here.
        QCOMPARE(screen->lblRota->text(), QStringLiteral("SERRA GRANDE"));
        QVERIFY(screen->edtCodRepresentante->hasFocus());
        typeAndEnter(screen->edtCodRepresentante, QString::number(representante));
        QCOMPARE(screen->lblRepresentante->text(), QStringLiteral("JOANA D'ARC"));
        QVERIFY(screen->edtCodVeiculo->hasFocus());
        typeAndEnter(screen->edtCodVeiculo, QString::number(veiculo));
        QCOMPARE(screen->lblPlaca->text(), QStringLiteral("ABC1D23"));
        QCOMPARE(screen->lblVeiculo->text(), QStringLiteral("FIAT STRADA"));
        // The vehicle's mileage is copied into the starting kilometre field.
        QCOMPARE(screen->edtKmInicial->text(), QStringLiteral("48.250,50"));
        QVERIFY(screen->dtSaida->hasFocus());
        // A blank date is typed as ddmmyyyy.
        typeText(QStringLiteral("01122026"));
        QCOMPARE(screen->dtSaida->date(), QDate(2026, 12, 1));
        press(Qt::Key_Return);
        QVERIFY(screen->dtVolta->hasFocus());
        typeText(QStringLiteral("11122026"));
        QCOMPARE(screen->dtVolta->date(), QDate(2026, 12, 11));
        press(Qt::Key_Return);
        QVERIFY(screen->edtCodPromocao->hasFocus());
        typeAndEnter(screen->edtCodPromocao, QString::number(promocao));
        QCOMPARE(screen->lblPromocao->text(), QStringLiteral("NATAL"));
        // F5 saves. No message may appear, and the screen returns to browsing.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(browsing());

        QCOMPARE(stored(novo, "descricao").toString(), QStringLiteral("VIAGEM D'OESTE"));
        QCOMPARE(stored(novo, "codrota").toLongLong(), rota);
        QCOMPARE(stored(novo, "codfunc").toLongLong(), representante);
        QCOMPARE(stored(novo, "codveiculo").toLongLong(), veiculo);
        QCOMPARE(stored(novo, "codpromocao").toLongLong(), promocao);
        QCOMPARE(stored(novo, "kmveiculoinicial").toDouble(), 48250.5);
        // The two dates typed are ten days apart, and that difference is stored as the days
        // worked.
        QCOMPARE(stored(novo, "diastrabalhados").toInt(), 10);
        QCOMPARE(stored(novo, "ativo").toString(), QStringLiteral("S"));
        QCOMPARE(stored(novo, "dtmontagem").toDate(), QDate::currentDate());
        QCOMPARE(listedCodes(), QList<qint64>{novo});
    }

    // Ctrl+PgDn and Ctrl+PgUp step through the block's pages and put the focus in each.
    void ctrlPageKeysStepThroughThePages()
    {
        open();
        // While browsing they turn the screen's own pages; the list starts at its search box.
        screen->btnNovo->setFocus();
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        QVERIFY(screen->edtPesquisa->hasFocus());
        press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        // Once a block is being edited, the same keys step through the inner tabs instead, and
        // each tab puts the focus on its first field.
        screen->btnNovo->click();
        QTRY_VERIFY(screen->edtDescricao->hasFocus());
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(screen->pgcDetalhes->currentWidget(), screen->tabKits);
        QVERIFY(screen->kitsPage->edtCodKit->hasFocus());
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(screen->pgcDetalhes->currentWidget(), screen->tabClientes);
        QVERIFY(screen->clientsPage->btnAdicionarCliente->hasFocus());
        // Two steps back from Clientes land on Geral with the description focused again.
        press(Qt::Key_PageUp, Qt::ControlModifier);
        press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(screen->pgcDetalhes->currentWidget(), screen->tabGeral);
        QVERIFY(screen->edtDescricao->hasFocus());
    }

    // A block left by Novo and Cancelar stays in the table unsaved, and no list shows it.
    void aCancelledNewBlockIsNotListed()
    {
        // One saved block, so the list shows something other than the abandoned new block.
        const qint64 saved = addBlock(QVariant(), QStringLiteral("SALVO"));
        open();
        screen->btnNovo->click();
        const qint64 novo = screen->table().key().toLongLong();
        screen->btnCancelar->click();
        QVERIFY(browsing());
        // The cancelled row is still in the table, but its ativo is null, and the list leaves such
        // rows out.
        QVERIFY(stored(novo, "ativo").isNull());
        QCOMPARE(listedCodes(), QList<qint64>{saved});
    }

    // The block code is searched as text: 1 finds every code holding a 1.
    void searchByBlockCodeMatchesItAsText()
    {
        // Codes are given explicitly, so the text search has known values to match.
        for (int code : {1, 2, 10, 11, 21})
            addBlock(code, QStringLiteral("BLOCO %1").arg(code));
        open();
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->rgFiltro->button(1)->click();
        typeInto(screen->edtPesquisa, QStringLiteral("1"));
        // Of 1, 2, 10, 11 and 21, only 2 lacks the digit 1. The rest are listed with the highest
        // code first.
        QCOMPARE(listedCodes(), (QList<qint64>{21, 11, 10, 1}));
        // The other choices search their own column; a quote is only text.
        screen->rgFiltro->button(2)->click();
        typeInto(screen->edtPesquisa, QStringLiteral("D'ARC"));
        // All five blocks share the one representative, so the name search matches every block.
        // The apostrophe neither breaks the query nor filters anything out.
        QCOMPARE(listedCodes().size(), 5);
    }

    // A double click shows the block without opening it for typing; after Novo what the block
    // holds is the new block's (nothing), whatever was shown before.
    void openingShowsTheBlockAndNovoStartsEmpty()
    {
        const qint64 cheio = addBlock(QVariant(), QStringLiteral("CHEIO"));
        // One expense and one receivable on the block, so the details show rows that Novo must
        // then clear.
        sql().exec("insert into despesabloco (descricao, vlrdespesa, codbloco, ativo) "
                   "values ('GASOLINA', 150.0, ?, 'S')",
                   {cheio});
        sql().exec("insert into contasreceber (codbloco, vlliq) values (?, 300.0)", {cheio});
        open();
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        doubleClickRow(screen->DBGrid1, 0);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("CHEIO"));
        QCOMPARE(screen->lblRota->text(), QStringLiteral("SERRA GRANDE"));
        QVERIFY(browsing());
        QCOMPARE(screen->qryDespesas->rowCount(), 1);
        QCOMPARE(screen->despesaTotal(), 150.0);
        QCOMPARE(screen->qryEntradas->rowCount(), 1);

        // Novo empties the expense and receivable queries, the total and the header, even though a
        // block was just being shown.
        screen->btnNovo->click();
        QCOMPARE(screen->qryDespesas->rowCount(), 0);
        QCOMPARE(screen->despesaTotal(), 0.0);
        QCOMPARE(screen->qryEntradas->rowCount(), 0);
        QVERIFY(screen->edtDescricao->text().isEmpty());
        QVERIFY(screen->lblRota->text().isEmpty());
    }

    // A block that holds anything is not deleted, and the message says what it holds; an empty
    // one is.
    void excluirRefusesABlockThatHoldsSomething()
    {
        const qint64 cheio = addBlock(QVariant(), QStringLiteral("CHEIO"));
        // A kit row linked to the first block through kitbloco is what makes it hold something.
        const qint64 kit = sql().insert("insert into kits (descricaokit) values ('KIT A')");
        sql().exec("insert into kitbloco (codbloco, codkit, qtd, vlrunitario, vltotal) "
                   "values (?, ?, 1, 10, 10)",
                   {cheio, kit});
        const qint64 vazio = addBlock(QVariant(), QStringLiteral("VAZIO"));
        open();
        // Both deletions first locate the block and press Alterar, so Excluir acts on an edited
        // block.
        screen->table().locate(cheio);
        screen->btnAlterar->click();
        screen->btnExcluir->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(env->dialogs.messages.first().text.contains(QStringLiteral("kit"),
                                                            Qt::CaseInsensitive));
        // The refused block is still stored, and the screen stays in editing until Cancelar is
        // pressed.
        QVERIFY(stored(cheio, "codbloco").isValid() && !stored(cheio, "codbloco").isNull());
        QVERIFY(screen->btnSalvar->isEnabled());
        screen->btnCancelar->click();

        screen->table().locate(vazio);
        screen->btnAlterar->click();
        screen->btnExcluir->click();
        // The count stays at one, so deleting the empty block added no message; its row is gone
        // and only the first block is listed.
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(stored(vazio, "codbloco").isNull());
        QVERIFY(browsing());
        QCOMPARE(listedCodes(), QList<qint64>{cheio});
    }

    // A route code that names no route opens "Buscar Rota"; the route picked there comes back
    // into the field and its name shows.
    void anUnknownRouteOpensItsLookup()
    {
        open();
        screen->btnNovo->click();
        QString seen;
        // Runs once the lookup's modal loop is running. It records the dialog's title, or notes
        // that no lookup was open, and picks the first row. With a single route in the database,
        // that row is the fixture's route.
        QTimer::singleShot(0, this, [&] {
            auto *lookup = qobject_cast<LookupDialog *>(QApplication::activeModalWidget());
            if (!lookup) {
                seen = QStringLiteral("no lookup");
                return;
            }
            seen = lookup->windowTitle();
            lookup->DBGrid1->setCurrentIndex(lookup->qryBusca->index(0, 0));
            lookup->pick();
        });
        typeInto(screen->edtCodRota, QStringLiteral("999"));
        press(Qt::Key_Return);
        QCOMPARE(seen, QStringLiteral("Buscar Rota"));
        QCOMPARE(screen->edtCodRota->text(), QString::number(rota));
        QCOMPARE(screen->lblRota->text(), QStringLiteral("SERRA GRANDE"));
        // The picked route reaches the block's own record, not only the field and the label.
        QCOMPARE(screen->table().value("codrota").toLongLong(), rota);
    }

    // A whole trip typed with the keyboard alone, through the real screen: the header, five
    // kits, three clients with their sheet numbers (Alt+S saving each client kit, not the
    // block), the block saved, opened again with F2, and one client kit settled from the
    // clients' list menu.
    void aWholeTripWithTheKeyboardAlone()
    {
        // Each kit has two products at 10 and 20, one piece each, so a kit is worth 30.
        QList<qint64> kits;
        for (int i = 1; i <= 5; ++i) {
            const qint64 kit = sql().insert(
                "insert into kits (descricaokit, dtkit, vltotal, qtitens) "
                "values (?, current_date, 30, 2)",
                {QStringLiteral("KIT %1").arg(i)});
            for (int product = 1; product <= 2; ++product)
                sql().exec("insert into itenskit (codkit, codprod, punit, qt, vlliq) "
                           "values (?, ?, ?, 1, ?)",
                           {kit, product, 10.0 * product, 10.0 * product});
            kits << kit;
        }
        QList<qint64> clients;
        // Three clients, one for each of the first three loaded kits.
        for (const char *name : {"ANA", "BIA", "CLARA"})
            clients << sql().insert("insert into cadcliente (cliente) values (?)", {name});

        open();
        press(Qt::Key_F1);
        QTRY_VERIFY(screen->edtDescricao->hasFocus());
        const qint64 novo = screen->table().key().toLongLong();
        // The four header fields before the dates, each left with Enter, which moves the focus to
        // the next one.
        for (const QString &text : {QStringLiteral("VIAGEM A PE"), QString::number(rota),
                                    QString::number(representante), QString::number(veiculo)}) {
            typeText(text);
            press(Qt::Key_Return);
        }
        QVERIFY(screen->dtSaida->hasFocus());
        typeText(QStringLiteral("01122026"));
        press(Qt::Key_Return);
        QVERIFY(screen->dtVolta->hasFocus());
        typeText(QStringLiteral("05122026"));
        press(Qt::Key_Return);
        QVERIFY(screen->edtCodPromocao->hasFocus());
        typeText(QString::number(promocao));
        press(Qt::Key_Return);

        // From Geral, one Ctrl+PgDn goes to the kits tab.
        press(Qt::Key_PageDown, Qt::ControlModifier);
        for (qint64 kit : kits) {
            QTRY_VERIFY(screen->kitsPage->edtCodKit->hasFocus());
            typeText(QString::number(kit));
            for (int i = 0; i < 5; ++i)   // quantity 1, unit, total, Inserir pressed
                press(Qt::Key_Return);
        }
        // All five kits were added to the block being typed.
        QCOMPARE(screen->kitsPage->qryKits->rowCount(), 5);

        // One more Ctrl+PgDn goes to the clients tab.
        press(Qt::Key_PageDown, Qt::ControlModifier);
        BlockClientsPage *page = screen->clientsPage;
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(page->btnAdicionarCliente->hasFocus());
            press(Qt::Key_Return);
            QTRY_VERIFY(page->edtCodCli->hasFocus());
            typeText(QString::number(clients.at(i)));
            press(Qt::Key_Return);
            // Sheet numbers 301, 302 and 303, in the order the clients are added.
            typeText(QString::number(301 + i));
            press(Qt::Key_Return);
            // The field takes the kitbloco key of kit i as loaded in this block, not the kit code.
            const qint64 loaded = sql().scalar("select codkitbloco from kitbloco where codkit=?",
                                               {kits.at(i)})
                                      .toLongLong();
            typeText(QString::number(loaded));
            press(Qt::Key_Return);
            QTRY_VERIFY(page->edtVlKit->hasFocus());
            // Alt+S saves the client kit only. It leaves client editing, while the block stays
            // open for typing.
            press(Qt::Key_S, Qt::AltModifier);
            QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join('|')));
            QVERIFY(!page->isEditing());
            QVERIFY(screen->btnSalvar->isEnabled());   // the block itself is still being typed
        }
        // Three client kits, each with its kit's two items, give six item rows, all under the new
        // block's code.
        QCOMPARE(sql().scalar("select count(*) from clientekit where codbloco=?", {novo}).toInt(),
                 3);
        QCOMPARE(sql().scalar("select group_concat(numficha order by numficha) from clientekit "
                              "where codbloco=?",
                              {novo})
                     .toString(),
                 QStringLiteral("301,302,303"));
        QCOMPARE(sql().scalar("select count(*) from itensclientekit where codbloco=?", {novo})
                     .toInt(),
                 6);

        press(Qt::Key_F5);
        QVERIFY(browsing());
        QCOMPARE(stored(novo, "ativo").toString(), QStringLiteral("S"));
        // The focus stays in the screen, so the next key still works.
        press(Qt::Key_F2);
        QVERIFY(screen->btnSalvar->isEnabled());
        // Two steps from Geral reach the clients tab.
        press(Qt::Key_PageDown, Qt::ControlModifier);
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QTRY_VERIFY(page->btnAdicionarCliente->hasFocus());
        // The tab sequence runs from the add button to the inner tab bar, then, once Right has
        // switched to the listing, to the search box and finally to the grid.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QVERIFY(page->pgcClientes->tabBar()->hasFocus());
        press(Qt::Key_Right);
        QCOMPARE(page->pgcClientes->currentWidget(), page->tabListagem);
        press(Qt::Key_Tab);
        QVERIFY(page->edtPesquisaCliente->hasFocus());
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QVERIFY(page->DBGrid1->hasFocus());
        press(Qt::Key_Down);   // the second client kit
        // The menu key, as the window hands it on: a keyboard menu request to the focused
        // widget at its current cell (the offscreen platform does not make one itself).
        QWidget *focused = QApplication::focusWidget();
        // A keyboard menu event, aimed at the centre of the focused widget's cursor rectangle.
        QContextMenuEvent menuKey(
            QContextMenuEvent::Keyboard,
            focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        QApplication::sendEvent(focused, &menuKey);
        QTRY_VERIFY(page->popClientes->isVisible());

        // In the settlement, F1 returns one piece of the first item (10,00); Esc leaves, and
        // the question is answered Yes.
        bool settled = false;
        // The steps run in an inner lambda so that a failing check returns only from it. The
        // dialog is then still rejected if it is open, and the test cannot hang in its modal loop.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TfrmPrestacaoDeContas *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                QTRY_VERIFY2(dialog->isAncestorOf(QApplication::focusWidget()),
                             qPrintable(nameOf(QApplication::focusWidget())));
                press(Qt::Key_F1);
                QTRY_VERIFY(dialog->edtQuantidade->hasFocus());
                typeText(QStringLiteral("1"));
                press(Qt::Key_Return);
                // The Yes answer is queued before Esc, because Esc asks the closing question.
                env->dialogs.answers = {Dialogs::Yes};
                press(Qt::Key_Escape);
                settled = true;
            }();
            if (dialog->isVisible())
                dialog->reject();
        });
        // The second menu entry is the one that opens the settlement dialog, as the timer expects.
        QTest::keyClick(page->popClientes, Qt::Key_Down);
        QTest::keyClick(page->popClientes, Qt::Key_Return);
        QVERIFY(settled);
        const qint64 second = sql().scalar("select codclientekit from clientekit where numficha=302")
                                  .toLongLong();
        const auto row = *sql().firstRow("select vlvendido, vldevolucao from clientekit where "
                                         "codclientekit=?",
                                         {second});
        // One piece of the 10 item is returned, so the 30 kit counts 10 returned and 20 sold.
        QCOMPARE(row.value("vldevolucao").toDouble(), 10.0);
        QCOMPARE(row.value("vlvendido").toDouble(), 20.0);
        // Back on the screen (the window system gives the activation back after a dialog).
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QTRY_VERIFY(page->DBGrid1->hasFocus());
        press(Qt::Key_F5);
        QVERIFY(browsing());
        // Only the second client kit was settled, so the saved block's sold value and total are
        // that kit's 20, and it still counts its five kits.
        QCOMPARE(stored(novo, "vlvendido").toDouble(), 20.0);
        QCOMPARE(stored(novo, "vltotal").toDouble(), 20.0);
        QCOMPARE(stored(novo, "qtkits").toInt(), 5);
    }
};

QTEST_MAIN(TestMontaBlocos)
#include "tst_montablocos.moc"
