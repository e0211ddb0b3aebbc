/*
 * Checks the page of the block screen that lists and edits the client kits of one block. The page
 * sits in a Host window and is driven with real keys and mouse clicks against a test database.
 * init seeds five products, two clients and two active blocks, each loaded with its own kit, plus
 * one client kit for JOANA in the first block. It also records every totalsChanged the page emits.
 * Tests open a block with showBlock and setEditable and move between browsing and editing with the
 * page's buttons. They type the form field by field with Enter. They then check the rows in
 * clientekit, itensclientekit and cadbloco, the recorded messages, where focus lands, and the
 * totals reported. Lookup and settlement dialogs are driven from inside through onWindow
 * callbacks.
 */
#include "app/scanbox.h"
#include "blocks/blockclientspage.h"
#include "blocks/frmprestacaodecontas.h"
#include "core/conexao.h"
#include "core/querygridmodel.h"
#include "core/signedinuser.h"
#include "core/sql.h"
#include "lookups/lookupdialog.h"
#include "stores/blockstore.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

using namespace kav;
using namespace kav::test;

namespace {

// The exact text expected when the sheet number is empty or only blanks; two data rows share it.
const QString sheetMissing = QStringLiteral("Informe o número da ficha antes de continuar!");

// Stands in for the block screen: the page in a window of its own, with the page's keys asked
// first and Enter then moving on, as the screen does.
class Host : public QWidget
{
public:
    // The page is a child of the host, so it is destroyed with it. The filter is installed on the
    // whole application, so it sees key presses before the focused widget does.
    explicit Host(AppContext context)
    {
        page = new BlockClientsPage(context, this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(page);
        resize(1200, 700);
        // Installed on qApp rather than on the page, so keys aimed at any child of this window
        // pass through eventFilter first.
        qApp->installEventFilter(this);
    }
    // Removed again, so the application does not call a destroyed host for later events.
    ~Host() override { qApp->removeEventFilter(this); }

    BlockClientsPage *page;

protected:
    // Only key presses aimed at widgets in this window are handled. Those of the lookup or
    // settlement dialogs pass untouched. The page gets the first say: if keyDown takes the key, it
    // is swallowed. Enter or Return not taken by the page moves focus forward, as Tab would, and
    // is swallowed too. Any other key goes on to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->window() != this)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (page->keyDown(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextPrevChild(true);
            return true;
        }
        return false;
    }
};

// The horizontal header texts in column order, compared against the titles the grids must show.
QStringList titlesOf(const QAbstractItemModel *model)
{
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

// One column read as 64-bit codes for every row in row order, so tests can check both the content
// and the order of a grid.
QList<qint64> codesOf(const QueryGridModel *grid, const QString &column)
{
    QList<qint64> codes;
    for (int row = 0; row < grid->rowCount(); ++row)
        codes << grid->value(row, column).toLongLong();
    return codes;
}

} // namespace

class TestBlockClientsPage : public QObject
{
    Q_OBJECT
private:
    // Rebuilt for each test by init; the host is reset before it in cleanup.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Host> host;
    BlockClientsPage *page = nullptr;
    // Every BlockTotals the page emitted since init. A test where no recount must happen checks
    // that it is still empty.
    QList<blocks::BlockTotals> totalsSeen;

    qint64 bloco = 0;        // the block on the page
    qint64 outroBloco = 0;   // another block, with a kit of its own
    qint64 kitCinco = 0;     // KIT VERAO, five items, loaded into bloco
    qint64 kitInverno = 0;   // KIT INVERNO, two items, loaded into outroBloco
    qint64 maria = 0;
    qint64 joana = 0;
    qint64 fichaJoana = 0;   // JOANA's client kit of bloco, made before the page opens

    Sql sql() const { return Sql(*env->conexao); }
    BlockStore store() const { return BlockStore(*env->conexao); }

    // Example with five items: products 1 to 5 at unit values 11 to 15. Product 1 has two pieces
    // and a line value of 22; the others have one piece each, for 22+12+13+14+15 = 76. The kit
    // header's vltotal stays 0.
    qint64 kitOf(const QString &description, int items)
    {
        const qint64 kit = sql().insert(
            "insert into kits (descricaokit, dtkit, vltotal, qtitens) "
            "values (?, current_date, 0, ?)",
            {description, items});
        // Item i: product i, unit value 10 + i; the first two pieces, the others one.
        for (int i = 1; i <= items; ++i)
            sql().exec("insert into itenskit (codkit, codprod, punit, qt, vlliq) "
                       "values (?,?,?,?,?)",
                       {kit, i, 10.0 + i, i == 1 ? 2 : 1, (10.0 + i) * (i == 1 ? 2 : 1)});
        return kit;
    }
    // Loads two of the kit into the block at the given unit value, with the total from entryTotal.
    // Anything but Loaded stops the whole run. The kitbloco code is then found by kit alone, which
    // works because each kit is loaded only once.
    qint64 load(qint64 block, qint64 kit, double unit)
    {
        const blocks::KitLoad entry{block, kit, 2, unit, blocks::entryTotal(unit, 2)};
        if (store().loadKit(entry, env->user) != blocks::LoadOutcome::Loaded)
            qFatal("kit not loaded");
        return sql().scalar("select codkitbloco from kitbloco where codkit=?", {kit}).toLongLong();
    }
    // The first column of the first row as an int; used for count(*) checks.
    int count(const QString &statement, const QVariantList &values = {}) const
    {
        return sql().scalar(statement, values).toInt();
    }
    QSqlRecord clientKitRow(qint64 code) const
    {
        // Dereferences the result without a check: the row must exist, which the tests ensure by
        // using codes they just saved.
        return *sql().firstRow("select * from clientekit where codclientekit=?", {code});
    }
    QStringList messages() const { return env->dialogs.texts(); }
    // The object name of the widget that has focus, for readable comparisons.
    QString focusName() const { return nameOf(QApplication::focusWidget()); }
    // QTRY_COMPARE retries for a while, because focus may move only after queued events are
    // handled.
    void expectFocus(QWidget *w) { QTRY_COMPARE(focusName(), nameOf(w)); }

