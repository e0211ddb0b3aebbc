/*
 * Shows the client kits of one block and edits them. A details tab holds the form, a listing tab
 * holds a filtered grid, a kit-search panel floats over the page, and a box reads scanned sheet
 * codes. The fields m_codbloco, m_current, m_currentBlock, m_editing, m_isNew and m_editable
 * describe the current state, and updateState turns them into enabled buttons. Editing moves from
 * Adicionar or Editar to Salvar or Cancelar. Saving goes through the store, then reloads the form
 * and the listing and emits totalsChanged. Database errors are reported through guarded and the
 * dialogs service.
 */
#include "blocks/blockclientspage.h"

#include "app/fieldbinder.h"
#include "app/fieldfactory.h"
#include "app/frmmodelo.h"
#include "app/scanbox.h"
#include "blocks/frmprestacaodecontas.h"
#include "blocks/sheetscan.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/querygridmodel.h"
#include "lookups/lookupdialog.h"
#include "stores/clientkitstore.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

// The caption shared by this page's warnings.
const QString attention = QStringLiteral("Atenção!");

// A null column shows as an empty box rather than as zero.
QString moneyText(const QVariant &value)
{
    return value.isNull() ? QString() : formatMoney(value.toDouble());
}

QString integerText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

// A missing code becomes a null value, so the column is stored empty.
QVariant codeOrNull(std::optional<qint64> code)
{
    return code ? QVariant(*code) : QVariant();
}

// Marks a field that needs attention. Both palette groups are set so the colour stays when the
// window loses focus.
void paintYellow(QWidget *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Active, QPalette::Base, ScreenBehaviour::highlightColor());
    palette.setColor(QPalette::Inactive, QPalette::Base, ScreenBehaviour::highlightColor());
    field->setPalette(palette);
}

} // namespace

