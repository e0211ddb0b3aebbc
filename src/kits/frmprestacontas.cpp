/*
 * Settles one kit given by its code: the upper grid lists the kit's lines and the lower grid lists
 * the lines with a return. atualizaQueries reloads both grids from KitStore, keeps each grid on
 * its selected coditemkit, and fills the four totals. Devolver first opens a floating quantity
 * panel, and its Ok sends the typed quantity to the store. Devolução Total and Excluir go to the
 * store directly, and every change is followed by atualizaQueries. While the panel is open, both
 * grids are disabled and the grid actions are ignored.
 */
#include "kits/frmprestacontas.h"

#include "app/fieldfactory.h"
#include "app/returnparts.h"
#include "app/registryscreen.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "kits/kitlogic.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

using Format = GridColumn::Format;

} // namespace

TfrmPrestaContas::TfrmPrestaContas(AppContext context, qint64 codkit, QWidget *parent)
    : ModalScreen(context, parent)
    , m_store(context.conexao)
    , m_codkit(codkit)
{
    setObjectName(QStringLiteral("TfrmPrestaContas"));
    setWindowTitle(QStringLiteral("Prestação de Contas"));
    // These flags give a title bar, a system menu and a close button only, with no minimize or
    // maximize.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    resize(900, 620);

    btnSair = exitButton(Panel1());
    auto *top = new QHBoxLayout(Panel1());
    top->setContentsMargins(4, 3, 4, 3);
    top->addStretch();
    top->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    // The totals over each grid.
    FieldFactory totals(Panel2());
    // The four labels come from a shared helper. They stay empty until atualizaQueries fills them.
    const ReturnTotals figures = returnTotals(totals, 100);
    lblQtItens = figures.lblQtItens;
    lblValorTotal = figures.lblValorTotal;
    lblQtDevolvidos = figures.lblQtDevolvidos;
    lblValorDevolvido = figures.lblValorDevolvido;

    // The kit's lines.
    QWidget *kitBar = titledBar(Panel2(), QStringLiteral("Produtos no Kit:"),
                                {totals.labelOf(lblQtItens), lblQtItens,
                                 totals.labelOf(lblValorTotal), lblValorTotal});
    qryItens = new QueryGridModel(context.conexao,
                                  {{"coditemkit", "Código", 70, Format::Integer},
                                   {"codprod", "Cód. Produto", 90, Format::Integer},
                                   {"descricao", "Descrição", 330},
                                   {"punit", "Vl. Unitário", 95, Format::Money},
                                   {"qt", "Qt", 60, Format::Integer},
                                   {"vlliq", "Vlr. Total", 95, Format::Money}},
                                  this);
    popItens = new QMenu(this);
    // The grid is given popItens before the menu holds any action, so both actions are added to it
    // afterwards.
    DBGrid1 = itemGrid(Panel2(), QStringLiteral("DBGrid1"), qryItens, popItens);
    actDevolverItem = popItens->addAction(QStringLiteral("Devolver Este Item"));
    actDevolucaoTotal = popItens->addAction(QStringLiteral("Devolução Total do Item"));
    connect(actDevolverItem, &QAction::triggered, this, &TfrmPrestaContas::DevolverItemClick);
    connect(actDevolucaoTotal, &QAction::triggered, this, &TfrmPrestaContas::DevolucaoTotalClick);

    // The lines with a return.
    btnDevolver = keyButton(QStringLiteral("[F1]"), QStringLiteral("btnDevolver"),
                            QStringLiteral("Devolver Este Item"));
    btnExcluirDevolucao = keyButton(QStringLiteral("[F2]"), QStringLiteral("btnExcluirDevolucao"),
                                    QStringLiteral("Excluir Item da Devolução"));
    connect(btnDevolver, &QPushButton::clicked, this, &TfrmPrestaContas::DevolverItemClick);
    connect(btnExcluirDevolucao, &QPushButton::clicked, this,
            &TfrmPrestaContas::ExcluirDevolucaoClick);
    QWidget *returnBar = titledBar(
        Panel2(), QStringLiteral("Produtos Devolvidos"),
        {btnDevolver, btnExcluirDevolucao, totals.labelOf(lblQtDevolvidos), lblQtDevolvidos,
         totals.labelOf(lblValorDevolvido), lblValorDevolvido});
    qryDevolvidos = new QueryGridModel(context.conexao,
                                       {{"coditemkit", "Item", 70, Format::Integer},
                                        {"codprod", "Cód. Produto", 90, Format::Integer},
                                        {"descricao", "Produto", 300},
                                        {"punit", "Vlr. Unitario", 95, Format::Money},
                                        {"dtdevolucao", "Dt. Devolução", 95, Format::Date},
                                        {"qtdevolucao", "Qtd", 60, Format::Integer},
                                        {"vlliq", "Vlr. Total", 95, Format::Money}},
                                       this);
    popDevolvidos = new QMenu(this);
    DBGrid2 = itemGrid(Panel2(), QStringLiteral("DBGrid2"), qryDevolvidos, popDevolvidos);
    actExcluirDevolucao = popDevolvidos->addAction(QStringLiteral("Excluir Item da Devolução"));
    connect(actExcluirDevolucao, &QAction::triggered, this,
            &TfrmPrestaContas::ExcluirDevolucaoClick);
    // The four parts are stacked top to bottom: the kit bar, the kit grid, the return bar and the
    // returns grid.
    stackGrids(Panel2(), kitBar, DBGrid1, returnBar, DBGrid2);

    // The quantity panel, over the kit's lines.
    const QuantityPanel panel =
        quantityPanel(Panel2(), QStringLiteral("Devolucao"), QStringLiteral("Fechar"));
    Devolucao = panel.frame;
    edtQuantidade = panel.edtQuantidade;
    btnOk = panel.btnOk;
    btnFechar = panel.btnFechar;
    connect(btnOk, &QPushButton::clicked, this, &TfrmPrestaContas::btnOkClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPrestaContas::btnFecharClick);

    setTabOrder(DBGrid1, btnDevolver);
    setTabOrder(btnDevolver, btnExcluirDevolucao);
    setTabOrder(btnExcluirDevolucao, DBGrid2);

    // Loading here means both grids and the totals are already filled before exec shows the
    // screen.
    atualizaQueries();
}