    // Types into the focused box (replacing its text) and leaves it with Enter.
    void enter(const QString &text)
    {
        // The old text is removed through keys, so the field's own key handling runs. When focus
        // is not on a line edit, the text is only typed.
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        typeText(text);
        press(Qt::Key_Return);
    }
    // The second argument of showBlock, true here, puts the form on the block's first client kit;
    // showingABlock shows that false leaves the form where it was.
    void open(qint64 block, bool editable = true)
    {
        page->showBlock(block, true);
        page->setEditable(editable);
    }
    void adicionar()
    {
        // After Adicionar, the test waits for focus on the client code.
        QTest::mouseClick(page->btnAdicionarCliente, Qt::LeftButton);
        expectFocus(page->edtCodCli);
    }
    // A new client kit for a client, the focus left on the sheet number.
    void adicionarFor(qint64 client)
    {
        adicionar();
        enter(QString::number(client));
        // A known client code with Enter moves focus on to the sheet number.
        [&] { expectFocus(page->edtNumFicha); }();
    }
    // A new client kit typed up to the sheet number and the kit, all from the keyboard.
    void typeHeader(qint64 client, const QString &sheet, qint64 kit)
    {
        adicionarFor(client);
        // The sheet number with Enter moves focus to the kit field.
        enter(sheet);
        [&] { expectFocus(page->edtCodKitBloco); }();
        // A kit code of this block with Enter fills the kit and moves to its value.
        enter(QString::number(kit));
        [&] { expectFocus(page->edtVlKit); }();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        // Products 1 to 5, the same codes that kitOf gives the kit items.
        for (int i = 1; i <= 5; ++i)
            sql().exec("insert into cadprod (codprod, descricao) values (?, ?)",
                       {i, QStringLiteral("PRODUTO %1").arg(i)});
        // A quote in MARIA's name and a percent sign in JOANA's test bound values and literal
        // searches.
        maria = sql().insert("insert into cadcliente (cliente, cpf) values (?, ?)",
                             {"MARIA D'ÁVILA", "111.222.333-44"});
        joana = sql().insert("insert into cadcliente (cliente, cpf) values (?, ?)",
                             {"JOANA 50%", "987.654.321-00"});
        bloco = sql().insert("insert into cadbloco (descricao, dtmontagem, ativo) "
                             "values ('VIAGEM NORTE', current_date, 'S')");
        outroBloco = sql().insert("insert into cadbloco (descricao, dtmontagem, ativo) "
                                  "values ('VIAGEM SUL', current_date, 'S')");
        // KIT VERAO is loaded at 50.0 per kit; KIT INVERNO at 1234.5, which the page shows as
        // "1.234,50".
        kitCinco = load(bloco, kitOf("KIT VERAO", 5), 50.0);
        kitInverno = load(outroBloco, kitOf("KIT INVERNO", 2), 1234.5);
        // Sheet 7 of KIT VERAO in bloco, given to JOANA through the store before the page exists,
        // so it is there when a block is first shown.
        blocks::ClientKit first;
        first.codbloco = bloco;
        first.codkitbloco = kitCinco;
        first.codcli = joana;
        first.numficha = 7;
        first.vlkit = 50.0;
        first.obs = QStringLiteral("PRIMEIRA");
        fichaJoana = store().saveClientKit(first).codclientekit;

        host = std::make_unique<Host>(env->context());
        page = host->page;
        // Cleared before connecting, so each test sees only its own emissions.
        totalsSeen.clear();
        connect(page, &BlockClientsPage::totalsChanged, this,
                [this](const blocks::BlockTotals &totals) { totalsSeen << totals; });
        host->show();
        // Waits until the host is active, so typed keys reach this window and its filter.
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }
    void cleanup()
    {
        // The host and page go before the environment and its connection.
        host.reset();
        env.reset();
    }

    // ---- What it shows ----------------------------------------------------------------------

