/*
 * Runs the block's "Kits" page. The user picks a kit by code or through the kit lookup, gives it a
 * quantity and unit value, and loads it into the block with Inserir. A grid lists the block's kits
 * with their count and value, and a small panel over the grid changes a kit's quantity. The screen
 * calls showBlock and setEditable. FieldExits runs each entry box's exit check when the focus
 * leaves it, and Inserir first runs any check still pending. Each change goes through BlockStore;
 * changed then reloads the grid and emits totalsChanged.
 */
#include "blocks/blockkitspage.h"
#include "blocks/kitsheetactions.h"

#include "app/fieldfactory.h"
#include "app/registryscreen.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/querygridmodel.h"
#include "lookups/lookupdialog.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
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

// Title shared by the page's warning messages.
const QString warningTitle = QStringLiteral("Atenção");

// Return is the main keyboard's key and Enter is the keypad's; both count.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

BlockKitsPage::BlockKitsPage(AppContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_store(context.conexao)
{
    // buildEntryRow must run first. It creates the page's QVBoxLayout, which buildGrid reaches
    // through layout() to add the grid below the row.
    setObjectName(QStringLiteral("BlockKitsPage"));
    buildEntryRow();
    buildGrid();
    buildPanel();

    // The row is walked quantity, unit value, total, Inserir and back to the kit box.
    setTabOrder(edtQuantidade, edtVlrUnitario);
    setTabOrder(edtVlrUnitario, edtVlrTotal);
    setTabOrder(edtVlrTotal, btnInserir);
    setTabOrder(btnInserir, edtCodKit);
    // Tab from Kit goes on to the grid. Quantidade follows Kit only because edtCodKitExit moves
    // the focus there while the page is editable.
    setTabOrder(edtCodKit, DBGrid1);

    // The page starts read-only, with a default KitTotal in the labels, until the screen calls
    // showBlock and setEditable.
    setEditable(false);
    showKitTotal({});
}

// ---- Layout ---------------------------------------------------------------------------------

void BlockKitsPage::buildEntryRow()
{
    FieldFactory fields(this);
    edtCodKit = fields.edit({.name = "edtCodKit", .caption = "Kit:", .width = 90,
                             .maxLength = 18});
    edtQuantidade = fields.edit({.name = "edtQuantidade", .caption = "Quantidade", .width = 90});
    edtVlrUnitario = fields.edit({.name = "edtVlrUnitario", .caption = "Vlr. Unitário:",
                                  .width = 110});
    edtVlrTotal = fields.edit({.name = "edtVlrTotal", .caption = "Vlr. Total", .width = 120});
    // The total always follows quantity × unit value: it is shown, not typed.
    edtVlrTotal->setReadOnly(true);
    // The three number boxes are right-aligned, as the totals labels are.
    for (QLineEdit *box : {edtQuantidade, edtVlrUnitario, edtVlrTotal})
        box->setAlignment(Qt::AlignRight);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), this);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setAutoDefault(false);
    connect(btnInserir, &QPushButton::clicked, this, &BlockKitsPage::btnInserirClick);

    // Each box's exit runs once the focus has left it.
    m_exits = new FieldExits(this, [this](QLineEdit *box) { return runExit(box); });
    for (QLineEdit *box : {edtCodKit, edtQuantidade, edtVlrUnitario, edtVlrTotal})
        m_exits->watch(box);

    // The count and value of the block's kits, set only through showKitTotal.
    lblQtKits = fields.shown({.name = "lblQtKits", .caption = "Total:", .width = 70});
    lblVlKits = fields.shown({.name = "lblVlKits", .caption = "Valor Total", .width = 120});
    for (QLabel *total : {lblQtKits, lblVlKits}) {
        total->setFrameShape(QFrame::StyledPanel);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Columns 0–3 hold each entry's caption over its box, and Inserir sits in column 4 on the box
    // row. The empty column 5 stretches, pushing the two totals in columns 6 and 7 to the right
    // edge.
    auto *row = new QGridLayout;
    const QList<QWidget *> entries = {edtCodKit, edtQuantidade, edtVlrUnitario, edtVlrTotal};
    for (int i = 0; i < entries.size(); ++i) {
        row->addWidget(fields.labelOf(entries.at(i)), 0, i);
        row->addWidget(entries.at(i), 1, i);
    }
    row->addWidget(btnInserir, 1, 4);
    row->setColumnStretch(5, 1);
    row->addWidget(fields.labelOf(lblQtKits), 0, 6);
    row->addWidget(lblQtKits, 1, 6);
    row->addWidget(fields.labelOf(lblVlKits), 0, 7);
    row->addWidget(lblVlKits, 1, 7);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row);
}

