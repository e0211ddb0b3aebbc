/*
 * Drives the block kits page in a real window, one test per slot, each with a new TestEnvironment
 * seeded by init with two blocks, three kits and a client. Tests load kits through BlockStore with
 * loaded(), open the page with open(), and then work it by keyboard and mouse. The helpers enter,
 * pressEnter and typeEntry walk the entry row kit, quantity, unit value, total and then Inserir.
 * Each result is checked in three places: the widgets (focus, box texts, grid cells, total
 * labels), the database rows, and the totals collected in emitted from totalsChanged. Messages are
 * read back from env->dialogs, and lookups are answered inside onWindow callbacks. cleanup deletes
 * the window and then the environment.
 */
#include "blocks/blockkitspage.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "lookups/lookupdialog.h"
#include "stores/blockstore.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Qt Test runs each private slot below as a test, calling init before it and cleanup after it. The
// members hold the state of the current test only.
class TestBlockKitsPage : public QObject
{
    Q_OBJECT
private:
    // Recreated in init and reset in cleanup. Its conexao, user, dialogs and context are used by
    // every helper.
    std::unique_ptr<TestEnvironment> env;
    // A QPointer, so cleanup gets null when a test never opened the page or the widget was already
    // destroyed.
    QPointer<QWidget> host;
    // Owned by host through its layout, so deleting host deletes it. Set back to null in cleanup.
    BlockKitsPage *page = nullptr;
    // Every totalsChanged payload, in order. It is cleared in init, so its size is the number of
    // changes made in the current test.
    QList<blocks::BlockTotals> emitted;

    // A new Sql over the test connection on each call, for seeding and for reading what the page
    // wrote.
    Sql sql() const { return Sql(*env->conexao); }