int TfrmPrestaContas::exec()
{
    // The screen is centred on the opener's top-level window. Without a parent, Qt's default
    // placement is left as is.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
    DBGrid1->setFocus(Qt::OtherFocusReason);
    return ModalScreen::exec();
}

void TfrmPrestaContas::resizeEvent(QResizeEvent *event)
{
    ModalScreen::resizeEvent(event);
    // The panel is re-centred on each resize so it stays over the kit grid.
    placePanel();
}

void TfrmPrestaContas::placePanel()
{
    const QRect over = DBGrid1->geometry();
    // For example, a grid centred at (450,200) with a 200x100 panel puts the panel's top-left
    // corner at (350,150).
    Devolucao->move(over.center() - QPoint(Devolucao->width() / 2, Devolucao->height() / 2));
}

void TfrmPrestaContas::atualizaQueries()
{
    guard([this] {
        // The selected coditemkit values are read before the reload, so the user's place survives
        // it. If a key is gone, selectRowOfKeyOrFirst falls back to the first row.
        const auto selectedCode = [](const QTableView *grid, const QueryGridModel *model) {
            const int row = selectedRow(grid);
            return row < 0 ? QVariant() : model->value(row, QStringLiteral("coditemkit"));
        };
        const QVariant item = selectedCode(DBGrid1, qryItens);
        const QVariant returned = selectedCode(DBGrid2, qryDevolvidos);
        m_store.showSettlementLines(*qryItens, m_codkit);
        m_store.showReturnedLines(*qryDevolvidos, m_codkit);
        selectRowOfKeyOrFirst(DBGrid1, qryItens, QStringLiteral("coditemkit"), item);
        selectRowOfKeyOrFirst(DBGrid2, qryDevolvidos, QStringLiteral("coditemkit"), returned);
        const auto showTotals = [](const kits::SettlementTotals &totals, QLabel *count,
                                   QLabel *value) {
            // When there are no lines, both labels are blanked instead of showing zero.
            count->setText(totals.hasLines ? QString::number(totals.itens) : QString());
            value->setText(totals.hasLines ? formatMoney(totals.valor) : QString());
        };
        showTotals(m_store.settlementTotals(m_codkit), lblQtItens, lblValorTotal);
        showTotals(m_store.returnedTotals(m_codkit), lblQtDevolvidos, lblValorDevolvido);
    });
}