void BlockKitsPage::buildGrid()
{
    qryKits = new QueryGridModel(m_context.conexao,
                                 {{"codkitbloco", "Código", 70, Format::Integer},
                                  {"codkit", "Cód. Kit", 70, Format::Integer},
                                  {"descricao", "Descrição", 280},
                                  {"qtd", "Quantidade", 80, Format::Integer},
                                  {"vlrunitario", "Vl. Unitário", 95, Format::Money},
                                  {"vltotal", "Vl. Total", 95, Format::Money},
                                  {"cliente", "Cliente", 200},
                                  {"dtinsercao", "Data de Inserção", 110, Format::Date},
                                  {"codusur", "Cód. Usuário", 85, Format::Integer},
                                  {"codbloco", "Cód. Bloco", 80, Format::Integer}},
                                 this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryKits);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    popKits = new QMenu(this);
    popKits->setObjectName(QStringLiteral("popKits"));
    RetirarKitdoBloco = popKits->addAction(QStringLiteral("Retirar Kit do Bloco"));
    EditarQuantidade = popKits->addAction(QStringLiteral("Editar Quantidade"));
    popKits->addSeparator();
    ImprimirFicha = popKits->addAction(QStringLiteral("Imprimir Ficha"));
    ImprimirFichasemBranco = popKits->addAction(QStringLiteral("Imprimir Fichas em Branco"));
    DeclaracaodeMercadoria = popKits->addAction(QStringLiteral("Declaração de Mercadoria"));
    // Printing reads the selected kit only, so it is offered while browsing too.
    connect(ImprimirFicha, &QAction::triggered, this, &BlockKitsPage::ImprimirFichaClick);
    connect(ImprimirFichasemBranco, &QAction::triggered, this,
            &BlockKitsPage::ImprimirFichasemBrancoClick);
    connect(DeclaracaodeMercadoria, &QAction::triggered, this,
            &BlockKitsPage::DeclaracaodeMercadoriaClick);
    connect(RetirarKitdoBloco, &QAction::triggered, this, &BlockKitsPage::RetirarKitdoBlocoClick);
    connect(EditarQuantidade, &QAction::triggered, this, &BlockKitsPage::EditarQuantidadeClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, &BlockKitsPage::showKitsMenu);

    // The cast holds because buildEntryRow gave the page a QVBoxLayout. Stretch 1 gives the grid
    // all the height below the entry row.
    static_cast<QVBoxLayout *>(layout())->addWidget(DBGrid1, 1);
}