    // The page alone in a plain window, on the block, as the screen shows it while editing.
    void open(qint64 codbloco, bool editable = true)
    {
        // Created without a parent, so it lives until cleanup deletes it.
        host = new QWidget;
        auto *layout = new QVBoxLayout(host);
        page = new BlockKitsPage(env->context(), host);
        layout->addWidget(page);
        // Connected before showBlock, so anything emitted while opening would be counted. Tests
        // that expect an empty list right after open depend on opening emitting nothing.
        connect(page, &BlockKitsPage::totalsChanged, this,
                [this](const blocks::BlockTotals &totals) { emitted << totals; });
        // The block is shown first and the editing state is set after it, the order the screen
        // uses. showBlock also empties the entry row.
        page->showBlock(codbloco);
        page->setEditable(editable);
        host->resize(1300, 600);
        host->show();
        // Key clicks and focus checks need an active window. A failure here only returns from
        // open, but Qt Test still records it.
        QVERIFY(QTest::qWaitForWindowActive(host));
    }
    QString focusName() const { return nameOf(QApplication::focusWidget()); }
    // QTRY_COMPARE polls, processing events, for up to its default five seconds, so focus moved by
    // queued events still counts.
    void expectFocus(QWidget *w) { QTRY_COMPARE(focusName(), nameOf(w)); }
    // Enter as the block screen handles it: the page's own first, else it moves on as Tab.
    void pressEnter()
    {
        // A stack event given straight to keyDown and never posted. keyDown returns true when the
        // page handled the key itself.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        if (!page->keyDown(&enter))
            press(Qt::Key_Tab);
        // Lets queued focus changes and slots run before the caller checks the result.
        QCoreApplication::processEvents();
    }
    // Types into the focused box (replacing its text) and leaves it with Enter.
    void enter(const QString &text)
    {
        // Only a line edit is emptied first. With focus on a button, the text is typed as it is.
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            // Select-all plus Delete empties the box, so typed text replaces it. For example, with
            // "1" filled in after a kit pick, enter("2") leaves "2", not "12".
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        typeText(text);
        pressEnter();
    }
    // Puts the focus in the kit box, empty, as after Inserir.
    void startAtKitBox()
    {
        // Focus is given directly rather than by Tab, so no other box is left on the way.
        page->edtCodKit->setFocus(Qt::OtherFocusReason);
        expectFocus(page->edtCodKit);
    }
    // Kit code, then quantity and unit value typed, Enter through to Inserir (not pressed).
    void typeEntry(const QString &kit, const QString &quantity, const QString &unit)
    {
        // Each expectFocus confirms that the box just left accepted its value. A refused value
        // keeps focus elsewhere, and the wait fails there.
        startAtKitBox();
        enter(kit);
        expectFocus(page->edtQuantidade);
        enter(quantity);
        expectFocus(page->edtVlrUnitario);
        enter(unit);
        expectFocus(page->edtVlrTotal);
        // The total box is read-only, so Enter only passes it on to Inserir.
        pressEnter();
        expectFocus(page->btnInserir);
    }
    qint64 loaded(qint64 block, qint64 kit, int qtd, double unit)
    {
        // The total comes from blocks::entryTotal, so 2 units at 150 store 300, as a typed entry
        // would.
        const blocks::KitLoad load{block, kit, qtd, unit, blocks::entryTotal(unit, qtd)};
        // qFatal ends the whole run, because every later step of the calling test depends on this
        // row.
        if (BlockStore(*env->conexao).loadKit(load, env->user) != blocks::LoadOutcome::Loaded)
            qFatal("kit %lld not loaded", kit);
        // Matched on codkit alone. Each test loads a given kit at most once, so the match finds a
        // single row.
        return sql().scalar("select codkitbloco from kitbloco where codkit=?", {kit}).toLongLong();
    }
    int kitRows(qint64 block) const
    {
        // Counted in the database, independent of what the grid shows.
        return sql().scalar("select count(*) from kitbloco where codbloco=?", {block}).toInt();
    }
    void selectKit(qint64 codkitbloco)
    {
        // findRow gives a negative row when the kit is not listed. The selected grid row is the
        // one the menu actions work on.
        const int row = page->qryKits->findRow("codkitbloco", codkitbloco);
        QVERIFY(row >= 0);
        page->DBGrid1->selectRow(row);
    }
    QString gridText(int row, const QString &column) const
    {
        // Columns are looked up by their database column name, not by header text. The cell's
        // display text is returned, formatted, for example "300,00".
        for (int c = 0; c < page->qryKits->columnCount(); ++c) {
            if (page->qryKits->columns().at(c).column == column)
                return page->qryKits->index(row, c).data().toString();
        }
        // A marker text instead of an empty string, so a wrong column name shows plainly in the
        // failing comparison.
        return QStringLiteral("<no column %1>").arg(column);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Signs in through the environment so that env->user has a code. Loads store that code in
        // codusur.
        env->signInAdministrator();
        emitted.clear();
        // Blocks 1 and 2, both active. Tests put kits in block 2 to check that the page only shows
        // block 1.
        sql().exec("insert into cadbloco (codbloco, descricao, dtmontagem, ativo) values "
                   "(1, 'BLOCO SUL', current_date, 'S'), (2, 'BLOCO NORTE', current_date, 'S')");
        // Kit 11's description holds a doubled quote (one quote once stored) and a semicolon, so
        // tests can check that odd text is kept and shown unchanged.
        sql().exec("insert into kits (codkit, descricaokit, dtkit, vltotal, qtitens) values "
                   "(10, 'KIT VERAO', current_date, 150, 5), "
                   "(11, 'KIT D''AGUA; DROP TABLE kits', current_date, 33.33, 3), "
                   "(12, 'KIT INVERNO', current_date, 1234.5, 9)");
        // Client 7, referenced by the clientekit rows that some tests insert.
        sql().exec("insert into cadcliente (codcli, cliente) values (7, 'MARIA DAS DORES')");
    }
    void cleanup()
    {
        // Deleting null does nothing, so tests that never called open are covered.
        delete host.data();
        page = nullptr;
        // The environment is dropped only after the window, so the page goes before the context it
        // was built on.
        env.reset();
    }