int TfrmPrestaContas::selectedRow(const QTableView *grid)
{
    // Only the first selected row counts. An empty selection gives -1, which every caller treats
    // as "nothing to act on".
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TfrmPrestaContas::panelquantidade(bool asking)
{
    // Disabling both grids keeps the selected line fixed between Devolver and Ok. Ok acts on
    // whatever row is selected in DBGrid1 at that moment.
    DBGrid1->setEnabled(!asking);
    DBGrid2->setEnabled(!asking);
    if (asking) {
        placePanel();
        Devolucao->show();
        Devolucao->raise();
        edtQuantidade->setFocus(Qt::OtherFocusReason);
        edtQuantidade->selectAll();
    } else {
        Devolucao->hide();
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmPrestaContas::sayFullyReturned()
{
    m_context.dialogs.message(QStringLiteral("Produto já devolvido"),
                              QStringLiteral("Este produto já foi totalmente devolvido!"),
                              Dialogs::Icon::Information, Dialogs::Ok);
}

void TfrmPrestaContas::DevolverItemClick()
{
    const int row = selectedRow(DBGrid1);
    if (row < 0 || Devolucao->isVisible())
        return;
    // This check uses the loaded row, with both quantities rounded. For example, qt 3 and
    // qtdevolucao 2.6 both round to 3, so the line counts as fully returned and no panel opens.
    if (kits::isFullyReturned(qryItens->value(row, QStringLiteral("qt")).toDouble(),
                              qryItens->value(row, QStringLiteral("qtdevolucao")).toDouble())) {
        sayFullyReturned();
        return;
    }
    panelquantidade(true);
}

void TfrmPrestaContas::btnOkClick()
{
    const int row = selectedRow(DBGrid1);
    // Ok acts only while the panel is shown, so Enter or a click at any other time does nothing.
    if (row < 0 || !Devolucao->isVisible())
        return;
    guard([&] {
        bool ok = false;
        // The text is trimmed first, so " 3 " reads as 3. A text like "2.5" or an empty box fails
        // toInt and is reported.
        const int quantity = edtQuantidade->text().trimmed().toInt(&ok);
        if (!ok) {
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("\"%1\" não é um número inteiro válido.")
                                          .arg(edtQuantidade->text()),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        const qint64 code = qryItens->value(row, QStringLiteral("coditemkit")).toLongLong();
        // The store judges the quantity against the line and returns an outcome. Only the three
        // warning outcomes produce a message.
        switch (m_store.returnPart(code, quantity)) {
        case kits::ReturnOutcome::NotPositive:
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("A quantidade a ser devolvida deve ser "
                                                     "maior que zero."),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        case kits::ReturnOutcome::AboveRemaining:
            m_context.dialogs.message(QStringLiteral("Quantidade superior"),
                                      QStringLiteral("A quantidade é superior que a restante"),
                                      Dialogs::Icon::Information, Dialogs::Ok);
            abortSilently();
        // When the line is already fully returned, the screen still refreshes and closes the
        // panel, so it shows the line as settled.
        case kits::ReturnOutcome::AlreadyReturned:
            // Returned meanwhile from another workstation.
            sayFullyReturned();
            break;
        case kits::ReturnOutcome::Returned:
        case kits::ReturnOutcome::NoSuchLine:
            break;
        }
        // The grids are refreshed before the panel closes. The panel's closing then re-enables the
        // grids and puts the focus back on the kit lines.
        atualizaQueries();
        panelquantidade(false);
    });
}

void TfrmPrestaContas::btnFecharClick()
{
    // The box is cleared so that a quantity typed and then abandoned does not come back on the
    // next opening.
    edtQuantidade->clear();
    panelquantidade(false);
}

void TfrmPrestaContas::DevolucaoTotalClick()
{
    const int row = selectedRow(DBGrid1);
    if (row < 0 || Devolucao->isVisible())
        return;
    guard([&] {
        const qint64 code = qryItens->value(row, QStringLiteral("coditemkit")).toLongLong();
        // Only AlreadyReturned is reported here. Every other outcome just refreshes the grids.
        if (m_store.returnWhole(code) == kits::ReturnOutcome::AlreadyReturned)
            sayFullyReturned();
        atualizaQueries();
    });
}

void TfrmPrestaContas::ExcluirDevolucaoClick()
{
    const int row = selectedRow(DBGrid2);
    // With no returned line selected there is nothing to withdraw.
    if (row < 0 || Devolucao->isVisible())
        return;
    guard([&] {
        // The line is identified by the coditemkit of the selected returned row, not by the row's
        // position.
        m_store.withdrawReturn(
            qryDevolvidos->value(row, QStringLiteral("coditemkit")).toLongLong());
        atualizaQueries();
    });
}

bool TfrmPrestaContas::FormKeyDown(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in the quantity box is handled before the base keys, so it always acts as Ok there.
    if (enter && QApplication::focusWidget() == edtQuantidade) {
        btnOk->click();
        return true;
    }
    // The base handler sees the key first. Esc, F1 and F2 act only if it did not take the key.
    if (baseKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Escape: close(); return true;
    // F1 and F2 click the buttons, so they go through the same checks as a click, including being
    // ignored while the panel is open.
    case Qt::Key_F1: btnDevolver->click(); return true;
    case Qt::Key_F2: btnExcluirDevolucao->click(); return true;
    default: return false;
    }
}

} // namespace kav