void BlockKitsPage::buildPanel()
{
    // Like the kit search on the clients page, this panel floats over the grid as a child of the
    // page, outside any layout.
    pnlQuantidade = new QFrame(this);
    pnlQuantidade->setObjectName(QStringLiteral("pnlQuantidade"));
    pnlQuantidade->setFrameShape(QFrame::Panel);
    pnlQuantidade->setFrameShadow(QFrame::Raised);
    pnlQuantidade->setAutoFillBackground(true);
    FieldFactory fields(pnlQuantidade);
    edtNovaQuantidade = fields.edit({.name = "edtNovaQuantidade", .caption = "Quantidade:",
                                     .width = 90});
    edtNovaQuantidade->setAlignment(Qt::AlignRight);
    btnConfimar = new QPushButton(QStringLiteral("Confimar"), pnlQuantidade);
    btnConfimar->setObjectName(QStringLiteral("btnConfimar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), pnlQuantidade);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *button : {btnConfimar, btnFechar})
        button->setAutoDefault(false);
    auto *layout = new QHBoxLayout(pnlQuantidade);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(fields.labelOf(edtNovaQuantidade));
    layout->addWidget(edtNovaQuantidade);
    layout->addWidget(btnConfimar);
    layout->addWidget(btnFechar);
    // adjustSize fixes the panel's size to its contents before it is hidden, so placePanel can
    // center it by that size.
    pnlQuantidade->adjustSize();
    pnlQuantidade->hide();
    connect(btnConfimar, &QPushButton::clicked, this, &BlockKitsPage::btnConfimarClick);
    connect(btnFechar, &QPushButton::clicked, this, &BlockKitsPage::btnFecharClick);
}

void BlockKitsPage::resizeEvent(QResizeEvent *event)
{
    // Each resize centers the quantity panel on the grid again, whether or not it is showing.
    QWidget::resizeEvent(event);
    placePanel();
}

void BlockKitsPage::placePanel()
{
    // The panel's center is put on the grid's center. For example, a grid at (4,60) of 800×400 has
    // center (403,259), so a 300×50 panel moves to (253,234).
    const QRect over = DBGrid1->geometry();
    pnlQuantidade->move(over.center()
                        - QPoint(pnlQuantidade->width() / 2, pnlQuantidade->height() / 2));
}

// ---- The screen's calls ---------------------------------------------------------------------

void BlockKitsPage::showBlock(qint64 codbloco)
{
    m_codbloco = codbloco;
    // Changing block closes the quantity panel, forgets the chosen kit and empties the entry row.
    panelquantidade(false);
    m_kit.reset();
    for (QLineEdit *box : {edtCodKit, edtQuantidade, edtVlrUnitario, edtVlrTotal})
        box->clear();
    // Block 0 means no block: the grid and the totals are emptied, and nothing is read from the
    // store.
    if (codbloco == 0) {
        qryKits->clear();
        showKitTotal({});
        return;
    }
    m_store.showBlockKits(*qryKits, codbloco);
    // The first kit is selected, so the menu actions have a row to work on.
    if (qryKits->rowCount() > 0)
        DBGrid1->selectRow(0);
    showKitTotal(m_store.kitTotal(codbloco));
}

void BlockKitsPage::setEditable(bool editable)
{
    m_editable = editable;
    // When editing ends, an open quantity panel closes and the grid is enabled again.
    if (!editable)
        panelquantidade(false);
    const QList<QWidget *> entries = {edtCodKit, edtQuantidade, edtVlrUnitario, edtVlrTotal,
                                      btnInserir};
    for (QWidget *entry : entries)
        entry->setEnabled(editable);
    // Taking out a kit and editing its quantity follow editing; the three print actions stay
    // enabled.
    RetirarKitdoBloco->setEnabled(editable);
    EditarQuantidade->setEnabled(editable);
}

bool BlockKitsPage::keyDown(QKeyEvent *event)
{
    if (!isEnter(event))
        return false;
    // Only Enter on Inserir or on the new quantity box is handled here; any other key, or Enter
    // elsewhere, returns false for the caller.
    QWidget *focused = QApplication::focusWidget();
    // Enter on the focused Inserir presses it, so a kit is loaded without the mouse.
    if (focused == btnInserir && btnInserir->isEnabled()) {
        btnInserir->click();
        return true;
    }
    // While the panel is open, Enter in the new quantity confirms it.
    if (focused == edtNovaQuantidade && pnlQuantidade->isVisible()) {
        btnConfimar->click();
        return true;
    }
    return false;
}

// ---- Focus path and exits -------------------------------------------------------------------

bool BlockKitsPage::runExit(QLineEdit *box)
{
    // Without editing, every box may be left with no check.
    if (!m_editable)
        return true;
    if (box == edtCodKit) return edtCodKitExit();
    if (box == edtQuantidade) return edtQuantidadeExit();
    if (box == edtVlrUnitario) return edtVlrUnitarioExit();
    if (box == edtVlrTotal) return edtVlrTotalExit();
    return true;
}

void BlockKitsPage::moveFocusTo(QWidget *widget)
{
    m_exits->moveFocusTo(widget);
}

void BlockKitsPage::refuseNumber(QLineEdit *box, const QString &caption, bool whole)
{
    // The message says whether the box was empty or held bad text. For example, whole=true with
    // "abc" in Quantidade reads: "abc" não é um número inteiro válido em "Quantidade".
    const QString typed = box->text().trimmed();
    const QString kind =
        whole ? QStringLiteral("um número inteiro") : QStringLiteral("um número");
    const QString text = typed.isEmpty()
                             ? QStringLiteral("Informe %1 em \"%2\".").arg(kind, caption)
                             : QStringLiteral("\"%1\" não é %2 válido em \"%3\".")
                                   .arg(box->text(), kind, caption);
    m_context.dialogs.message(warningTitle, text, Dialogs::Icon::Warning, Dialogs::Ok);
    // The focus goes back only to a box that can take it; the new quantity box is hidden once its
    // panel closes.
    if (box->isVisible() && box->isEnabled())
        moveFocusTo(box);
    // After its one message, the caller's action is abandoned through abortSilently.
    abortSilently();
}

int BlockKitsPage::quantityIn(QLineEdit *box, const QString &caption)
{
    // Text that readQuantity cannot read, empty included, is refused with the whole-number
    // wording. valueIn does the same with readValue and the plain-number wording.
    const auto quantity = blocks::readQuantity(box->text());
    if (!quantity)
        refuseNumber(box, caption, true);
    return *quantity;
}

double BlockKitsPage::valueIn(QLineEdit *box, const QString &caption)
{
    const auto value = blocks::readValue(box->text());
    if (!value)
        refuseNumber(box, caption, false);
    return *value;
}

void BlockKitsPage::checkTyped(QLineEdit *left, QLineEdit *other)
{
    // What is typed must be a number; a box still empty is asked for only by Inserir, so
    // walking through the row before choosing a kit says nothing.
    for (QLineEdit *box : {left, other}) {
        if (box->text().trimmed().isEmpty())
            continue;
        // Only Quantidade is read as a whole number; the other box of the pair is always the unit
        // value. For example, leaving Quantidade with "2" while the unit value holds "x" refuses
        // "x" under "Vlr. Unitário".
        if (box == edtQuantidade)
            quantityIn(box, QStringLiteral("Quantidade"));
        else
            valueIn(box, QStringLiteral("Vlr. Unitário"));
    }
}

void BlockKitsPage::openKitLookup(const QString &search)
{
    LookupDialog lookup(m_context, LookupKind::Kit, this);
    // A code picked in the lookup is put in Kit and run through edtCodKitExit again, nested inside
    // the first call. That nested call loads m_kit, and the outer exit then fills the row from
    // that kit.
    lookup.setPushTarget([this](const QString &code) {
        edtCodKit->setText(code);
        edtCodKitExit();
    });
    // Without search text the lookup opens on every kit.
    if (!search.isEmpty())
        lookup.setSearchText(search);
    lookup.exec();
    // Back to the block screen, as the user left it.
    window()->raise();
    window()->activateWindow();
}

bool BlockKitsPage::edtCodKitExit()
{
    return guarded(m_context.dialogs, [this] {
        const QString typed = edtCodKit->text().trimmed();
        // Text that is not a code gives no code, so the typed text becomes the lookup's search.
        const auto code = blocks::codeToLoad(typed);
        m_kit.reset();
        if (code)
            m_kit = m_store.kit(*code);
        if (!m_kit) {
            // A code that names no kit opens the lookup on every kit; a piece of a description
            // opens it already searched.
            openKitLookup(code ? QString() : typed);
        }
        // Every exit from Kit resets the quantity to 1. The unit value is the kit's vltotal, or 0
        // when no kit was found, so a kit with vltotal 12.5 gives a total of 1 × 12.5.
        edtQuantidade->setText(QStringLiteral("1"));
        edtVlrUnitario->setText(
            formatMoney(m_kit ? m_kit->value(QStringLiteral("vltotal")).toDouble() : 0.0));
        edtVlrTotal->setText(blocks::entryTotalText(edtQuantidade->text(),
                                                    edtVlrUnitario->text()));
        moveFocusTo(edtQuantidade);
    });
}

bool BlockKitsPage::edtQuantidadeExit()
{
    return guarded(m_context.dialogs, [this] {
        // Leaving Quantidade checks both it and the unit value beside it, then recomputes the
        // total from their texts.
        checkTyped(edtQuantidade, edtVlrUnitario);
        edtVlrTotal->setText(blocks::entryTotalText(edtQuantidade->text(),
                                                    edtVlrUnitario->text()));
    });
}

bool BlockKitsPage::edtVlrUnitarioExit()
{
    return guarded(m_context.dialogs, [this] {
        checkTyped(edtVlrUnitario, edtQuantidade);
        edtVlrTotal->setText(blocks::entryTotalText(edtQuantidade->text(),
                                                    edtVlrUnitario->text()));
    });
}

bool BlockKitsPage::edtVlrTotalExit()
{
    // The total is read-only; however the focus leaves it, the focus goes on to Inserir.
    moveFocusTo(btnInserir);
    return true;
}

// ---- Loading, changing and taking out kits --------------------------------------------------

void BlockKitsPage::changed(const blocks::BlockTotals &totals)
{
    // The grid is reloaded before the totals are emitted, so listeners see a page that already
    // shows the change.
    atualizaKits();
    emit totalsChanged(totals);
}

void BlockKitsPage::btnInserirClick()
{
    // A box left by clicking Inserir is checked first, as leaving it by Tab would; a refused
    // box stops the insert there, with its one message.
    if (!m_exits->runPending())
        return;
    // Without editing or without a block, the pending checks still run but nothing is loaded.
    if (!m_editable || m_codbloco == 0)
        return;
    guarded(m_context.dialogs, [this] {
        if (!m_kit) {
            m_context.dialogs.message(warningTitle,
                                      QStringLiteral("Informe em \"Kit:\" o código de um kit "
                                                     "cadastrado."),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            moveFocusTo(edtCodKit);
            abortSilently();
        }
        // Quantity and unit value are read again here, so boxes left empty (which checkTyped
        // passes over) are asked for now.
        const int quantity = quantityIn(edtQuantidade, QStringLiteral("Quantidade"));
        const double unit = valueIn(edtVlrUnitario, QStringLiteral("Vlr. Unitário"));
        // The stored and shown total comes from the read numbers, not from the box text. For
        // example, 3 × 12.5 gives 37.5.
        const blocks::KitEntry entry{quantity, unit, blocks::entryTotal(unit, quantity)};
        edtVlrTotal->setText(formatMoney(entry.total));
        const blocks::KitLoad load{m_codbloco,
                                   m_kit->value(QStringLiteral("codkit")).toLongLong(),
                                   entry.quantity, entry.unit, entry.total};
        switch (m_store.loadKit(load, m_context.user)) {
        case blocks::LoadOutcome::Loaded:
            break;
        case blocks::LoadOutcome::AlreadyInABlock:
            m_context.dialogs.message(QStringLiteral("Atenção!"),
                                      QStringLiteral("Kit há inserido no bloco!"),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            moveFocusTo(edtCodKit);
            abortSilently();
        case blocks::LoadOutcome::NoSuchKit:
            // Deleted by another workstation since it was looked up.
            m_kit.reset();
            m_context.dialogs.message(warningTitle,
                                      QStringLiteral("O kit %1 não está mais cadastrado.")
                                          .arg(load.codkit),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            moveFocusTo(edtCodKit);
            abortSilently();
        case blocks::LoadOutcome::NoSuchBlock:
            m_context.dialogs.message(warningTitle,
                                      QStringLiteral("O bloco %1 não existe mais.")
                                          .arg(m_codbloco),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        // After a load the grid and totals are refreshed, and the focus returns to Kit for the
        // next kit.
        changed(m_store.totals(m_codbloco));
        moveFocusTo(edtCodKit);
    });
}

void BlockKitsPage::atualizaKits()
{
    // The selected kit is kept across the reload by its codkitbloco. If kit 57 was selected and is
    // gone after the reload, the first row is selected instead; an empty list selects nothing.
    const int row = selectedRow();
    const QVariant selected =
        row < 0 ? QVariant() : qryKits->value(row, QStringLiteral("codkitbloco"));
    m_store.showBlockKits(*qryKits, m_codbloco);
    int again = selected.isNull() ? -1 : qryKits->findRow(QStringLiteral("codkitbloco"), selected);
    if (again < 0 && qryKits->rowCount() > 0)
        again = 0;
    if (again >= 0)
        DBGrid1->selectRow(again);
    showKitTotal(m_store.kitTotal(m_codbloco));
}

void BlockKitsPage::showKitTotal(const blocks::KitTotal &total)
{
    lblQtKits->setText(QString::number(total.qt));
    lblVlKits->setText(formatMoney(total.total));
}

int BlockKitsPage::selectedRow() const
{
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    // Returns the first selected row, or -1 when nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void BlockKitsPage::showKitsMenu(const QPoint &pos)
{
    // The mouse's hit comes first. The menu key gives a position over no cell, which falls back to
    // the current index; with neither, no menu opens.
    QModelIndex index = DBGrid1->indexAt(pos);
    // From the keyboard's menu key the menu belongs to the current kit.
    if (!index.isValid())
        index = DBGrid1->currentIndex();
    if (!index.isValid())
        return;
    DBGrid1->selectRow(index.row());
    const QRect cell = DBGrid1->visualRect(index);
    // A mouse click opens the menu at the pointer; the menu key opens it at the center of the
    // kit's cell.
    const QPoint at = DBGrid1->indexAt(pos).isValid() ? pos : cell.center();
    popKits->popup(DBGrid1->viewport()->mapToGlobal(at));
}

void BlockKitsPage::panelquantidade(bool asking)
{
    // The grid is disabled while the panel asks for a quantity, so the selected row, which
    // Confimar writes, cannot change under it.
    DBGrid1->setEnabled(!asking);
    if (asking) {
        placePanel();
        pnlQuantidade->show();
        pnlQuantidade->raise();
        moveFocusTo(edtNovaQuantidade);
    } else if (pnlQuantidade->isVisible()) {
        pnlQuantidade->hide();
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void BlockKitsPage::EditarQuantidadeClick()
{
    const int row = selectedRow();
    // Nothing happens without a selected kit, without editing, or while the panel is already open.
    if (row < 0 || !m_editable || pnlQuantidade->isVisible())
        return;
    // The panel opens with the kit's current quantity.
    edtNovaQuantidade->setText(qryKits->value(row, QStringLiteral("qtd")).toString());
    panelquantidade(true);
}

void BlockKitsPage::btnConfimarClick()
{
    const int row = selectedRow();
    if (row < 0 || !m_editable || !pnlQuantidade->isVisible())
        return;
    guarded(m_context.dialogs, [&] {
        const int quantity = quantityIn(edtNovaQuantidade, QStringLiteral("Quantidade:"));
        const qint64 code = qryKits->value(row, QStringLiteral("codkitbloco")).toLongLong();
        if (!m_store.changeKitQuantity(code, quantity)) {
            // Taken out by another workstation meanwhile.
            m_context.dialogs.message(warningTitle,
                                      QStringLiteral("O kit %1 não está mais neste bloco.")
                                          .arg(qryKits->value(row, QStringLiteral("codkit"))
                                                   .toString()),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
        }
        // The panel closes and the totals are recalculated whether or not the kit was still in the
        // block.
        panelquantidade(false);
        changed(m_store.calculatotaisbloco(m_codbloco));
    });
}

void BlockKitsPage::btnFecharClick()
{
    panelquantidade(false);
}

void BlockKitsPage::RetirarKitdoBlocoClick()
{
    const int row = selectedRow();
    if (row < 0 || !m_editable || pnlQuantidade->isVisible())
        return;
    guarded(m_context.dialogs, [&] {
        // The kit is taken out by its codkitbloco at once, with no confirmation.
        m_store.removeKit(qryKits->value(row, QStringLiteral("codkitbloco")).toLongLong());
        changed(m_store.totals(m_codbloco));
    });
}

void BlockKitsPage::ImprimirFichaClick()
{
    const int row = selectedRow();
    // Numbered sheets are printed for the selected kit's codkit within this block.
    if (row >= 0)
        blocks::printNumberedSheets(m_context, this, m_codbloco,
                                    qryKits->value(row, QStringLiteral("codkit")).toLongLong());
}

void BlockKitsPage::ImprimirFichasemBrancoClick()
{
    const int row = selectedRow();
    if (row >= 0)
        blocks::printBlankSheet(m_context, this, m_codbloco,
                                qryKits->value(row, QStringLiteral("codkit")).toLongLong());
}

void BlockKitsPage::DeclaracaodeMercadoriaClick()
{
    const int row = selectedRow();
    // Unlike the two printouts, the declaration is exported from the block kit's own codkitbloco,
    // not from codkit.
    if (row >= 0)
        blocks::exportGoodsDeclaration(
            m_context, m_codbloco, qryKits->value(row, QStringLiteral("codkitbloco")).toLongLong());
}

} // namespace kav
