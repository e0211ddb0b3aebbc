/*
 * Runs the accounting dialog for one client kit, in which the kit's pieces are marked as returned
 * and the kit is finally settled. The constructor reads the client kit once and records in m_found
 * whether it exists; exec refuses to open when it does not. Two grids are filled from the store,
 * one with every item of the kit and one with the returned items. Each change goes through the
 * store: a barcode scan, a part or whole item, the whole kit, or undoing a return. After every
 * change both grids and their totals are brought back in step with the rows. Leaving settles the
 * kit and emits settled with its code.
 */
#include "blocks/frmprestacaodecontas.h"

#include "app/fieldfactory.h"
#include "app/returnparts.h"
#include "app/registryscreen.h"
#include "app/scanbox.h"
#include "blocks/clientkitlogic.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/querygridmodel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

using Format = GridColumn::Format;
// The key column of both grids, used to find the same item again after a reload and to match the
// rows a scan sends back.
const QString itemKey = QStringLiteral("coditemclientekit");

// The quantity and value of the rows a grid shows. The figures over each grid are summed
// from it, both after a reload and after a scan, so they always agree with the rows.
clientkits::Totals totalsOf(const GridModel &grid)
{
    // Each row adds its qt and total columns, so the figures describe exactly the rows on screen,
    // whether they came from a reload or from a scan's row sync.
    clientkits::Totals totals;
    for (int row = 0; row < grid.rowCount(); ++row) {
        totals.qt += grid.value(row, QStringLiteral("qt")).toDouble();
        totals.total += grid.value(row, QStringLiteral("total")).toDouble();
    }
    return totals;
}

void showTotals(const clientkits::Totals &totals, QLabel *quantity, QLabel *value)
{
    // The quantity is rounded to the nearest whole number for display, e.g. a sum of 12.0 shows
    // "12" and 2.5 shows "3".
    quantity->setText(QString::number(std::llround(totals.qt)));
    value->setText(formatMoney(totals.total));
}

} // namespace