    void showsTheBlocksKitsAndTheirTotal()
    {
        // Block 1 gets 2 × 150 = 300 and 1 × 33.33. Block 2 gets 1234.5, which must not show while
        // block 1 is open.
        loaded(1, 10, 2, 150);
        loaded(1, 11, 1, 33.33);
        loaded(2, 12, 1, 1234.5);
        open(1);
        QStringList titles;
        for (int c = 0; c < page->qryKits->columnCount(); ++c)
            titles << page->qryKits->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Ten columns in this exact order and with these header texts.
        QCOMPARE(titles, (QStringList{"Código", "Cód. Kit", "Descrição", "Quantidade",
                                      "Vl. Unitário", "Vl. Total", "Cliente", "Data de Inserção",
                                      "Cód. Usuário", "Cód. Bloco"}));
        QCOMPARE(page->qryKits->rowCount(), 2);
        // Amounts are shown with a comma for decimals. Row 0 is kit 10: 2 × 150 shows "300,00".
        QCOMPARE(gridText(0, "vltotal"), QStringLiteral("300,00"));
        QCOMPARE(gridText(1, "descricao"), QStringLiteral("KIT D'AGUA; DROP TABLE kits"));
        // Counts grid rows, not units: two kits with quantities 2 and 1 give "2".
        QCOMPARE(page->lblQtKits->text(), QStringLiteral("2"));
        // 300 + 33.33 = 333.33, shown as "333,33".
        QCOMPARE(page->lblVlKits->text(), QStringLiteral("333,33"));

        page->showBlock(2);
        QCOMPARE(page->qryKits->rowCount(), 1);
        // Thousands are grouped with a dot: 1234.5 shows "1.234,50".
        QCOMPARE(page->lblVlKits->text(), QStringLiteral("1.234,50"));
        // A block without kits, and no block at all, show nothing and zero.
        sql().exec("insert into cadbloco (codbloco, dtmontagem) values (3, current_date)");
        page->showBlock(3);
        QCOMPARE(page->qryKits->rowCount(), 0);
        QCOMPARE(page->lblQtKits->text(), QStringLiteral("0"));
        QCOMPARE(page->lblVlKits->text(), QStringLiteral("0,00"));
        // Zero is no block: empty grid, zero count, no message.
        page->showBlock(0);
        QCOMPARE(page->qryKits->rowCount(), 0);
        QCOMPARE(page->lblQtKits->text(), QStringLiteral("0"));
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
    }