    void showsItsButtonsTabsAndGrids()
    {
        QCOMPARE(page->btnAdicionarCliente->text(), QStringLiteral("&Adicionar Cliente"));
        QCOMPARE(page->btnEditarCliente->text(), QStringLiteral("&Editar"));
        QCOMPARE(page->btnSalvarCliente->text(), QStringLiteral("&Salvar"));
        QCOMPARE(page->btnCancelarCliente->text(), QStringLiteral("&Cancelar"));
        QCOMPARE(page->pgcClientes->tabText(0), QStringLiteral("Detalhes"));
        QCOMPARE(page->pgcClientes->tabText(1), QStringLiteral("Listagem"));
        QCOMPARE(page->pgcClientes->currentWidget(), page->tabDetalhes);
        // Columns without a title show their raw field names, so those appear here as they are.
        QCOMPARE(titlesOf(page->qryClientes),
                 (QStringList{"Código", "Cód. Bloco", "codkitbloco", "codkit", "Cód. Cliente",
                              "Cliente", "Cór. Representante", "Vl. Kit", "vlrepasse",
                              "vlvendido", "vlfalta", "dtprestaconta", "codusur", "usuario",
                              "obs", "qtpecas", "qtpecastroca", "Kit"}));
        QCOMPARE(titlesOf(page->qryKits),
                 (QStringList{"Código", "Descrição", "Quantidade", "Vl. Unitário", "Vl. Total",
                              "Data do Kit", "Cód. Kit"}));
        QStringList entries;
        for (const QAction *action : page->popClientes->actions())
            entries << action->text();
        QCOMPARE(entries, QStringList{"Prestação de Contas"});
        QCOMPARE(page->rbNome->text(), QStringLiteral("Nome"));
        QCOMPARE(page->rbCpf->text(), QStringLiteral("CPF"));
        QVERIFY(page->rbNome->isChecked());
        // The kit search panel stays hidden until a kit search opens it.
        QVERIFY(!page->pnlPesquisaKit->isVisible());
        // Nothing shown yet: nothing to add to.
        for (QPushButton *b : {page->btnAdicionarCliente, page->btnEditarCliente,
                               page->btnSalvarCliente, page->btnCancelarCliente})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

    // ---- Scanning a sheet's code ------------------------------------------------------------

    // While a client kit is typed, a sheet's code fills Kit and Número da Ficha; a sheet of a
    // kit of another block, or a code that is not a sheet's, fills nothing.
    void aScannedSheetFillsKitAndNumber_data()
    {
        QTest::addColumn<bool>("thisBlock");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("fills");
        // The scanned code is K, the kitbloco code padded to six digits, then a suffix. For kit 3
        // with "-0041" it reads "K000003-0041", and the sheet number becomes 41.
        QTest::newRow("a sheet of this block's kit") << true << "-0041" << true;
        QTest::newRow("a sheet of another block's kit") << false << "-0041" << false;
        // "-" with no digits after it is not a sheet's code.
        QTest::newRow("not a sheet") << true << "-" << false;
    }
    void aScannedSheetFillsKitAndNumber()
    {
        QFETCH(bool, thisBlock);
        QFETCH(QString, suffix);
        QFETCH(bool, fills);
        open(bloco);
        adicionarFor(maria);
        const qint64 kit = thisBlock ? kitCinco : kitInverno;
        // ScanBox signals each refusal; counting them shows whether the code was taken.
        QSignalSpy refused(page->scanFicha, &ScanBox::refused);
        page->edtCodigoFicha->setFocus();
        expectFocus(page->edtCodigoFicha);
        typeText(QStringLiteral("K%1").arg(kit, 6, 10, QChar('0')) + suffix);
        press(Qt::Key_Return);
        // A refusal is signalled once, and the later check shows no message box comes with it.
        QCOMPARE(refused.count(), fills ? 0 : 1);
        QCOMPARE(page->edtCodKitBloco->text(), fills ? QString::number(kit) : QString());
        QCOMPARE(page->edtNumFicha->text(), fills ? QStringLiteral("41") : QString());
        QCOMPARE(page->lblKit->text(), fills ? QStringLiteral("KIT VERAO") : QString());
        // Vl. Kit takes the unit value the kit was loaded at, 50.0, written with a decimal comma.
        QCOMPARE(page->edtVlKit->text(), fills ? QStringLiteral("50,00") : QString());
        QVERIFY(messages().isEmpty());
        if (!fills)
            return;
        // Saved, the client kit carries the scanned sheet.
        page->btnSalvarCliente->click();
        // Exactly one row for MARIA carries the kit and sheet 41.
        QCOMPARE(count("select count(*) from clientekit where codcli=? and codkitbloco=? "
                       "and numficha=41", {maria, kitCinco}),
                 1);
    }

    // With the block open and no client kit typed, a sheet's code opens its settlement.
    void aScannedSheetOpensItsSettlement()
    {
        open(bloco);
        bool ran = false;
        qint64 opened = 0;
        // The callback runs when the settlement window appears. It notes which client kit it shows
        // and closes it, so the scan can return.
        onWindow<TfrmPrestacaoDeContas>(this, [&](TfrmPrestacaoDeContas &d) {
            opened = d.codclientekit();
            d.close();
        }, &ran);
        page->edtCodigoFicha->setFocus();
        expectFocus(page->edtCodigoFicha);
        // Sheet 7 of KIT VERAO is JOANA's, so her settlement must open.
        typeText(QStringLiteral("K%1-0007").arg(kitCinco, 6, 10, QChar('0')));
        press(Qt::Key_Return);
        QVERIFY(ran);
        QCOMPARE(opened, fichaJoana);
        // A sheet nobody received yet opens nothing and says so.
        // The watch ends with this test, so it cannot catch a later test's dialog.
        QObject watch;
        onWindow<TfrmPrestacaoDeContas>(&watch, [](TfrmPrestacaoDeContas &) {}, &ran);
        page->edtCodigoFicha->setFocus();
        expectFocus(page->edtCodigoFicha);
        typeText(QStringLiteral("K%1-0008").arg(kitCinco, 6, 10, QChar('0')));
        press(Qt::Key_Return);
        QVERIFY(!ran);
        // The refusal is written on the scan box's answer label, with the code as it was scanned.
        QCOMPARE(page->scanFicha->answer()->text(),
                 QStringLiteral("A ficha K%1-0008 ainda não foi entregue a nenhum cliente.")
                     .arg(kitCinco, 6, 10, QChar('0')));
    }

    // Novo and Editar put the form on the block's first client kit; a double click on the
    // block list leaves it where it is; 0 shows nothing.
    void showingABlock()
    {
        open(bloco);
        // Opening with true puts the form on JOANA's client kit, the only one in bloco.
        QCOMPARE(page->currentClientKit(), std::optional<qint64>(fichaJoana));
        QCOMPARE(page->edtCodCli->text(), QString::number(joana));
        QCOMPARE(page->lblCliente->text(), QStringLiteral("JOANA 50%"));
        QCOMPARE(page->edtNumFicha->text(), QStringLiteral("7"));
        QCOMPARE(page->edtCodKitBloco->text(), QString::number(kitCinco));
        QCOMPARE(page->lblKit->text(), QStringLiteral("KIT VERAO"));
        QCOMPARE(page->edtVlKit->text(), QStringLiteral("50,00"));
        QCOMPARE(page->edtObs->text(), QStringLiteral("PRIMEIRA"));
        QCOMPARE(codesOf(page->qryClientes, "codclientekit"), QList<qint64>{fichaJoana});
        QCOMPARE(page->qryClientes->value(0, "cliente").toString(), QStringLiteral("JOANA 50%"));
        QCOMPARE(page->qryClientes->value(0, "descricaokit").toString(),
                 QStringLiteral("KIT VERAO"));

        // The other block has no client kit: the list empties, the form stays.
        page->showBlock(outroBloco, false);
        QCOMPARE(page->qryClientes->rowCount(), 0);
        QCOMPARE(page->currentClientKit(), std::optional<qint64>(fichaJoana));
        // ... but a client kit of another block is not edited here.
        QVERIFY(page->btnAdicionarCliente->isEnabled());
        QVERIFY(!page->btnEditarCliente->isEnabled());
        // With true the form moves onto the other block, which has no client kit, so it is blank.
        page->showBlock(outroBloco, true);
        QCOMPARE(page->currentClientKit(), std::nullopt);
        QVERIFY(page->edtCodCli->text().isEmpty());

        // Block 0 shows an empty list and leaves nothing to add to.
        page->showBlock(0, true);
        QCOMPARE(page->qryClientes->rowCount(), 0);
        QVERIFY(!page->btnAdicionarCliente->isEnabled());
        QVERIFY(messages().isEmpty());
    }

    // ---- The two states ---------------------------------------------------------------------

    void buttonStates()
    {
        // Opened as not editable, so every action starts disabled.
        open(bloco, false);
        // Shown but not editable: nothing to press, nothing to type.
        QVERIFY(!page->btnAdicionarCliente->isEnabled());
        QVERIFY(!page->btnEditarCliente->isEnabled());
        QVERIFY(!page->edtCodCli->isEnabled());
        QVERIFY(!page->actPrestacaoContas->isEnabled());

        page->setEditable(true);
        // The expected widget states while browsing. The editing check is the opposite, and it
        // also requires the Detalhes tab.
        const auto browsing = [&] {
            QVERIFY(page->btnAdicionarCliente->isEnabled());
            QVERIFY(page->btnEditarCliente->isEnabled());
            QVERIFY(!page->btnSalvarCliente->isEnabled());
            QVERIFY(!page->btnCancelarCliente->isEnabled());
            QVERIFY(!page->edtCodCli->isEnabled());
            QVERIFY(page->actPrestacaoContas->isEnabled());
            QVERIFY(!page->isEditing());
        };
        const auto editing = [&] {
            QVERIFY(!page->btnAdicionarCliente->isEnabled());
            QVERIFY(!page->btnEditarCliente->isEnabled());
            QVERIFY(page->btnSalvarCliente->isEnabled());
            QVERIFY(page->btnCancelarCliente->isEnabled());
            QVERIFY(page->edtCodCli->isEnabled());
            QVERIFY(!page->actPrestacaoContas->isEnabled());
            QCOMPARE(page->pgcClientes->currentWidget(), page->tabDetalhes);
            QVERIFY(page->isEditing());
        };
        browsing();

        // Adicionar starts from a blank form on the client field, from the Listagem tab too.
        page->pgcClientes->setCurrentWidget(page->tabListagem);
        adicionar();
        editing();
        QVERIFY(page->edtCodCli->text().isEmpty());
        QVERIFY(page->edtNumFicha->text().isEmpty());
        QVERIFY(page->edtCodKitBloco->text().isEmpty());
        // Cancelar drops what was typed and shows the client kit the form stood on.
        enter(QString::number(maria));
        typeText(QStringLiteral("99"));
        QTest::mouseClick(page->btnCancelarCliente, Qt::LeftButton);
        browsing();
        QCOMPARE(page->edtCodCli->text(), QString::number(joana));
        QCOMPARE(page->edtNumFicha->text(), QStringLiteral("7"));

        // Editar: the same states, over the stored values.
        QTest::mouseClick(page->btnEditarCliente, Qt::LeftButton);
        editing();
        expectFocus(page->edtCodCli);
        QCOMPARE(page->edtObs->text(), QStringLiteral("PRIMEIRA"));
        // The block leaves editing: so does the client kit.
        page->setEditable(false);
        QVERIFY(!page->isEditing());
        QVERIFY(!page->btnSalvarCliente->isEnabled());
        QVERIFY(!page->btnAdicionarCliente->isEnabled());
        QCOMPARE(count("select count(*) from clientekit"), 1);
        QVERIFY(messages().isEmpty());
    }

    // ---- Saving -----------------------------------------------------------------------------

    // The whole form from the keyboard: a five-item kit gives five items not returned, every
    // value is bound (a quote in the remark, money typed as 1.234,50), and the block's totals
    // follow.
    void addingAClientKitWithTheKeyboard()
    {
        open(bloco);
        // The sheet is typed with blanks around it and stored as 125.
        typeHeader(maria, QStringLiteral(" 125 "), kitCinco);
        QCOMPARE(page->lblCliente->text(), QStringLiteral("MARIA D'ÁVILA"));
        QCOMPARE(page->lblKit->text(), QStringLiteral("KIT VERAO"));
        QCOMPARE(page->edtVlKit->text(), QStringLiteral("50,00"));  // the loaded kit's unit value
        // Money is typed with a dot for thousands and a comma for decimals: "1.234,50" is stored
        // as 1234.5.
        enter(QStringLiteral("1.234,50"));   // Valor
        enter(QStringLiteral("99,99"));      // Vl. Vendido
        enter(QStringLiteral("10"));         // Vl. Repasse
        enter(QStringLiteral("0,5"));        // Vl. Falta
        enter(QStringLiteral("6"));          // Qt. Pecas
        enter(QStringLiteral("1"));          // Qt. Peças para Troca
        expectFocus(page->edtDtPrestaConta);
        // The date field is typed from its first position as eight digits, with no separators.
        page->edtDtPrestaConta->setCursorPosition(0);
        typeText(QStringLiteral("05032026"));
        press(Qt::Key_Return);
        // Quotes, a semicolon and dashes in the remark must come back unchanged, since every value
        // is bound.
        enter(QStringLiteral("ENTREGUE NA \"CASA\" D'ELA; --"));
        expectFocus(page->btnSalvarCliente);
        press(Qt::Key_Return);

        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(u'|')));
        QVERIFY(!page->isEditing());
        const qint64 saved = sql()
                                 .scalar("select codclientekit from clientekit where codcli=?",
                                         {maria})
                                 .toLongLong();
        // The new code is above the fixture's, so it is a new row, not the first one updated.
        QVERIFY(saved > fichaJoana);
        const QSqlRecord row = clientKitRow(saved);
        QCOMPARE(row.value("codbloco").toLongLong(), bloco);
        QCOMPARE(row.value("codkitbloco").toLongLong(), kitCinco);
        QCOMPARE(row.value("numficha").toInt(), 125);
        QCOMPARE(row.value("vlkit").toDouble(), 1234.5);
        QCOMPARE(row.value("vlvendido").toDouble(), 99.99);
        QCOMPARE(row.value("vlrepasse").toDouble(), 10.0);
        QCOMPARE(row.value("vlfalta").toDouble(), 0.5);
        QCOMPARE(row.value("qtpecas").toInt(), 6);
        QCOMPARE(row.value("qtpecastroca").toInt(), 1);
        QCOMPARE(row.value("dtprestaconta").toDate(), QDate(2026, 3, 5));
        QCOMPARE(row.value("obs").toString(), QStringLiteral("ENTREGUE NA \"CASA\" D'ELA; --"));