// The build steps run first because the tab widget and the button row below use the tabs and
// buttons they create.
BlockClientsPage::BlockClientsPage(AppContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("BlockClientsPage"));
    buildButtons();
    buildDetails();
    buildListing();
    buildKitSearch();

    pgcClientes = new QTabWidget(this);
    pgcClientes->setObjectName(QStringLiteral("pgcClientes"));
    pgcClientes->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    pgcClientes->addTab(tabListagem, QStringLiteral("Listagem"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b :
         {btnAdicionarCliente, btnEditarCliente, btnSalvarCliente, btnCancelarCliente})
        buttons->addWidget(b);
    buttons->addStretch();
    scanFicha = new ScanBox(QStringLiteral("edtCodigoFicha"), QStringLiteral("Código da ficha:"),
                            this);
    edtCodigoFicha = scanFicha->edit();
    connect(scanFicha, &ScanBox::scanned, this, &BlockClientsPage::edtCodigoFichaScanned);
    buttons->addWidget(scanFicha, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(pgcClientes, 1);
    // Raised above the tab widget that was laid out after it, so the panel floats over the tabs.
    pnlPesquisaKit->raise();
    setFocusPath();

    updateState();
}

// ---- State ----------------------------------------------------------------------------------

void BlockClientsPage::updateState()
{
    // Example: with block 7 shown, the page editable and no form being typed, a current kit of
    // block 5 turns Adicionar on and Editar off.
    const bool block = m_codbloco != 0;
    // Only a client kit of this block is edited here: saving one of another block would move it.
    const bool ownKit = m_current && m_currentBlock == m_codbloco;
    btnAdicionarCliente->setEnabled(m_editable && block && !m_editing);
    btnEditarCliente->setEnabled(m_editable && block && !m_editing && ownKit);
    btnSalvarCliente->setEnabled(m_editable && m_editing);
    btnCancelarCliente->setEnabled(m_editable && m_editing);
    pnlCampos->setEnabled(m_editable && m_editing);
    // A settlement writes the client kit's values, which a form being typed would overwrite.
    actPrestacaoContas->setEnabled(m_editable && !m_editing);
}

// Any form being typed is dropped first. When positionForm is false and a block is given, the form
// keeps what it showed.
void BlockClientsPage::showBlock(qint64 codbloco, bool positionForm)
{
    m_codbloco = codbloco;
    leaveEditing();
    showList();
    if (codbloco == 0)
        showClientKit(std::nullopt);
    else if (positionForm)
        showClientKit(m_store.firstClientKit(codbloco));
    updateState();
}

void BlockClientsPage::setEditable(bool editable)
{
    m_editable = editable;
    if (!editable && m_editing) {
        // The block is no longer being edited: the client kit being typed is dropped with it.
        leaveEditing();
        guarded(m_context.dialogs, [this] { showClientKit(m_current); });
    }
    updateState();
}

// Pending field-exit checks are dropped so that they do not run on a form that is being abandoned.
void BlockClientsPage::leaveEditing()
{
    m_editing = false;
    m_isNew = false;
    m_exits->dropPending();
    hideKitSearch();
    updateState();
}

void BlockClientsPage::clearForm()
{
    for (QLineEdit *box : {edtCodCli, edtNumFicha, edtCodKitBloco, edtVlKit, edtVlVendido,
                           edtVlRepasse, edtVlFalta, edtQtPecas, edtQtPecasTroca, edtDtPrestaConta,
                           edtObs})
        box->clear();
    lblCliente->clear();
    lblKit->clear();
}

// Clears everything first, so a kit that no longer exists leaves an empty form with no current
// kit, and that disables Editar.
void BlockClientsPage::showClientKit(std::optional<qint64> codclientekit)
{
    m_current.reset();
    m_currentBlock = 0;
    clearForm();
    if (!codclientekit)
        return;
    const auto row = m_store.clientKit(*codclientekit);
    if (!row)
        return;
    m_current = codclientekit;
    // Records the kit's own block so that updateState can tell whether the kit belongs to the
    // block being shown.
    m_currentBlock = row->value(QStringLiteral("codbloco")).toLongLong();
    const auto value = [&](const char *column) { return row->value(QLatin1String(column)); };
    edtCodCli->setText(integerText(value("codcli")));
    edtNumFicha->setText(integerText(value("numficha")));
    edtCodKitBloco->setText(integerText(value("codkitbloco")));
    edtVlKit->setText(moneyText(value("vlkit")));
    edtVlVendido->setText(moneyText(value("vlvendido")));
    edtVlRepasse->setText(moneyText(value("vlrepasse")));
    edtVlFalta->setText(moneyText(value("vlfalta")));
    edtQtPecas->setText(integerText(value("qtpecas")));
    edtQtPecasTroca->setText(integerText(value("qtpecastroca")));
    edtDtPrestaConta->setText(formatDate(value("dtprestaconta").toDate()));
    edtObs->setText(value("obs").toString());
    // The labels come from separate lookups; a code that matches nothing leaves its label blank.
    if (!value("codcli").isNull()) {
        if (const auto client = m_store.client(value("codcli").toLongLong()))
            lblCliente->setText(client->value(QStringLiteral("cliente")).toString());
    }
    if (!value("codkitbloco").isNull()) {
        if (const auto kit = m_store.loadedKit(value("codkitbloco").toLongLong()))
            lblKit->setText(kit->value(QStringLiteral("descricao")).toString());
    }
}

void BlockClientsPage::showList()
{
    if (m_codbloco == 0) {
        qryClientes->clear();
        return;
    }
    // The filter kind is the id of the checked radio button.
    const QString typed = edtPesquisaCliente->text();
    // With nothing typed every client kit shows, those without a client too.
    if (typed.isEmpty())
        m_store.showClientKits(*qryClientes, m_codbloco);
    else
        m_store.showClientKits(*qryClientes, m_codbloco,
                               blocks::ClientKitFilter(rgFiltro->checkedId()), typed);
}

// ---- The button row -------------------------------------------------------------------------

void BlockClientsPage::btnAdicionarClienteClick()
{
    // Checked again, so a call while the button is disabled does nothing.
    if (!btnAdicionarCliente->isEnabled())
        return;
    m_editing = true;
    m_isNew = true;
    // m_current is kept, so Cancel shows the kit that was current before the new form was opened.
    clearForm();
    updateState();
    pgcClientes->setCurrentWidget(tabDetalhes);
    moveFocusTo(edtCodCli);
}

void BlockClientsPage::btnEditarClienteClick()
{
    if (!btnEditarCliente->isEnabled())
        return;
    guarded(m_context.dialogs, [this] {
        // The values as stored now: a settlement may have written some since they were shown.
        showClientKit(m_current);
        // The kit may have been deleted or may now be in another block; editing is refused, and
        // updateState disables Editar.
        if (!m_current || m_currentBlock != m_codbloco) {
            updateState();
            return;
        }
        m_editing = true;
        m_isNew = false;
        updateState();
        pgcClientes->setCurrentWidget(tabDetalhes);
        moveFocusTo(edtCodCli);
    });
}

void BlockClientsPage::btnCancelarClienteClick()
{
    if (!m_editing)
        return;
    leaveEditing();
    moveFocusTo(btnAdicionarCliente);
    guarded(m_context.dialogs, [this] { showClientKit(m_current); });
}

// Reads the form into a kit. A new kit carries no codclientekit, and the block is always the one
// being shown. Each invalid box shows a message and then calls abortSilently.
blocks::ClientKit BlockClientsPage::formValues() const
{
    Dialogs &dialogs = m_context.dialogs;
    blocks::ClientKit kit;
    if (!m_isNew)
        kit.codclientekit = m_current;
    kit.codbloco = m_codbloco;

    const QString typedClient = edtCodCli->text().trimmed();
    const auto codcli = blocks::codeToLoad(typedClient);
    // A blank client is allowed, which gives a kit without a client; text that is not a code is
    // refused.
    if (!typedClient.isEmpty() && !codcli) {
        dialogs.message(attention,
                        QStringLiteral("O código do cliente não é válido: %1").arg(typedClient),
                        Dialogs::Icon::Warning, Dialogs::Ok);
        abortSilently();
    }
    kit.codcli = codeOrNull(codcli);

    const auto codkitbloco = blocks::codeToLoad(edtCodKitBloco->text());
    // The kit code is required, unlike the client.
    if (!codkitbloco) {
        dialogs.message(attention, QStringLiteral("Informe o kit antes de continuar!"),
                        Dialogs::Icon::Information, Dialogs::Ok);
        abortSilently();
    }
    kit.codkitbloco = *codkitbloco;
    // btnSalvarClienteClick checks the sheet number before this runs.
    kit.numficha = *blocks::sheetNumber(edtNumFicha->text());

    // A blank value is stored as null; a typed value must be a number and is rounded with
    // roundMoney.
    const auto money = [&](QLineEdit *box) -> QVariant {
        requireNumberOrBlank(dialogs, box, box->accessibleName());
        const auto value = parseMoney(box->text());
        return value ? QVariant(blocks::roundMoney(*value)) : QVariant();
    };
    kit.vlkit = money(edtVlKit);
    kit.vlvendido = money(edtVlVendido);
    kit.vlrepasse = money(edtVlRepasse);
    kit.vlfalta = money(edtVlFalta);

    // A blank quantity is stored as null; anything that does not read as an integer is refused
    // with a message.
    const auto pieces = [&](QLineEdit *box) -> QVariant {
        const QString typed = box->text().trimmed();
        if (typed.isEmpty())
            return {};
        const auto value = blocks::readQuantity(typed);
        if (!value) {
            dialogs.warn(QStringLiteral("Atenção"),
                         QStringLiteral("O valor digitado em \"%1\" não é um número inteiro: %2")
                             .arg(box->accessibleName(), typed));
            abortSilently();
        }
        return *value;
    };
    kit.qtpecas = pieces(edtQtPecas);
    kit.qtpecastroca = pieces(edtQtPecasTroca);

    requireDateOrBlank(dialogs, edtDtPrestaConta, edtDtPrestaConta->accessibleName());
    // The date is parsed from the box's masked value.
    kit.dtprestaconta = parseDate(FieldBinder::maskedValue(edtDtPrestaConta).toString());
    kit.obs = edtObs->text();
    return kit;
}

void BlockClientsPage::btnSalvarClienteClick()
{
    // A box left by clicking Salvar is checked first, as leaving it by Tab would.
    m_exits->runPending();
    if (!m_editing)
        return;
    guarded(m_context.dialogs, [this] {
        // The sheet number is checked before the rest of the form. A blank number and one with
        // other characters get different messages, and the box is focused and painted yellow.
        const auto check = blocks::checkSheetNumber(edtNumFicha->text());
        if (check != blocks::SheetNumberCheck::Ok) {
            m_context.dialogs.message(
                attention,
                check == blocks::SheetNumberCheck::Blank
                    ? QStringLiteral("Informe o número da ficha antes de continuar!")
                    : QStringLiteral("O número da ficha deve ter apenas algarismos."),
                Dialogs::Icon::Information, Dialogs::Ok);
            moveFocusTo(edtNumFicha);
            paintYellow(edtNumFicha);
            abortSilently();
        }
        const blocks::ClientKit kit = formValues();
        const blocks::ClientKitSave saved = m_store.saveClientKit(kit);
        // Each refused outcome names what is missing. For NoSuchLoadedKit the focus goes to the
        // kit box so the user can correct it.
        switch (saved.outcome) {
        case blocks::ClientKitOutcome::Saved:
            break;
        case blocks::ClientKitOutcome::NoSuchBlock:
            m_context.dialogs.message(attention,
                                      QStringLiteral("O bloco %1 não existe mais.").arg(m_codbloco),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        case blocks::ClientKitOutcome::NoSuchLoadedKit:
            m_context.dialogs.message(attention,
                                      QStringLiteral("O kit %1 não está carregado em nenhum bloco.")
                                          .arg(kit.codkitbloco),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            moveFocusTo(edtCodKitBloco);
            abortSilently();
        case blocks::ClientKitOutcome::NoSuchClientKit:
            m_context.dialogs.message(attention,
                                      QStringLiteral("O kit do cliente %1 não existe mais.")
                                          .arg(kit.codclientekit.value_or(0)),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        // Editing ends before the form is reloaded, so the saved kit is shown read-only.
        leaveEditing();
        // The form stands on the client kit just saved.
        showClientKit(saved.codclientekit);
        showList();
        // The saved row is selected only if it passes the current filter; findRow gives a negative
        // value otherwise.
        const int row = qryClientes->findRow(QStringLiteral("codclientekit"), saved.codclientekit);
        if (row >= 0)
            DBGrid1->selectRow(row);
        updateState();
        // Enter adds the next client kit.
        moveFocusTo(btnAdicionarCliente);
        // The store recomputed the block's totals with the save.
        emit totalsChanged(m_store.totals(m_codbloco));
    });
}

// ---- Client and kit fields ------------------------------------------------------------------

void BlockClientsPage::runExit(QLineEdit *box)
{
    // Exits are checked only while editing, so leaving the boxes of a kit that is only on show
    // opens no lookup.
    if (!m_editing)
        return;
    if (box == edtCodCli)
        edtCodCliExit();
    else if (box == edtCodKitBloco)
        edtCodKitBlocoExit();
}

void BlockClientsPage::moveFocusTo(QWidget *widget)
{
    m_exits->moveFocusTo(widget);
}

// Returns the code that was picked, or empty when the lookup is closed without a pick.
QString BlockClientsPage::pickFromLookup(const QString &search)
{
    LookupDialog lookup(m_context, LookupKind::Cliente, this);
    if (!search.isEmpty())
        lookup.setSearchText(search);
    lookup.exec();
    // Back to the block screen, as the user left it.
    window()->raise();
    window()->activateWindow();
    return lookup.picked() ? lookup.currentCode() : QString();
}

void BlockClientsPage::edtCodCliExit()
{
    guarded(m_context.dialogs, [this] {
        // Repeats until the client is known or the lookup is left without a pick. Example: typing
        // silva fails as a code, so the lookup opens searching silva; picking 42 writes 42 into
        // the box, and the next pass finds the client and fills the label.
        for (;;) {
            const QString typed = edtCodCli->text().trimmed();
            if (const auto code = blocks::codeToLoad(typed)) {
                if (const auto client = m_store.client(*code)) {
                    lblCliente->setText(client->value(QStringLiteral("cliente")).toString());
                    return;
                }
            }
            lblCliente->clear();
            // A name typed where the code goes opens the lookup already searched.
            const bool digits = blocks::codeToLoad(typed).has_value();
            const QString picked = pickFromLookup(digits ? QString() : typed);
            // Left without a pick: nothing is written back.
            if (picked.isEmpty())
                return;
            edtCodCli->setText(picked);
        }
    });
}

void BlockClientsPage::edtCodKitBlocoExit()
{
    guarded(m_context.dialogs, [this] {
        // A known kit fills its description and replaces the kit value with the unit price. An
        // unknown code opens the search panel.
        if (const auto code = blocks::codeToLoad(edtCodKitBloco->text())) {
            if (const auto kit = m_store.loadedKit(*code)) {
                lblKit->setText(kit->value(QStringLiteral("descricao")).toString());
                const double unit = kit->value(QStringLiteral("vlrunitario")).toDouble();
                edtVlKit->setText(formatMoney(unit));
                return;
            }
        }
        lblKit->clear();
        showKitSearch();
    });
}

// ---- "Pesquisa Kit" -------------------------------------------------------------------------

void BlockClientsPage::showKitSearch()
{
    placeKitSearch();
    pnlPesquisaKit->show();
    pnlPesquisaKit->raise();
    edtPesquisaKitChange();
    moveFocusTo(edtPesquisaKit);
}

void BlockClientsPage::hideKitSearch()
{
    pnlPesquisaKit->hide();
}

// The width is 300 to 760 and never more than the page width minus 8. The height is 160 to 300,
// fitted to the space below the field. The position is kept at least 4 pixels inside the page.
// Example: on a page 600 wide, w is 592 and x is clamped to 4.
void BlockClientsPage::placeKitSearch()
{
    // Just below the Kit field, inside the page.
    QPoint at = edtCodKitBloco->mapTo(this, QPoint(0, edtCodKitBloco->height() + 2));
    const int w = qMax(300, qMin(760, width() - 8));
    const int h = qMax(160, qMin(300, height() - at.y() - 4));
    at.setX(qMax(4, qMin(at.x(), width() - w - 4)));
    at.setY(qMax(4, qMin(at.y(), height() - h - 4)));
    pnlPesquisaKit->setGeometry(QRect(at, QSize(w, h)));
}

// Keeps an open panel placed when the page is resized.
void BlockClientsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (pnlPesquisaKit->isVisible())
        placeKitSearch();
}

void BlockClientsPage::edtPesquisaKitChange()
{
    guarded(m_context.dialogs, [this] {
        m_store.showKitSearch(*qryKits, edtPesquisaKit->text());
        // The first match is selected so that Enter or Down can take it at once.
        if (qryKits->rowCount() > 0)
            DBGridKits->selectRow(0);
    });
}

void BlockClientsPage::DBGridKitsDblClick()
{
    // Works only while editing. If the chosen kit is unknown, the exit reopens the panel and the
    // focus stays there; otherwise the focus moves on to the kit value.
    const QModelIndexList rows = DBGridKits->selectionModel()->selectedRows();
    if (rows.isEmpty() || !m_editing)
        return;
    const QVariant code = qryKits->value(rows.first().row(), QStringLiteral("codkitbloco"));
    hideKitSearch();
    edtCodKitBloco->setText(integerText(code));
    edtCodKitBlocoExit();
    if (!pnlPesquisaKit->isVisible())
        moveFocusTo(edtVlKit);
}

void BlockClientsPage::btnFecharPesquisaKitClick()
{
    hideKitSearch();
    if (m_editing)
        moveFocusTo(edtCodKitBloco);
}

// ---- Keys -----------------------------------------------------------------------------------

bool BlockClientsPage::claimsSaveKey(const QKeyEvent *event) const
{
    // Alt+S is claimed only when the focus is inside this page and Salvar is enabled, so other
    // pages can use it otherwise.
    QWidget *focused = QApplication::focusWidget();
    return event->key() == Qt::Key_S && event->modifiers() == Qt::AltModifier && focused
           && isAncestorOf(focused) && btnSalvarCliente->isEnabled();
}

bool BlockClientsPage::keyDown(QKeyEvent *event)
{
    QWidget *focused = QApplication::focusWidget();
    // Keys pressed while the focus is outside the page are left for others to handle.
    if (!focused || !isAncestorOf(focused))
        return false;
    if (claimsSaveKey(event)) {
        btnSalvarCliente->click();
        return true;
    }
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Inside the panel, Enter or Down in the search box moves to the grid, and Enter in the grid
    // picks the selected kit.
    if (pnlPesquisaKit->isVisible() && pnlPesquisaKit->isAncestorOf(focused)) {
        if (focused == edtPesquisaKit && (enter || key == Qt::Key_Down)) {
            if (DBGridKits->selectionModel()->selectedRows().isEmpty() && qryKits->rowCount() > 0)
                DBGridKits->selectRow(0);
            moveFocusTo(DBGridKits);
            return true;
        }
        if (focused == DBGridKits && enter) {
            DBGridKitsDblClick();
            return true;
        }
        // Esc closes the floating panel, not the screen under it.
        if (key == Qt::Key_Escape) {
            btnFecharPesquisaKitClick();
            return true;
        }
    }
    // Enter in the scan box submits the code that was typed or scanned.
    if (enter && focused == edtCodigoFicha) {
        scanFicha->submit();
        return true;
    }
    // Enter on a focused button presses it, so the row is worked with the keyboard alone.
    if (enter) {
        if (auto *button = qobject_cast<QPushButton *>(focused)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return false;
}

// ---- Listagem -------------------------------------------------------------------------------

void BlockClientsPage::edtPesquisaClienteChange()
{
    guarded(m_context.dialogs, [this] { showList(); });
}

void BlockClientsPage::DBGrid1DblClick()
{
    // Ignored while editing, so a form being typed is not replaced.
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    if (rows.isEmpty() || m_editing)
        return;
    const qint64 code =
        qryClientes->value(rows.first().row(), QStringLiteral("codclientekit")).toLongLong();
    guarded(m_context.dialogs, [&] {
        showClientKit(code);
        updateState();
        pgcClientes->setCurrentWidget(tabDetalhes);
    });
}

void BlockClientsPage::PrestacaoContasClick()
{
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    // The action is enabled only when no form is being typed.
    if (rows.isEmpty() || !actPrestacaoContas->isEnabled())
        return;
    openSettlement(
        qryClientes->value(rows.first().row(), QStringLiteral("codclientekit")).toLongLong());
}

void BlockClientsPage::openSettlement(qint64 code)
{
    guarded(m_context.dialogs, [&] {
        {
            TfrmPrestacaoDeContas settlement(m_context, code, this);
            settlement.exec();
        }
        window()->raise();
        window()->activateWindow();
        // The settlement may have written values: the listing and the selection are reloaded, the
        // form is reloaded if it shows this kit, and the totals are sent again.
        showList();
        const int row = qryClientes->findRow(QStringLiteral("codclientekit"), code);
        if (row >= 0)
            DBGrid1->selectRow(row);
        if (m_current == code)
            showClientKit(m_current);
        emit totalsChanged(m_store.calculatotaisbloco(m_codbloco));
    });
}

void BlockClientsPage::edtCodigoFichaScanned(const QString &code)
{
    guarded(m_context.dialogs, [&] {
        // While editing, a scanned sheet fills in the kit and sheet number, but only if its kit is
        // in this block. Otherwise the scan opens the settlement for that sheet's client kit,
        // which needs the settlement action to be enabled.
        if (m_editing) {
            const auto sheet = scannedSheet(*scanFicha, code);
            if (!sheet)
                return;
            const QString printed = scancodes::sheetCode(sheet->codkitbloco, sheet->numficha);
            const auto kit = m_store.loadedKit(sheet->codkitbloco);
            if (!kit || kit->value(QStringLiteral("codbloco")).toLongLong() != m_codbloco) {
                scanFicha->refuse(QStringLiteral("A ficha %1 não é de um kit deste bloco.")
                                      .arg(printed));
                return;
            }
            edtCodKitBloco->setText(QString::number(sheet->codkitbloco));
            edtNumFicha->setText(QString::number(sheet->numficha));
            edtCodKitBlocoExit();
            scanFicha->confirm(QStringLiteral("Ficha %1: Kit e Número da Ficha preenchidos.")
                                   .arg(printed));
            return;
        }
        if (!actPrestacaoContas->isEnabled()) {
            scanFicha->refuse(QStringLiteral("A Prestação de Contas se faz com o bloco em edição."));
            return;
        }
        if (const auto found = clientKitOfScannedSheet(ClientKitStore(m_context.conexao),
                                                       *scanFicha, code, m_codbloco))
            openSettlement(*found);
    });
}

} // namespace kav