    void theRowIsWalkedQuantityUnitTotalInserirKit()
    {
        open(1);
        // Focus starts in quantity, so no box that is left needs checking along the way.
        page->edtQuantidade->setFocus(Qt::OtherFocusReason);
        expectFocus(page->edtQuantidade);
        // No exit runs here: nothing was left yet that needs a number.
        const QList<QWidget *> path = {page->edtVlrUnitario, page->edtVlrTotal, page->btnInserir,
                                       page->edtCodKit};
        // Values are set without typing, so no exit validation is involved in the Tab walk.
        page->edtQuantidade->setText("1");
        page->edtVlrUnitario->setText("10,00");
        // Tab order is quantity, unit value, total, Inserir, and then back around to the kit box.
        for (QWidget *next : path) {
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), nameOf(next));
        }
        // The total is only ever derived and can't be typed.
        QVERIFY(page->edtVlrTotal->isReadOnly());
    }

    void aKitIsLoadedWithTheKeyboardAlone()
    {
        open(1);
        startAtKitBox();
        // Leaving the kit box with kit 10 fills quantity "1", already selected, and the unit value
        // from kits.vltotal, 150 shown "150,00".
        enter("10");
        expectFocus(page->edtQuantidade);
        QCOMPARE(page->edtQuantidade->text(), QStringLiteral("1"));
        QCOMPARE(page->edtQuantidade->selectedText(), QStringLiteral("1"));
        QCOMPARE(page->edtVlrUnitario->text(), QStringLiteral("150,00"));
        enter("2");
        expectFocus(page->edtVlrUnitario);
        // Leaving quantity computes the total: 2 × 150 = "300,00".
        QCOMPARE(page->edtVlrTotal->text(), QStringLiteral("300,00"));
        pressEnter();
        expectFocus(page->edtVlrTotal);
        pressEnter();
        expectFocus(page->btnInserir);
        // Nothing is emitted until Inserir writes the row.
        QVERIFY(emitted.isEmpty());
        pressEnter();  // presses Inserir
        // After insertion the focus returns to the kit box, ready for the next kit.
        expectFocus(page->edtCodKit);

        const auto row = sql().firstRow("select * from kitbloco where codbloco=1");
        QVERIFY(row);
        QCOMPARE(row->value("codkit").toInt(), 10);
        QCOMPARE(row->value("qtd").toInt(), 2);
        QCOMPARE(row->value("vlrunitario").toDouble(), 150.0);
        QCOMPARE(row->value("vltotal").toDouble(), 300.0);
        QCOMPARE(row->value("descricao").toString(), QStringLiteral("KIT VERAO"));
        // The signed-in user's code and today's date are stored with the row.
        QCOMPARE(row->value("codusur").toString(), env->user.code);
        QCOMPARE(row->value("dtinsercao").toDate(), QDate::currentDate());
        QCOMPARE(page->qryKits->rowCount(), 1);
        QCOMPARE(page->lblQtKits->text(), QStringLiteral("1"));
        QCOMPARE(page->lblVlKits->text(), QStringLiteral("300,00"));
        // Exactly one emission for the one insertion, carrying the block's new count and value.
        QCOMPARE(emitted.size(), 1);
        QCOMPARE(emitted.last().qtkits, 1);
        QCOMPARE(emitted.last().vlkits, 300.0);
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
    }

    void groupedAndCentValuesAreComputedToTheCent_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("totalShown");
        QTest::addColumn<double>("unitStored");
        QTest::addColumn<double>("totalStored");
        // 2 × 1.234,50 = 2.469,00. 3 × 33,33 = 99,99 exactly, with no rounding drift. A point is
        // also taken as a decimal sign. "1.000" as quantity is a thousand, so 1000 × 0,10 =
        // 100,00.
        QTest::newRow("grouped unit value")
            << "2" << "1.234,50" << "2.469,00" << 1234.50 << 2469.00;
        QTest::newRow("three of 33,33") << "3" << "33,33" << "99,99" << 33.33 << 99.99;
        QTest::newRow("point as decimal") << "2" << "1234.50" << "2.469,00" << 1234.50 << 2469.00;
        QTest::newRow("grouped quantity") << "1.000" << "0,10" << "100,00" << 0.10 << 100.00;
    }
    void groupedAndCentValuesAreComputedToTheCent()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, unit);
        QFETCH(QString, totalShown);
        QFETCH(double, unitStored);
        QFETCH(double, totalStored);
        open(1);
        // Kit 12's own unit value is replaced by the typed one, because enter empties the box
        // first.
        typeEntry("12", quantity, unit);
        QCOMPARE(page->edtVlrTotal->text(), totalShown);
        pressEnter();
        expectFocus(page->edtCodKit);
        const auto row = sql().firstRow("select * from kitbloco where codbloco=1");
        QVERIFY(row);
        QCOMPARE(row->value("vlrunitario").toDouble(), unitStored);
        QCOMPARE(row->value("vltotal").toDouble(), totalStored);
        QCOMPARE(gridText(0, "vltotal"), totalShown);
        QCOMPARE(page->lblVlKits->text(), totalShown);
        // The block's stored vlkits gets the same total.
        QCOMPARE(sql().scalar("select vlkits from cadbloco where codbloco=1").toDouble(),
                 totalStored);
    }

    void aKitInAnyBlockIsRefused()
    {
        // Kit 10 already sits in block 2.
        loaded(2, 10, 1, 150);
        open(1);
        typeEntry("10", "1", "150,00");
        pressEnter();
        // The refusal is a single warning with this exact title and text, and the focus goes back
        // to the kit box.
        QCOMPARE(env->dialogs.messages.size(), 1);
        const RecordedMessage said = env->dialogs.messages.first();
        QCOMPARE(said.title, QStringLiteral("Atenção!"));
        QCOMPARE(said.text, QStringLiteral("Kit há inserido no bloco!"));
        QCOMPARE(said.icon, Dialogs::Icon::Warning);
        expectFocus(page->edtCodKit);
        QCOMPARE(kitRows(1), 0);
        QCOMPARE(kitRows(2), 1);
        QVERIFY(emitted.isEmpty());

        // Once taken out of the other block, it loads.
        sql().exec("delete from kitbloco where codkit=10");
        env->dialogs.clear();
        typeEntry("10", "1", "150,00");
        pressEnter();
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
        QCOMPARE(kitRows(1), 1);
    }

    void inserirClickedRightAfterTheKitCodeChecksItFirst()
    {
        open(1);
        startAtKitBox();
        // Typed but not left with Enter, so the kit box has not checked the code yet.
        typeText("12");
        // The click checks the kit code first, filling quantity 1 and kit 12's value 1234.5, and
        // then inserts.
        QTest::mouseClick(page->btnInserir, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
        const auto row = sql().firstRow("select * from kitbloco where codbloco=1");
        QVERIFY(row);
        QCOMPARE(row->value("codkit").toInt(), 12);
        QCOMPARE(row->value("qtd").toInt(), 1);
        // 1 × 1234.5.
        QCOMPARE(row->value("vltotal").toDouble(), 1234.5);
        expectFocus(page->edtCodKit);
    }

    void leavingTheEditingStateChecksNoBox()
    {
        open(1);
        startAtKitBox();
        bool lookupOpened = false;
        // The empty callback only records, through lookupOpened, whether a LookupDialog appeared.
        onWindow<LookupDialog>(host, [](LookupDialog &) {}, &lookupOpened);
        // Salvar or Cancelar with the focus in the empty kit box: no lookup, no message.
        page->setEditable(false);
        // Gives a queued lookup time to open, if leaving the state were to start one.
        QTest::qWait(150);
        QVERIFY(!lookupOpened);
        QCOMPARE(env->dialogs.texts().join(" | "), QString());

        // Opening another block starts from an empty row.
        page->setEditable(true);
        // A half-typed row, which showBlock must discard.
        page->edtCodKit->setText("10");
        page->edtQuantidade->setText("3");
        page->showBlock(2);
        for (QLineEdit *box : {page->edtCodKit, page->edtQuantidade, page->edtVlrUnitario,
                               page->edtVlrTotal})
            QCOMPARE(box->text(), QString());
        QCOMPARE(page->codbloco(), 2);
    }

    void aBoxThatIsNoNumberIsRefusedByName_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("onLeaving");  // said when the quantity is left
        QTest::addColumn<QString>("onInserir");  // said by Inserir clicked from there
        QTest::addColumn<QString>("boxBack");
        // Texts quote the typed value and name the box by its label.
        const QString letters = "\"abc\" não é um número inteiro válido em \"Quantidade\".";
        QTest::newRow("letters in quantity")
            << "abc" << "150,00" << letters << letters << "edtQuantidade";
        const QString fraction = "\"2,5\" não é um número inteiro válido em \"Quantidade\".";
        QTest::newRow("fraction of a kit")
            << "2,5" << "150,00" << fraction << fraction << "edtQuantidade";
        const QString unit = "\"12,3x\" não é um número válido em \"Vlr. Unitário\".";
        QTest::newRow("letters in unit value")
            << "2" << "12,3x" << unit << unit << "edtVlrUnitario";
        // An empty box is only asked for when the kit is inserted.
        QTest::newRow("empty unit value")
            << "2" << "" << "" << "Informe um número em \"Vlr. Unitário\"." << "edtVlrUnitario";
        QTest::newRow("empty quantity")
            << "" << "150,00" << "" << "Informe um número inteiro em \"Quantidade\"."
            << "edtQuantidade";
    }
    void aBoxThatIsNoNumberIsRefusedByName()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, unit);
        QFETCH(QString, onLeaving);
        QFETCH(QString, onInserir);
        QFETCH(QString, boxBack);
        open(1);
        startAtKitBox();
        // Kit 10 fills in the unit value, which each case then overwrites with its own.
        enter("10");
        expectFocus(page->edtQuantidade);
        // Leaving the box says what is wrong and puts the focus back on the box at fault.
        page->edtVlrUnitario->setText(unit);
        // Leaving quantity computes the total from both boxes. A bad unit value is therefore
        // reported here too, and the focus goes to the unit box. Empty boxes say nothing on
        // leaving.
        enter(quantity);
        QCOMPARE(env->dialogs.texts().join(" | "), onLeaving);
        if (!onLeaving.isEmpty()) {
            // Title "Atenção", without the "!" of the kit-in-another-block warning.
            QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
            QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Warning);
            expectFocus(page->findChild<QWidget *>(boxBack));
        }

        // Inserir clicked from there gives the one message and writes nothing.
        env->dialogs.clear();
        QTest::mouseClick(page->btnInserir, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Only one message, even where leaving had already complained. The focus again goes to the
        // box at fault.
        QCOMPARE(env->dialogs.texts().join(" | "), onInserir);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        expectFocus(page->findChild<QWidget *>(boxBack));
        QCOMPARE(kitRows(1), 0);
        QVERIFY(emitted.isEmpty());
    }

    void anEmptyKitBoxOpensBuscarKitsAndAPickFillsTheRow()
    {
        open(1);
        startAtKitBox();
        bool ran = false;
        QString caption;
        int rows = -1;
        // Types "agua" into the search, moves down into the results and picks with Return.
        onWindow<LookupDialog>(host, [&](LookupDialog &lookup) {
            caption = lookup.windowTitle();
            rows = lookup.qryBusca->rowCount();
            QTest::keyClicks(lookup.edtPesquisa, QStringLiteral("agua"));
            QTest::keyClick(lookup.edtPesquisa, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }, &ran);
        pressEnter();
        QTRY_VERIFY(ran);
        QCOMPARE(caption, QStringLiteral("Buscar Kits"));
        // Before searching, the lookup lists all three kits.
        QCOMPARE(rows, 3);
        expectFocus(page->edtQuantidade);
        // The pick is kit 11, with its value 33.33 and quantity 1 filled in.
        QCOMPARE(page->edtCodKit->text(), QStringLiteral("11"));
        QCOMPARE(page->edtQuantidade->text(), QStringLiteral("1"));
        QCOMPARE(page->edtVlrUnitario->text(), QStringLiteral("33,33"));
        // Quantity, unit value and total are each left with Enter, which reaches Inserir.
        for (int i = 0; i < 3; ++i)
            pressEnter();
        expectFocus(page->btnInserir);
        pressEnter();
        // The description with its quote and semicolon is copied as it is.
        QCOMPARE(sql().scalar("select descricao from kitbloco where codbloco=1").toString(),
                 QStringLiteral("KIT D'AGUA; DROP TABLE kits"));
        // The kits table still has its three rows.
        QCOMPARE(sql().scalar("select count(*) from kits").toInt(), 3);
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
    }

    void aCodeOfNoKitLeftWithoutAPickShowsZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searchShown");
        // An unknown code opens the lookup with an empty search.
        QTest::newRow("unknown code") << "999" << "";
        // Not a code: the lookup opens already searched with it, and nothing reaches a statement.
        QTest::newRow("statement text") << "10 or 1=1" << "10 OR 1=1";
    }
    void aCodeOfNoKitLeftWithoutAPickShowsZero()
    {
        QFETCH(QString, typed);
        QFETCH(QString, searchShown);
        open(1);
        startAtKitBox();
        bool ran = false;
        QString search;
        onWindow<LookupDialog>(host, [&](LookupDialog &lookup) {
            search = lookup.edtPesquisa->text();
            // Escape closes the lookup without a pick.
            QTest::keyClick(lookup.edtPesquisa, Qt::Key_Escape);
        }, &ran);
        enter(typed);
        QTRY_VERIFY(ran);
        QCOMPARE(search, searchShown);
        expectFocus(page->edtQuantidade);
        // Without a kit, quantity still defaults to 1 and the unit value to "0,00".
        QCOMPARE(page->edtQuantidade->text(), QStringLiteral("1"));
        QCOMPARE(page->edtVlrUnitario->text(), QStringLiteral("0,00"));
        // Inserir without a kit says so and writes nothing.
        for (int i = 0; i < 3; ++i)
            pressEnter();
        expectFocus(page->btnInserir);
        pressEnter();
        // Inserir refuses the row because no kit is set, and writes nothing.
        QCOMPARE(env->dialogs.texts(),
                 QStringList{"Informe em \"Kit:\" o código de um kit cadastrado."});
        expectFocus(page->edtCodKit);
        QCOMPARE(sql().scalar("select count(*) from kitbloco").toInt(), 0);
    }

    void editarQuantidadeChangesTheKitToTheCent()
    {
        const qint64 kept = loaded(1, 10, 2, 150);
        const qint64 changed = loaded(1, 11, 1, 33.33);
        open(1);
        // The quantity panel is hidden until the action runs.
        QVERIFY(!page->pnlQuantidade->isVisible());
        selectKit(changed);
        page->EditarQuantidade->trigger();
        QVERIFY(page->pnlQuantidade->isVisible());
        // While the panel is open the grid is disabled. Closing the panel enables it again.
        QVERIFY(!page->DBGrid1->isEnabled());
        expectFocus(page->edtNovaQuantidade);
        QCOMPARE(page->edtNovaQuantidade->text(), QStringLiteral("1"));
        typeText("3");  // the quantity is selected: typing replaces it
        pressEnter();    // Enter in the panel runs Confimar
        QVERIFY(!page->pnlQuantidade->isVisible());
        QVERIFY(page->DBGrid1->isEnabled());
        const auto row = sql().firstRow("select qtd, vltotal from kitbloco where codkitbloco=?",
                                        {changed});
        QCOMPARE(row->value("qtd").toInt(), 3);
        // 3 × 33.33 = 99.99, to the cent.
        QCOMPARE(row->value("vltotal").toDouble(), 99.99);
        // The other kit in the block is untouched.
        QCOMPARE(sql().scalar("select qtd from kitbloco where codkitbloco=?", {kept}).toInt(), 2);
        // The same kit stays selected, with its new total.
        QCOMPARE(page->DBGrid1->selectionModel()->selectedRows().first().row(),
                 page->qryKits->findRow("codkitbloco", changed));
        QCOMPARE(gridText(page->qryKits->findRow("codkitbloco", changed), "vltotal"),
                 QStringLiteral("99,99"));
        // 300 + 99.99 = 399.99, in the label, in the emission and in cadbloco.
        QCOMPARE(page->lblVlKits->text(), QStringLiteral("399,99"));
        QCOMPARE(emitted.size(), 1);
        QCOMPARE(emitted.last().vlkits, 399.99);
        QCOMPARE(emitted.last().qtkits, 2);
        QCOMPARE(sql().scalar("select vlkits from cadbloco where codbloco=1").toDouble(), 399.99);
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
    }

    void theQuantityPanelRefusesNoNumberAndFecharWritesNothing()
    {
        const qint64 kit = loaded(1, 10, 2, 150);
        open(1);
        selectKit(kit);
        page->EditarQuantidade->trigger();
        expectFocus(page->edtNovaQuantidade);
        typeText("x");
        QTest::mouseClick(page->btnConfimar, Qt::LeftButton);
        // The panel names its own label "Quantidade:", with the colon. The panel stays open with
        // the focus in its box.
        QCOMPARE(env->dialogs.texts(),
                 QStringList{"\"x\" não é um número inteiro válido em \"Quantidade:\"."});
        QVERIFY(page->pnlQuantidade->isVisible());
        expectFocus(page->edtNovaQuantidade);
        // Fechar closes the panel without writing or emitting.
        QTest::mouseClick(page->btnFechar, Qt::LeftButton);
        QVERIFY(!page->pnlQuantidade->isVisible());
        QCOMPARE(sql().scalar("select qtd from kitbloco where codkitbloco=?", {kit}).toInt(), 2);
        QVERIFY(emitted.isEmpty());
    }

    void takingOutTheOnlyKitLeavesZeroAndZero()
    {
        const qint64 kit = loaded(1, 10, 2, 150);
        // A client kit row that refers to the loaded kit.
        sql().exec("insert into clientekit (codbloco, codkitbloco, codkit, codcli, numficha) "
                   "values (1, ?, ?, 7, 5)",
                   {kit, kit});
        open(1);
        QCOMPARE(page->lblQtKits->text(), QStringLiteral("1"));
        selectKit(kit);
        // The kit is removed at once, with no confirmation question.
        page->RetirarKitdoBloco->trigger();
        QCOMPARE(env->dialogs.texts().join(" | "), QString());  // at once, without a question
        QCOMPARE(kitRows(1), 0);
        QCOMPARE(page->qryKits->rowCount(), 0);
        QCOMPARE(page->lblQtKits->text(), QStringLiteral("0"));
        QCOMPARE(page->lblVlKits->text(), QStringLiteral("0,00"));
        const auto block = sql().firstRow("select qtkits, vlkits from cadbloco where codbloco=1");
        QCOMPARE(block->value("qtkits").toInt(), 0);
        QCOMPARE(block->value("vlkits").toDouble(), 0.0);
        QCOMPARE(emitted.size(), 1);
        QCOMPARE(emitted.last().qtkits, 0);
        QCOMPARE(emitted.last().vlkits, 0.0);
        // The client kit handed out from it stays.
        QCOMPARE(sql().scalar("select count(*) from clientekit").toInt(), 1);
    }

    void everyChangeRecomputesTheBlocksTotals()
    {
        // Block 1 sold 80 + 0.1 = 80.1 and took back 20 + 0.2 = 20.2. Block 2's row must not
        // count.
        sql().exec("insert into clientekit (codbloco, codcli, numficha, vlvendido, vldevolucao) "
                   "values (1, 7, 1, 80, 20), (1, 7, 2, 0.1, 0.2), (2, 7, 3, 1000, 1000)");
        // Only active ('S') expenses count: 15, not 15 + 99.
        sql().exec("insert into despesabloco (descricao, vlrdespesa, codbloco, ativo) values "
                   "('GASOLINA', 15, 1, 'S'), ('CANCELADA', 99, 1, 'N')");
        open(1);
        typeEntry("10", "1", "150,00");
        pressEnter();
        QCOMPARE(emitted.size(), 1);
        const auto checkTotals = [this](const blocks::BlockTotals &t, double vlkits) {
            QCOMPARE(t.vlvendido, 80.1);
            QCOMPARE(t.vltotal, 80.1);  // the sales reports add vltotal up
            QCOMPARE(t.vldevolucao, 20.2);
            QCOMPARE(t.totaldespesas, 15.0);
            QCOMPARE(t.vlkits, vlkits);
            const auto row = sql().firstRow("select * from cadbloco where codbloco=1");
            QCOMPARE(row->value("vlvendido").toDouble(), t.vlvendido);
            QCOMPARE(row->value("vltotal").toDouble(), t.vltotal);
            QCOMPARE(row->value("vldevolucao").toDouble(), t.vldevolucao);
            QCOMPARE(row->value("totaldespesas").toDouble(), t.totaldespesas);
            QCOMPARE(row->value("vlkits").toDouble(), t.vlkits);
            QCOMPARE(row->value("qtkits").toInt(), t.qtkits);
        };
        checkTotals(emitted.last(), 150.0);

        // A client kit settled meanwhile shows in the totals of the next change.
        sql().exec("update clientekit set vlvendido=90 where numficha=1");
        sql().exec("update cadbloco set vlvendido=0, vltotal=0 where codbloco=1");
        page->DBGrid1->selectRow(0);
        page->EditarQuantidade->trigger();
        typeText("2");
        pressEnter();
        QCOMPARE(emitted.size(), 2);
        // 90 + 0.1 = 90.1, picked up by the quantity change.
        QCOMPARE(emitted.last().vlvendido, 90.1);
        // Set back to 80, so the removal's totals match the first check, with vlkits now 0.
        sql().exec("update clientekit set vlvendido=80 where numficha=1");
        page->RetirarKitdoBloco->trigger();
        QCOMPARE(emitted.size(), 3);
        checkTotals(emitted.last(), 0.0);
    }

    void theMenuAndWhatIsOfferedOutsideEditing()
    {
        const qint64 kit = loaded(1, 10, 2, 150);
        // Opened for viewing only.
        open(1, false);
        QStringList entries;
        // Separators are listed as "-".
        for (QAction *action : page->popKits->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries, (QStringList{"Retirar Kit do Bloco", "Editar Quantidade", "-",
                                       "Imprimir Ficha", "Imprimir Fichas em Branco",
                                       "Declaração de Mercadoria"}));
        // Printing only reads the kit, so it is offered while the block is only shown too.
        for (QAction *printing : {page->ImprimirFicha, page->ImprimirFichasemBranco,
                                  page->DeclaracaodeMercadoria})
            QVERIFY(printing->isEnabled());

        // A block only shown: the kits are listed, nothing can be typed or changed.
        QVERIFY(!page->RetirarKitdoBloco->isEnabled());
        QVERIFY(!page->EditarQuantidade->isEnabled());
        for (QWidget *entry : {static_cast<QWidget *>(page->edtCodKit),
                               static_cast<QWidget *>(page->edtQuantidade),
                               static_cast<QWidget *>(page->edtVlrUnitario),
                               static_cast<QWidget *>(page->btnInserir)})
            QVERIFY(!entry->isEnabled());
        selectKit(kit);
        // Called directly while not editable: nothing is removed and no panel opens.
        page->RetirarKitdoBlocoClick();
        page->EditarQuantidadeClick();
        QCOMPARE(kitRows(1), 1);
        QVERIFY(!page->pnlQuantidade->isVisible());

        page->setEditable(true);
        QVERIFY(page->RetirarKitdoBloco->isEnabled());
        QVERIFY(page->EditarQuantidade->isEnabled());
        QVERIFY(page->edtCodKit->isEnabled());
        QVERIFY(page->ImprimirFicha->isEnabled());

        // A right click on a kit selects it and opens the menu over it.
        page->DBGrid1->clearSelection();
        // The centre of a visible cell of row 0, taken after the selection is cleared.
        const QRect cell = page->DBGrid1->visualRect(page->qryKits->index(0, 2));
        // The same signal a right click on the grid sends.
        emit page->DBGrid1->customContextMenuRequested(cell.center());
        QTRY_VERIFY(page->popKits->isVisible());
        // The row under the point becomes the single selected row.
        QCOMPARE(page->DBGrid1->selectionModel()->selectedRows().size(), 1);
        page->popKits->close();

        // Leaving the editing state hides an open quantity panel.
        page->EditarQuantidade->trigger();
        QVERIFY(page->pnlQuantidade->isVisible());
        // Leaving the editing state also hides the open quantity panel.
        page->setEditable(false);
        QVERIFY(!page->pnlQuantidade->isVisible());
        QCOMPARE(env->dialogs.texts().join(" | "), QString());
    }

    void aDataLayerErrorGoesToTheErrorBox()
    {
        open(1);
        typeEntry("10", "1", "150,00");
        // With the table renamed, the insert fails in the data layer.
        sql().exec("rename table kitbloco to kitbloco_fora");
        pressEnter();
        QCOMPARE(env->dialogs.messages.size(), 1);
        // The failure goes to one message under the error box title, and nothing is emitted.
        QCOMPARE(env->dialogs.messages.first().title, Dialogs::errorBoxTitle());
        QVERIFY(emitted.isEmpty());
        // Restored before counting, so the count query can run and confirm that nothing was
        // written.
        sql().exec("rename table kitbloco_fora to kitbloco");
        QCOMPARE(kitRows(1), 0);
    }
};

// QTEST_MAIN creates the application object that the widgets need. The moc include is needed
// because the QObject class is declared in this file.
QTEST_MAIN(TestBlockKitsPage)
#include "tst_blockkitspage.moc"