        // Five items, as the kit has them, none returned, recording the loaded kit.
        const auto items = sql().rows("select * from itensclientekit where codclientekit=? "
                                      "order by codprod",
                                      {saved});
        QCOMPARE(int(items.size()), 5);
        for (int i = 0; i < 5; ++i) {
            const QSqlRecord &item = items.at(i);
            QCOMPARE(item.value("codprod").toInt(), i + 1);
            // The item's vltotal holds the kit item's unit value, not its line value. Product 1 is
            // stored as 11 with qt 2, though its kit line is 22.
            QCOMPARE(item.value("vltotal").toDouble(), 11.0 + i);
            QCOMPARE(item.value("qt").toInt(), i == 0 ? 2 : 1);
            QCOMPARE(item.value("devolvida").toString(), QStringLiteral("N"));
            QCOMPARE(item.value("codcli").toLongLong(), maria);
            QCOMPARE(item.value("codbloco").toLongLong(), bloco);
            QCOMPARE(item.value("codkit").toLongLong(), kitCinco);
        }

        // The form stands on it, the list shows it selected, the totals went to the screen.
        QCOMPARE(page->currentClientKit(), std::optional<qint64>(saved));
        QCOMPARE(page->edtVlKit->text(), QStringLiteral("1.234,50"));
        QCOMPARE(codesOf(page->qryClientes, "codclientekit"), (QList<qint64>{fichaJoana, saved}));
        // The grid selects the saved row, the second in the list.
        QCOMPARE(page->DBGrid1->selectionModel()->selectedRows().value(0).row(), 1);
        // One save emits one totals signal. Its vltotal equals vlvendido, 99.99, and the same
        // figure is written to cadbloco.
        QCOMPARE(totalsSeen.size(), 1);
        QCOMPARE(totalsSeen.first().vlvendido, 99.99);
        QCOMPARE(totalsSeen.first().vltotal, 99.99);
        QCOMPARE(totalsSeen.first().qtkits, 1);
        QCOMPARE(sql().scalar("select vlvendido from cadbloco where codbloco=?", {bloco})
                     .toDouble(),
                 99.99);
        QVERIFY(page->btnAdicionarCliente->isEnabled());
        QVERIFY(!page->btnSalvarCliente->isEnabled());
        // Enter goes on to the next client kit.
        expectFocus(page->btnAdicionarCliente);
        // After a save, focus sits on Adicionar, and Enter starts the next client kit on a blank
        // form.
        press(Qt::Key_Return);
        QVERIFY(page->isEditing());
        expectFocus(page->edtCodCli);
        QVERIFY(page->edtNumFicha->text().isEmpty());
    }

    void aSheetNumberIsRequired_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << sheetMissing;
        // Blanks alone count as no sheet number.
        QTest::newRow("blanks only") << "    " << sheetMissing;
        QTest::newRow("not a number") << "12A"
                                      << QStringLiteral("O número da ficha deve ter apenas "
                                                        "algarismos.");
    }
    void aSheetNumberIsRequired()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        open(bloco);
        typeHeader(maria, QStringLiteral("1"), kitCinco);
        typeInto(page->edtNumFicha, sheet);
        // Focus leaves the sheet field before Salvar is clicked, as it would with a mouse.
        page->edtObs->setFocus();
        QTest::mouseClick(page->btnSalvarCliente, Qt::LeftButton);

        QCOMPARE(messages(), QStringList{message});
        const RecordedMessage &shown = env->dialogs.messages.first();
        QCOMPARE(shown.title, QStringLiteral("Atenção!"));
        QCOMPARE(shown.icon, Dialogs::Icon::Information);
        expectFocus(page->edtNumFicha);
        // The refused field is painted yellow as well as focused.
        QCOMPARE(page->edtNumFicha->palette().color(QPalette::Base), QColor(Qt::yellow));
        // Nothing saved; still typing.
        QCOMPARE(count("select count(*) from clientekit"), 1);
        QCOMPARE(count("select count(*) from itensclientekit"), 5);
        QVERIFY(page->isEditing());
        QVERIFY(totalsSeen.isEmpty());
    }

    // Editing updates the row in place. No new client kit is made and the kit items are not copied
    // again, so the item count stays at 5.
    void editingAClientKitCopiesNothing()
    {
        open(bloco);
        QTest::mouseClick(page->btnEditarCliente, Qt::LeftButton);
        expectFocus(page->edtCodCli);
        enter(QString::number(maria));
        typeInto(page->edtObs, QStringLiteral("TROCOU DE MÃO"));
        typeInto(page->edtVlVendido, QStringLiteral("2.000,10"));
        QTest::mouseClick(page->btnSalvarCliente, Qt::LeftButton);

        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(u'|')));
        QCOMPARE(count("select count(*) from clientekit"), 1);
        QCOMPARE(count("select count(*) from itensclientekit"), 5);
        const QSqlRecord row = clientKitRow(fichaJoana);
        QCOMPARE(row.value("codcli").toLongLong(), maria);
        QCOMPARE(row.value("obs").toString(), QStringLiteral("TROCOU DE MÃO"));
        QCOMPARE(row.value("vlvendido").toDouble(), 2000.1);
        // The sheet number was not touched, so it keeps 7.
        QCOMPARE(row.value("numficha").toInt(), 7);
        QCOMPARE(page->qryClientes->value(0, "cliente").toString(),
                 QStringLiteral("MARIA D'ÁVILA"));
        QCOMPARE(totalsSeen.size(), 1);
        QCOMPARE(totalsSeen.first().vlvendido, 2000.1);
    }

    // The store's error is shown, and neither the client kit nor any item is left.
    void aFailedSaveLeavesNothing()
    {
        open(bloco);
        typeHeader(maria, QStringLiteral("8"), kitCinco);
        // The items cannot be written: the copy fails after the client kit's insert.
        sql().exec("create trigger no_items before insert on itensclientekit for each row "
                   "signal sqlstate '45000' set message_text='itens recusados'");
        QTest::mouseClick(page->btnSalvarCliente, Qt::LeftButton);

        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(messages().first().contains(QStringLiteral("itens recusados")));
        QCOMPARE(env->dialogs.messages.first().title, Dialogs::errorBoxTitle());
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Critical);
        // No client kit is left for MARIA, so her insert did not stay either.
        QCOMPARE(count("select count(*) from clientekit"), 1);
        QCOMPARE(count("select count(*) from clientekit where codcli=?", {maria}), 0);
        QCOMPARE(count("select count(*) from itensclientekit"), 5);
        // Still typing, so the user can try again or cancel.
        QVERIFY(page->isEditing());
        // The list and the totals are not refreshed after the failure.
        QCOMPARE(page->qryClientes->rowCount(), 1);
        QVERIFY(totalsSeen.isEmpty());
    }

    void aKitIsRequired()
    {
        open(bloco);
        adicionarFor(maria);
        typeInto(page->edtNumFicha, QStringLiteral("9"));
        page->edtObs->setFocus();
        QTest::mouseClick(page->btnSalvarCliente, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Informe o kit antes de continuar!"});
        QCOMPARE(count("select count(*) from clientekit"), 1);
        QVERIFY(page->isEditing());
    }

    void aValueThatIsNoNumberIsRefused()
    {
        open(bloco);
        typeHeader(maria, QStringLiteral("3"), kitCinco);
        // A word typed in a money field is refused; the message quotes the typed text.
        typeInto(page->edtVlRepasse, QStringLiteral("dez"));
        page->edtObs->setFocus();
        QTest::mouseClick(page->btnSalvarCliente, Qt::LeftButton);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().contains(QStringLiteral("dez")));
        QCOMPARE(count("select count(*) from clientekit"), 1);
    }

    // ---- Client field -----------------------------------------------------------------------

    // An unknown code opens "Pesquisar Clientes"; the pick comes back into the field.
    void anUnknownClientOpensTheLookup()
    {
        open(bloco);
        adicionar();
        bool ran = false;
        QString caption;
        onWindow<LookupDialog>(
            host.get(),
            [&](LookupDialog &lookup) {
                caption = lookup.windowTitle();
                // The search is typed into the lookup, and the test waits for its query to show
                // the single match before picking it.
                typeInto(lookup.edtPesquisa, QStringLiteral("MARIA"));
                QTRY_COMPARE(lookup.qryBusca->rowCount(), 1);
                lookup.DBGrid1->setFocus();
                lookup.pick();
            },
            &ran);
        // An unknown client code with Enter opens the lookup.
        enter(QStringLiteral("999"));
        QTRY_VERIFY(ran);
        QCOMPARE(caption, QStringLiteral("Pesquisar Clientes"));
        // Retried, since the pick comes back into the field only after the lookup closes.
        QTRY_COMPARE(page->edtCodCli->text(), QString::number(maria));
        QCOMPARE(page->lblCliente->text(), QStringLiteral("MARIA D'ÁVILA"));
        QVERIFY(messages().isEmpty());
    }

    void aClientLookupLeftWithoutAPickWritesNothing()
    {
        open(bloco);
        adicionar();
        bool ran = false;
        onWindow<LookupDialog>(
            host.get(), [&](LookupDialog &lookup) { lookup.btnSair->click(); }, &ran);
        // Enter on an empty client field opens the lookup too.
        press(Qt::Key_Return);  // an empty client field
        QTRY_VERIFY(ran);
        QVERIFY(page->edtCodCli->text().isEmpty());
        QVERIFY(page->lblCliente->text().isEmpty());
        // Leaving the lookup without a pick still moves focus on to the sheet number.
        QTRY_COMPARE(focusName(), nameOf(page->edtNumFicha));
    }

    // ---- "Pesquisa Kit" ---------------------------------------------------------------------

    // An empty or unknown kit opens the panel over every block's kits; its keys pick one.
    void theKitSearchPanel_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("toGrid");
        // From the search box, Down or Enter moves into the grid.
        QTest::newRow("empty, Down to the grid") << "" << int(Qt::Key_Down);
        QTest::newRow("unknown, Enter to the grid") << "9999" << int(Qt::Key_Return);
    }
    void theKitSearchPanel()
    {
        QFETCH(QString, typed);
        QFETCH(int, toGrid);
        open(bloco);
        adicionarFor(maria);
        // "4" is the sheet number; Enter moves to the kit field.
        enter(QStringLiteral("4"));
        expectFocus(page->edtCodKitBloco);
        enter(typed);
        QTRY_VERIFY(page->pnlPesquisaKit->isVisible());
        expectFocus(page->edtPesquisaKit);
        // Kits of other blocks are listed too.
        QCOMPARE(codesOf(page->qryKits, "codkitbloco"), (QList<qint64>{kitCinco, kitInverno}));
        // The filter matches regardless of case: "inv" finds KIT INVERNO.
        typeText(QStringLiteral("inv"));
        QCOMPARE(codesOf(page->qryKits, "codkitbloco"), QList<qint64>{kitInverno});
        press(toGrid);
        expectFocus(page->DBGridKits);
        press(Qt::Key_Return);

        QVERIFY(!page->pnlPesquisaKit->isVisible());
        QCOMPARE(page->edtCodKitBloco->text(), QString::number(kitInverno));
        QCOMPARE(page->lblKit->text(), QStringLiteral("KIT INVERNO"));
        // The picked kit brings the unit value it was loaded at in its own block.
        QCOMPARE(page->edtVlKit->text(), QStringLiteral("1.234,50"));
        expectFocus(page->edtVlKit);
        QVERIFY(messages().isEmpty());
    }

    void theKitSearchPanelPicksByDoubleClickAndCloses()
    {
        open(bloco);
        adicionarFor(maria);
        page->edtCodKitBloco->setFocus();
        // Tab out of an empty kit field opens the panel as well.
        press(Qt::Key_Tab);
        QTRY_VERIFY(page->pnlPesquisaKit->isVisible());
        // A quote or a percent sign is only a character of the search.
        typeInto(page->edtPesquisaKit, QStringLiteral("'%"));
        QCOMPARE(page->qryKits->rowCount(), 0);
        // Esc closes the panel and goes back to the Kit field; it is the page's key.
        press(Qt::Key_Escape);
        QVERIFY(!page->pnlPesquisaKit->isVisible());
        expectFocus(page->edtCodKitBloco);
        // "Fechar" does the same.
        press(Qt::Key_Tab);
        QTRY_VERIFY(page->pnlPesquisaKit->isVisible());
        QTest::mouseClick(page->btnFecharPesquisaKit, Qt::LeftButton);
        QVERIFY(!page->pnlPesquisaKit->isVisible());
        // A double click picks.
        press(Qt::Key_Tab);
        QTRY_VERIFY(page->pnlPesquisaKit->isVisible());
        typeInto(page->edtPesquisaKit, QStringLiteral("VERAO"));
        QCOMPARE(page->qryKits->rowCount(), 1);
        doubleClickRow(page->DBGridKits, 0);
        QVERIFY(!page->pnlPesquisaKit->isVisible());
        QCOMPARE(page->edtCodKitBloco->text(), QString::number(kitCinco));
        QCOMPARE(page->edtVlKit->text(), QStringLiteral("50,00"));
        // Cancelar hides it as well.
        page->edtCodKitBloco->clear();
        page->edtCodKitBloco->setFocus();
        press(Qt::Key_Tab);
        QTRY_VERIFY(page->pnlPesquisaKit->isVisible());
        QTest::mouseClick(page->btnCancelarCliente, Qt::LeftButton);
        QVERIFY(!page->pnlPesquisaKit->isVisible());
        QVERIFY(messages().isEmpty());
    }

    // ---- Listagem ---------------------------------------------------------------------------

    void theListIsSearchedByNameOrCpf_data()
    {
        // 0 searches by name, 1 by CPF.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("clients");
        QTest::newRow("everything") << 0 << "" << QStringList{"JOANA 50%", "MARIA D'ÁVILA"};
        QTest::newRow("name") << 0 << "mar" << QStringList{"MARIA D'ÁVILA"};
        // A quote inside the search is matched as typed.
        QTest::newRow("name with a quote") << 0 << "D'Á" << QStringList{"MARIA D'ÁVILA"};
        QTest::newRow("percent taken literally") << 0 << "50%" << QStringList{"JOANA 50%"};
        // A lone "%" matches only the name that holds one.
        QTest::newRow("percent alone") << 0 << "%" << QStringList{"JOANA 50%"};
        QTest::newRow("cpf") << 1 << "987." << QStringList{"JOANA 50%"};
        // A CPF search for a name finds nothing.
        QTest::newRow("cpf finds no name") << 1 << "MARIA" << QStringList{};
    }
    void theListIsSearchedByNameOrCpf()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QStringList, clients);
        // A second client kit, MARIA's sheet 8, so that the searches have two rows to choose from.
        blocks::ClientKit second;
        second.codbloco = bloco;
        second.codkitbloco = kitCinco;
        second.codcli = maria;
        second.numficha = 8;
        store().saveClientKit(second);
        open(bloco);
        page->pgcClientes->setCurrentWidget(page->tabListagem);
        (filter == 0 ? page->rbNome : page->rbCpf)->click();
        typeInto(page->edtPesquisaCliente, typed);
        QStringList shown;
        for (int row = 0; row < page->qryClientes->rowCount(); ++row)
            shown << page->qryClientes->value(row, "cliente").toString();
        QCOMPARE(shown, clients);
        QVERIFY(messages().isEmpty());
    }

    void aDoubleClickOnTheListShowsItsClientKit()
    {
        blocks::ClientKit second;
        second.codbloco = bloco;
        second.codkitbloco = kitCinco;
        second.codcli = maria;
        second.numficha = 8;
        const qint64 other = store().saveClientKit(second).codclientekit;
        open(bloco);
        page->pgcClientes->setCurrentWidget(page->tabListagem);
        // Row 1 is MARIA's sheet 8; the double click switches to Detalhes and shows it.
        doubleClickRow(page->DBGrid1, 1);
        QCOMPARE(page->pgcClientes->currentWidget(), page->tabDetalhes);
        QCOMPARE(page->currentClientKit(), std::optional<qint64>(other));
        QCOMPARE(page->edtNumFicha->text(), QStringLiteral("8"));
        QCOMPARE(page->lblCliente->text(), QStringLiteral("MARIA D'ÁVILA"));
    }

    // "Prestação de Contas" opens the settlement of the selected client kit; afterwards the
    // list shows its values and the block's totals are computed again.
    void settlingFromTheListMenu()
    {
        open(bloco);
        page->pgcClientes->setCurrentWidget(page->tabListagem);
        // Row 0 is JOANA's client kit; the menu acts on the selected row.
        page->DBGrid1->selectRow(0);
        bool ran = false;
        qint64 opened = 0;
        QString client;
        onWindow<TfrmPrestacaoDeContas>(
            host.get(),
            [&](TfrmPrestacaoDeContas &dialog) {
                opened = dialog.codclientekit();
                client = dialog.lblCliente->text();
                // Two pieces of the first item (11,00 each) come back.
                dialog.DBGrid1->selectRow(0);
                dialog.DBGrid1->setFocus();
                QTest::keyClick(dialog.DBGrid1, Qt::Key_F1);
                QTRY_VERIFY(dialog.edtQuantidade->hasFocus());
                QTest::keyClicks(dialog.edtQuantidade, "2");
                QTest::keyClick(dialog.edtQuantidade, Qt::Key_Return);
                // The answer is set before Esc, which asks whether to save on leaving; Yes saves.
                env->dialogs.answers = {Dialogs::Yes};
                QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
            },
            &ran);
        page->actPrestacaoContas->trigger();

        QVERIFY(ran);
        QCOMPARE(opened, fichaJoana);
        QCOMPARE(client, QStringLiteral("JOANA 50%"));
        QCOMPARE(messages(),
                 QStringList{"Ao sair as alterações feitas serão salvas, deseja continuar?"});
        // Items 22 + 12 + 13 + 14 + 15 = 76; 22 returned.
        const QSqlRecord row = clientKitRow(fichaJoana);
        QCOMPARE(row.value("vlvendido").toDouble(), 54.0);
        QCOMPARE(row.value("vldevolucao").toDouble(), 22.0);
        QCOMPARE(page->qryClientes->value(0, "vlvendido").toDouble(), 54.0);
        // After the refresh the selection stays on the settled row.
        QCOMPARE(page->DBGrid1->selectionModel()->selectedRows().value(0).row(), 0);
        // The form stood on it: it shows the new values too.
        QCOMPARE(page->edtVlVendido->text(), QStringLiteral("54,00"));
        // A single emission; the block's vltotal equals its vlvendido, 54, both in the signal and
        // in cadbloco.
        QCOMPARE(totalsSeen.size(), 1);
        QCOMPARE(totalsSeen.first().vlvendido, 54.0);
        QCOMPARE(totalsSeen.first().vldevolucao, 22.0);
        QCOMPARE(totalsSeen.first().vltotal, 54.0);
        const auto block = *sql().firstRow("select vlvendido, vldevolucao, vltotal from cadbloco "
                                           "where codbloco=?",
                                           {bloco});
        QCOMPARE(block.value("vlvendido").toDouble(), 54.0);
        QCOMPARE(block.value("vldevolucao").toDouble(), 22.0);
        QCOMPARE(block.value("vltotal").toDouble(), 54.0);
    }

    // The menu comes up over a row of the list, from the mouse.
    void theListMenuOpensOverARow()
    {
        open(bloco);
        page->pgcClientes->setCurrentWidget(page->tabListagem);
        // Row 0, column 1: the context menu request is emitted at the centre of that cell.
        const QRect cell = page->DBGrid1->visualRect(page->qryClientes->index(0, 1));
        emit page->DBGrid1->customContextMenuRequested(cell.center());
        QTRY_VERIFY(page->popClientes->isVisible());
        page->popClientes->close();
        // The menu leaves row 0 selected, the row it was opened over.
        QCOMPARE(page->DBGrid1->selectionModel()->selectedRows().value(0).row(), 0);
    }
};

// QTEST_MAIN makes the QApplication the page needs and runs every private slot, with init and
// cleanup around each one.
QTEST_MAIN(TestBlockClientsPage)
#include "tst_blockclientspage.moc"