// The store works on the context's connection and is bound to this one client kit code for the
// dialog's whole life.
TfrmPrestacaoDeContas::TfrmPrestacaoDeContas(AppContext context, qint64 codclientekit,
                                             QWidget *parent)
    : ModalScreen(context, parent)
    , m_store(context.conexao)
    , m_codclientekit(codclientekit)
{
    setObjectName(QStringLiteral("TfrmPrestacaoDeContas"));
    setWindowTitle(QStringLiteral("Prestação de Contas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    resize(900, 620);
    buildLayout();

    // m_found decides both whether the grids are filled here and whether exec shows the dialog at
    // all; the client's name is shown only when the kit was found.
    guard([this] {
        const auto clientKit = m_store.clientKit(m_codclientekit);
        m_found = clientKit.has_value();
        if (m_found)
            lblCliente->setText(clientKit->value(QStringLiteral("cliente")).toString());
    });
    if (m_found)
        atualizaQueries();
}

// Builds the top bar on Panel1 and the totals, grids, quantity panel and scan box on Panel2, then
// wires each button and menu action to its handler.
void TfrmPrestacaoDeContas::buildLayout()
{
    // Top bar: whose kit it is, and the way out.
    FieldFactory top(Panel1());
    lblCliente = top.shown({.name = "lblCliente", .caption = "Cliente:"});
    lblCliente->setMinimumWidth(400);
    btnSair = exitButton(Panel1());
    auto *topLayout = new QHBoxLayout(Panel1());
    topLayout->setContentsMargins(6, 3, 4, 3);
    topLayout->addWidget(top.labelOf(lblCliente));
    topLayout->addWidget(lblCliente, 1);
    topLayout->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &TfrmPrestacaoDeContas::btnSairClick);

    FieldFactory totals(Panel2());
    const ReturnTotals figures = returnTotals(totals, 90);
    lblQtItens = figures.lblQtItens;
    lblValorTotal = figures.lblValorTotal;
    lblQtDevolvidos = figures.lblQtDevolvidos;
    lblValorDevolvido = figures.lblValorDevolvido;
    // Figures of a fixed size, wide enough for any kit's value: each scan changes them, and a
    // label whose size may change lays the whole dialog out again. Each fills its own
    // background, in the colour that shows through it anyway, so a new figure repaints the
    // label alone rather than the dialog and everything else under it.
    for (QLabel *figure : {lblQtItens, lblValorTotal, lblQtDevolvidos, lblValorDevolvido}) {
        figure->setAutoFillBackground(true);
        // Room for the frame and margin on both sides plus 6 pixels, e.g. frame 1 and margin 0
        // give 8, added to the width of the widest expected money text.
        const int edges = 2 * (figure->frameWidth() + figure->margin()) + 6;
        const int widest =
            figure->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999,99")) + edges;
        figure->setFixedSize(std::max(figure->minimumWidth(), widest),
                             std::max(figure->sizeHint().height(),
                                      figure->fontMetrics().height() + edges));
    }

    // Every item of the kit, returned or not.
    QFrame *itemsBar = titledBar(Panel2(), QStringLiteral("Produtos no Kit:"),
                               {totals.labelOf(lblQtItens), lblQtItens,
                                totals.labelOf(lblValorTotal), lblValorTotal});
    // The item grid's columns; coditemclientekit is the key that selection and row sync look up.
    qryItens = new QueryGridModel(m_context.conexao,
                                  {{"coditemclientekit", "Código", 70, Format::Integer},
                                   {"codprod", "Cód. Produto", 90, Format::Integer},
                                   {"descricao", "Descrição", 330},
                                   {"punit", "Vl. Unitario", 95, Format::Money},
                                   {"qt", "Quantidade", 80, Format::Integer},
                                   {"total", "Vl.Total", 95, Format::Money}},
                                  this);
    popItens = new QMenu(this);
    // The grid shows qryItens and opens popItens on right click, so the menu actions act on this
    // grid's selected row.
    DBGrid1 = itemGrid(Panel2(), QStringLiteral("DBGrid1"), qryItens, popItens);
    actDevolverItem = popItens->addAction(QStringLiteral("Devolver Este Item"));
    actDevolverItemTotal = popItens->addAction(QStringLiteral("Devolver Item Total"));
    popItens->addSeparator();
    actDevolverKit = popItens->addAction(QStringLiteral("Devolver kit inteiro"));
    popItens->addSeparator();
    // Offered in the menu, with nothing behind it yet.
    actPecaDefeito = popItens->addAction(QStringLiteral("Peça com Defeito"));
    actPecaDefeito->setEnabled(false);
    connect(actDevolverItem, &QAction::triggered, this,
            &TfrmPrestacaoDeContas::DevolverItemClick);
    connect(actDevolverItemTotal, &QAction::triggered, this,
            &TfrmPrestacaoDeContas::DevolverItemTotalClick);
    connect(actDevolverKit, &QAction::triggered, this, &TfrmPrestacaoDeContas::DevolverKitClick);

    // The returned items.
    btnDevolver = keyButton(QStringLiteral("[F1]"), QStringLiteral("btnDevolver"),
                            QStringLiteral("Devolver Este Item"));
    btnExcluirItem = keyButton(QStringLiteral("[F2]"), QStringLiteral("btnExcluirItem"),
                               QStringLiteral("Excluir Item"));
    // Tab goes from grid to grid; the buttons are for the mouse, their keys do the rest.
    btnDevolver->setFocusPolicy(Qt::NoFocus);
    btnExcluirItem->setFocusPolicy(Qt::NoFocus);
    connect(btnDevolver, &QPushButton::clicked, this, &TfrmPrestacaoDeContas::DevolverItemClick);
    connect(btnExcluirItem, &QPushButton::clicked, this,
            &TfrmPrestacaoDeContas::ExcluirItemClick);
    QFrame *returnedBar = titledBar(Panel2(), QStringLiteral("Produtos Devolvidos"),
                                  {totals.labelOf(lblQtDevolvidos), lblQtDevolvidos,
                                   totals.labelOf(lblValorDevolvido), lblValorDevolvido,
                                   btnDevolver, btnExcluirItem});
    qryDevolvidos = new QueryGridModel(m_context.conexao,
                                       {{"coditemclientekit", "Código", 70, Format::Integer},
                                        {"codprod", "Cód. Produto", 90, Format::Integer},
                                        {"descricao", "Descrição", 330},
                                        {"punit", "Vl. Unitário", 95, Format::Money},
                                        {"qt", "Quantidade", 80, Format::Integer},
                                        {"total", "Vl. Total", 95, Format::Money}},
                                       this);
    popDevolvidos = new QMenu(this);
    DBGrid2 = itemGrid(Panel2(), QStringLiteral("DBGrid2"), qryDevolvidos, popDevolvidos);
    actExcluirItem = popDevolvidos->addAction(QStringLiteral("Excluir Item"));
    connect(actExcluirItem, &QAction::triggered, this, &TfrmPrestacaoDeContas::ExcluirItemClick);
    // Lays out the items bar, the items grid, the returned bar and the returned grid, top to
    // bottom.
    stackGrids(Panel2(), itemsBar, DBGrid1, returnedBar, DBGrid2);
    // The headers show no selection (their sections are not highlighted), yet with the grid's
    // selection model they repaint whole on every change of the selected row, that is on every
    // scan. A selection of their own that nothing changes spares that.
    for (QTableView *grid : {DBGrid1, DBGrid2})
        grid->horizontalHeader()->setSelectionModel(
            new QItemSelectionModel(grid->model(), grid->horizontalHeader()));

    // The quantity panel, floating over the items.
    const QuantityPanel panel =
        quantityPanel(Panel2(), QStringLiteral("pnlDevolucao"), QStringLiteral("Fechar [ESC]"));
    pnlDevolucao = panel.frame;
    edtQuantidade = panel.edtQuantidade;
    btnOk = panel.btnOk;
    btnFechar = panel.btnFechar;
    connect(btnOk, &QPushButton::clicked, this, &TfrmPrestacaoDeContas::btnOkClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPrestacaoDeContas::btnFecharClick);

    // insertWidget(0) puts the scan box above the bars and grids; the cast takes Panel2's layout
    // to be a vertical box layout.
    scanItens = new ScanBox(QStringLiteral("edtCodigoBarras"),
                            QStringLiteral("Código de barras:"), Panel2());
    edtCodigoBarras = scanItens->edit();
    static_cast<QVBoxLayout *>(Panel2()->layout())->insertWidget(0, scanItens);
    // Each scan the box accepts reaches edtCodigoBarrasScanned with the code read.
    connect(scanItens, &ScanBox::scanned, this, &TfrmPrestacaoDeContas::edtCodigoBarrasScanned);
    // Both fill their background with the dialog's own colour: the box emptied and the answer
    // written on every scan then repaint from there, not from the dialog's top down.
    scanItens->setAutoFillBackground(true);
    scanItens->answer()->setAutoFillBackground(true);

    // Tab goes from the scan box to the items grid, the returned grid and the exit button, in that
    // order.
    setTabOrder(edtCodigoBarras, DBGrid1);
    setTabOrder(DBGrid1, DBGrid2);
    setTabOrder(DBGrid2, btnSair);
}

// With no client kit the user is told so and Rejected is returned without the dialog ever showing.
int TfrmPrestacaoDeContas::exec()
{
    if (!m_found) {
        m_context.dialogs.message(QStringLiteral("Atenção"),
                                  QStringLiteral("Kit do cliente não encontrado."),
                                  Dialogs::Icon::Information, Dialogs::Ok);
        return QDialog::Rejected;
    }
    // Centres the dialog on its owner's window: with the owner's frame centred at (800, 500) and a
    // 900 by 620 dialog, whose rect centre is (449, 309), it moves to (351, 191).
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
    // The scan box takes the focus first, so a reader can start scanning at once.
    edtCodigoBarras->setFocus(Qt::OtherFocusReason);
    return ModalScreen::exec();
}

void TfrmPrestacaoDeContas::resizeEvent(QResizeEvent *event)
{
    // A resize moves the items grid, so the quantity panel is placed over it again.
    ModalScreen::resizeEvent(event);
    placePanel();
}

void TfrmPrestacaoDeContas::placePanel()
{
    // Centres the panel on the items grid: a grid centred at (450, 200) and a 300 by 120 panel put
    // the panel's corner at (300, 140).
    const QRect over = DBGrid1->geometry();
    pnlDevolucao->move(over.center()
                       - QPoint(pnlDevolucao->width() / 2, pnlDevolucao->height() / 2));
}

int TfrmPrestacaoDeContas::selectedRow(const QTableView *grid)
{
    // Returns the first selected row, or -1 when nothing is selected.
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QVariant TfrmPrestacaoDeContas::selectedItem(const QTableView *grid,
                                             const QueryGridModel *model) const
{
    // A null QVariant means no selected row; every caller tests isNull before acting.
    const int row = selectedRow(grid);
    return row < 0 ? QVariant() : model->value(row, itemKey);
}

void TfrmPrestacaoDeContas::atualizaQueries()
{
    // The selected keys are read before the reload, which replaces the rows, so that each grid can
    // select the same item again, or its first row when that item is gone.
    guard([this] {
        const QVariant item = selectedItem(DBGrid1, qryItens);
        const QVariant returned = selectedItem(DBGrid2, qryDevolvidos);
        m_store.showItems(*qryItens, m_codclientekit);
        m_store.showReturnedItems(*qryDevolvidos, m_codclientekit);
        selectRowOfKeyOrFirst(DBGrid1, qryItens, itemKey, item);
        selectRowOfKeyOrFirst(DBGrid2, qryDevolvidos, itemKey, returned);
        // Totals are taken last, from the rows just loaded.
        showGridTotals();
    });
}

void TfrmPrestacaoDeContas::showGridTotals()
{
    showTotals(totalsOf(*qryDevolvidos), lblQtDevolvidos, lblValorDevolvido);
    showTotals(totalsOf(*qryItens), lblQtItens, lblValorTotal);
}

void TfrmPrestacaoDeContas::panelquantidade(bool asking)
{
    // The grids are disabled while the panel is up, so the items grid's selected row, which
    // btnOkClick reads, cannot change under it.
    DBGrid1->setEnabled(!asking);
    DBGrid2->setEnabled(!asking);
    if (asking) {
        placePanel();
        pnlDevolucao->show();
        pnlDevolucao->raise();
        edtQuantidade->setFocus(Qt::OtherFocusReason);
        edtQuantidade->selectAll();
    } else {
        pnlDevolucao->hide();
        // Closing the panel hands the focus back to the items grid.
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmPrestacaoDeContas::DevolverItemClick()
{
    // Opens the quantity panel only for a selected item, and not a second time while it is open.
    if (selectedRow(DBGrid1) < 0 || pnlDevolucao->isVisible())
        return;
    panelquantidade(true);
}

void TfrmPrestacaoDeContas::btnOkClick()
{
    // Acts only while the panel is open and on the items grid's row that was selected when it
    // opened.
    const QVariant item = selectedItem(DBGrid1, qryItens);
    if (item.isNull() || !pnlDevolucao->isVisible())
        return;
    guard([&] {
        // The typed text must parse as an integer; otherwise the user is warned and nothing is
        // written.
        const std::optional<int> quantity = clientkits::parseQuantity(edtQuantidade->text());
        if (!quantity) {
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("\"%1\" não é um número inteiro válido.")
                                          .arg(edtQuantidade->text()),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        // NotPositive and AboveRemaining warn and leave the panel open with its quantity; every
        // other outcome reloads, clears the field and closes the panel.
        switch (m_store.returnPart(item.toLongLong(), *quantity)) {
        case clientkits::ReturnOutcome::NotPositive:
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("A quantidade a ser devolvida deve ser "
                                                     "maior que zero."),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        case clientkits::ReturnOutcome::AboveRemaining:
            m_context.dialogs.message(QStringLiteral("Quantidade superior"),
                                      QStringLiteral("A quantidade é superior que a restante"),
                                      Dialogs::Icon::Information, Dialogs::Ok);
            abortSilently();
        case clientkits::ReturnOutcome::Returned:
        case clientkits::ReturnOutcome::AlreadyReturned:
        // An item deleted meanwhile is not reported: the reload simply no longer shows it.
        case clientkits::ReturnOutcome::NoSuchItem:  // deleted meanwhile: the reload shows it
            break;
        }
        atualizaQueries();
        edtQuantidade->clear();
        panelquantidade(false);
    });
}

void TfrmPrestacaoDeContas::btnFecharClick()
{
    // Closing throws the typed quantity away, so the next opening starts empty.
    edtQuantidade->clear();
    panelquantidade(false);
}

void TfrmPrestacaoDeContas::DevolverItemTotalClick()
{
    // Returns every remaining piece of the selected item, with no quantity to ask for.
    const QVariant item = selectedItem(DBGrid1, qryItens);
    if (item.isNull() || pnlDevolucao->isVisible())
        return;
    guard([&] {
        // An item already fully returned is reported and the grids are not reloaded; any other
        // outcome reloads them.
        if (m_store.returnWhole(item.toLongLong()) == clientkits::ReturnOutcome::AlreadyReturned) {
            m_context.dialogs.message(QStringLiteral("Produto já devolvido"),
                                      QStringLiteral("Este produto já foi totalmente devolvido!"),
                                      Dialogs::Icon::Information, Dialogs::Ok);
            abortSilently();
        }
        atualizaQueries();
    });
}

void TfrmPrestacaoDeContas::DevolverKitClick()
{
    if (pnlDevolucao->isVisible())
        return;
    guard([this] {
        // Declining the question leaves the kit untouched.
        if (!m_context.dialogs.ask(QStringLiteral("Atenção!"),
                                   QStringLiteral("Tem certeza que deseja devolver todas as "
                                                  "peças do KIT?")))
            abortSilently();
        m_store.returnWholeKit(m_codclientekit);
        atualizaQueries();
    });
}

void TfrmPrestacaoDeContas::ExcluirItemClick()
{
    // Undoes the return of the item selected in the returned grid.
    const QVariant item = selectedItem(DBGrid2, qryDevolvidos);
    // With no returned item selected there is nothing to undo.
    if (item.isNull() || pnlDevolucao->isVisible())
        return;
    guard([&] {
        m_store.withdrawReturn(item.toLongLong());
        atualizaQueries();
    });
}

void TfrmPrestacaoDeContas::btnSairClick()
{
    guard([this] {
        // Declining keeps the dialog open and settles nothing; Escape comes here too, so it asks
        // the same question.
        if (!m_context.dialogs.ask(QStringLiteral("Atenção"),
                                   QStringLiteral("Ao sair as alterações feitas serão salvas, "
                                                  "deseja continuar?")))
            abortSilently();
        // The kit is settled under the current user before settled is emitted and the dialog
        // accepted.
        m_store.settle(m_codclientekit, m_context.user);
        emit settled(m_codclientekit);
        accept();
    });
}

void TfrmPrestacaoDeContas::edtCodigoBarrasScanned(const QString &code)
{
    // While a quantity is being asked for, the panel's item is the one in hand.
    if (pnlDevolucao->isVisible())
        return;
    guard([&] {
        using Outcome = ClientKitStore::ScanOutcome;
        // The store records one returned piece for the scanned code and answers with the outcome,
        // the item's figures and the kit's rows.
        const ClientKitStore::ScanResult scan = m_store.returnScanned(m_codclientekit, code);
        switch (scan.outcome) {
        // A refused code leaves both grids and totals unchanged; the return leaves only the
        // lambda, and the box shows why.
        case Outcome::NotInKit:
            scanItens->refuse(QStringLiteral("O código \"%1\" não é de nenhum item deste kit.")
                                  .arg(code));
            return;
        // E.g. an item of 5 pieces with 5 returned is refused with "(5 de 5)".
        case Outcome::WhollyReturned:
            scanItens->refuse(QStringLiteral("%1: todas as peças já foram devolvidas (%2 de %3).")
                                  .arg(scan.descricao)
                                  .arg(scan.qtdevolvido)
                                  .arg(scan.qt));
            return;
        case Outcome::Returned:
            break;
        }
        // The store read the whole client kit under its lock: the grids take the rows that
        // changed, which repaints two lines instead of both grids.
        qryItens->syncRows(scan.items, itemKey);
        qryDevolvidos->syncRows(scan.returned, itemKey);
        showGridTotals();
        // Both grids select the scanned item, so it can be seen in the items grid and in the
        // returned grid.
        selectRowOfKeyOrFirst(DBGrid1, qryItens, itemKey, scan.coditemclientekit);
        selectRowOfKeyOrFirst(DBGrid2, qryDevolvidos, itemKey, scan.coditemclientekit);
        // Confirms with the item's new count, e.g. "3 de 5 devolvidas" after the third piece of
        // five.
        scanItens->confirm(QStringLiteral("+1 %1 (item %2): %3 de %4 devolvidas.")
                               .arg(scan.descricao)
                               .arg(scan.coditemclientekit)
                               .arg(scan.qtdevolvido)
                               .arg(scan.qt));
    });
}

bool TfrmPrestacaoDeContas::FormKeyDown(QKeyEvent *event)
{
    // Returning true means the key was handled here; false leaves it to the focused widget's usual
    // handling.
    const QWidget *focus = QApplication::focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is taken before baseKeyDown sees it: in the quantity field it confirms the panel, in
    // the scan box it submits the code.
    if (enter && focus == edtQuantidade) {
        btnOk->click();
        return true;
    }
    if (enter && focus == edtCodigoBarras) {
        scanItens->submit();
        return true;
    }
    // Every other key goes to baseKeyDown first; only keys it leaves are handled below.
    if (baseKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Escape:
        btnSair->click();
        return true;
    case Qt::Key_F1:
        // From the scan box too, where the dialog opens: it acts on the items grid's row.
        if (focus != DBGrid1 && focus != edtCodigoBarras)
            return false;
        btnDevolver->click();
        return true;
    case Qt::Key_F2:
        // F2 removes a return only while the returned grid has the focus, since it acts on that
        // grid's row.
        if (focus != DBGrid2)
            return false;
        btnExcluirItem->click();
        return true;
    case Qt::Key_Tab:
        // Tab with no modifier moves from the items grid straight to the returned grid; other
        // cases keep the normal tab order.
        if (focus != DBGrid1 || event->modifiers() != Qt::NoModifier)
            return false;
        DBGrid2->setFocus(Qt::TabFocusReason);
        return true;
    default:
        return false;
    }
}

} // namespace kav
