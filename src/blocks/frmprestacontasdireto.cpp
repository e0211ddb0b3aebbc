/*
 * Settles accounts for a block, one row of cadbloco. The Listagem grid is searched by text and
 * date, and Enter or a double click opens a block. Opening one loads its expenses, entries and
 * client kits, puts the block row into edit and shows it through the field binder. Expenses and
 * entries are written through the store at once. Client kits are settled in the modal
 * TfrmPrestacaoDeContas. The totals these change (totaldespesas, vlvendido, vldevolucao) are
 * copied into the edited row by takeBlockValue, and postBlock writes it on Salvar, on switching
 * blocks and on closing. m_codbloco holds a value only while a block is open, and most actions do
 * nothing without it.
 */
#include "blocks/frmprestacontasdireto.h"

#include "app/fieldbinder.h"
#include "app/fieldfactory.h"
#include "app/scanbox.h"
#include "blocks/frmprestacaodecontas.h"
#include "blocks/sheetscan.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/livetable.h"
#include "core/querygridmodel.h"
#include "core/signedinuser.h"
#include "reports/blockdetailsreport.h"
#include "reports/reportpreview.h"
#include "stores/clientkitstore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

using namespace settlement;

TfrmPrestaContasDireto::TfrmPrestaContasDireto(AppContext context, QWidget *parent)
    : TfrmModelo(context, parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmPrestaContasDireto"));
    setWindowTitle(QStringLiteral("Prestação de Contas"));

    btnSalvar = new QPushButton(QStringLiteral("&Salvar [F5]"), Panel1());
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setEnabled(false);
    btnSair = new QPushButton(QStringLiteral("Fecha&r [ESC]"), Panel1());
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto *bar = new QHBoxLayout(Panel1());
    bar->setContentsMargins(4, 3, 4, 3);
    bar->addWidget(btnSalvar);
    bar->addStretch();
    bar->addWidget(btnSair);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmPrestaContasDireto::btnSalvarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmPrestaContasDireto::btnSairClick);

    // The block row is read and edited through this table keyed by codbloco. The binder shows its
    // columns in the screen's boxes and carries them back.
    tblBloco = new LiveTable(context.conexao, QStringLiteral("cadbloco"),
                             QStringLiteral("codbloco"), this);
    m_binder = new FieldBinder(*tblBloco, this);

    pgcPrincipal = new QTabWidget(Panel2());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    const auto page = [this](const QString &name, const QString &caption) {
        auto *widget = new QWidget(pgcPrincipal);
        widget->setObjectName(name);
        pgcPrincipal->addTab(widget, caption);
        return widget;
    };
    tabListagem = page(QStringLiteral("tabListagem"), QStringLiteral("Listagem"));
    tabDespesas = page(QStringLiteral("tabDespesas"), QStringLiteral("Despesas"));
    tabEntradas = page(QStringLiteral("tabEntradas"), QStringLiteral("Entradas"));
    tabFichas = page(QStringLiteral("tabFichas"), QStringLiteral("Fichas"));
    tabValores = page(QStringLiteral("tabValores"), QStringLiteral("Valores"));
    tabVeiculo = page(QStringLiteral("tabVeiculo"), QStringLiteral("Veículo"));
    auto *content = new QVBoxLayout(Panel2());
    content->setContentsMargins(2, 2, 2, 2);
    content->addWidget(pgcPrincipal);

    // The builders create the grids, boxes and radio groups that the rest of the constructor and
    // every slot use, so they run before anything touches them.
    buildListing();
    buildExpenses();
    buildEntries();
    buildClientKits();
    buildValues();
    buildVehicle();
    // Nothing is typed into a block before one is opened.
    for (QWidget *page : {tabEntradas, tabValores, tabVeiculo})
        page->setEnabled(false);
    pgcPrincipal->setCurrentWidget(tabDespesas);

    // Throws: a block table that lacks a column of these fields does not open the screen.
    tblBloco->open();
    // The table must be open before the binder can check that each bound field has a column.
    m_binder->requireColumns();
    guard([this] {
        loadBanks();
        // The store reports which optional entry columns the schema has; the holder box and the
        // cancel action depend on them.
        if (!m_store.entryColumns().holder) {
            // Where the schema has nowhere to keep the holder, the box is not offered.
            edtTitular->hide();
            lblTitular->hide();
        }
        actCancelarEntrada->setEnabled(m_store.entryColumns().cancellation);
    });
    // Sets the cheque boxes' enabled state to match the checkbox's initial state.
    chkChequeClick();
    const QDate today = QDate::currentDate();
    // The search window starts at searchWindowStart(today) and ends today, and the first search
    // runs at once so the list is filled on opening.
    edtDataInicial->setText(formatDate(searchWindowStart(today)));
    edtDataFinal->setText(formatDate(today));
    edtPesquisaChange();
}

TfrmPrestaContasDireto::~TfrmPrestaContasDireto() = default;

void TfrmPrestaContasDireto::loadBanks()
{
    cbBanco->clear();
    // Each item shows the bank name and carries numbanco as its data, which btnInserirClick reads.
    for (const Bank &bank : m_store.banks())
        cbBanco->addItem(bank.banco, bank.numbanco);
    // No bank is chosen until the user picks one, so an entry typed without one sends an empty
    // numbanco.
    cbBanco->setCurrentIndex(-1);
}

int TfrmPrestaContasDireto::selectedRow(const QTableView *grid)
{
    // A selected row wins; otherwise the current cell's row is used, and -1 when there is neither.
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

// ---- Listagem ------------------------------------------------------------------------------

void TfrmPrestaContasDireto::edtPesquisaChange()
{
    guard([this] {
        BlockSearch search;
        search.typed = edtPesquisa->text();
        // The radio group's button ids are cast straight to TextFilter, so they must follow the
        // enum's order.
        search.textColumn = static_cast<TextFilter>(rgFiltro->checkedId());
        // Id 1 searches by return date; any other id, including -1 when nothing is checked,
        // searches by departure date.
        search.dateColumn = rgFiltroData->checkedId() == 1 ? DateFilter::Retorno
                                                           : DateFilter::Saida;
        const auto from = readDate(edtDataInicial->text());
        const auto to = readDate(edtDataFinal->text());
        if (!from || !to) {
            // Only one date is reported. When both fail to read, the message names the initial
            // date's box.
            const bool first = !from;
            m_context.dialogs.warn(QStringLiteral("Atenção"),
                                   invalidDateMessage(first ? QStringLiteral("Pesquisar por Data")
                                                            : QStringLiteral("a"),
                                                      first ? edtDataInicial->text()
                                                            : edtDataFinal->text()));
            abortSilently();
        }
        search.from = *from;
        search.to = *to;
        m_store.showBlocks(*qryLista, search);
        // Selecting the first row gives Enter, a double click and Imprimir a row to act on without
        // a click.
        if (qryLista->rowCount() > 0)
            DBGridLista->selectRow(0);
    });
}

void TfrmPrestaContasDireto::DBGridListaDblClick()
{
    const int row = selectedRow(DBGridLista);
    if (row < 0)
        return;
    // The code is read before the guard because the list is not reloaded inside it, so the row
    // stays valid.
    const qint64 code = qryLista->value(row, QStringLiteral("codbloco")).toLongLong();
    guard([&] {
        // The open block is posted before another is opened. A value that is not a number keeps
        // the user on the current block, with the bad box focused.
        if (!postBlock())
            return;
        // The employee of the listed block is kept for the entries typed later, which addEntry
        // records with it.
        m_codfunc = qryLista->value(row, QStringLiteral("codfunc"));
        abrirBloco(code);
    });
}

void TfrmPrestaContasDireto::abrirBloco(qint64 codbloco)
{
    m_store.showExpenses(*qryDespesas, codbloco);
    m_store.showEntries(*qryEntradas, codbloco);
    // m_codbloco is set before the totals are shown because showExpenseTotal reads it; set later,
    // the label would show the previous block's total.
    m_codbloco = codbloco;
    showExpenseTotal();
    m_store.showClientKits(*qryClientes, codbloco);
    showEntryTotal();
    // The row must be located before edit and the binder load, which both act on the current row.
    if (!tblBloco->locate(codbloco)) {
        m_codbloco.reset();
        m_context.dialogs.warn(QStringLiteral("Atenção"),
                               QStringLiteral("O bloco %1 não existe mais.").arg(codbloco));
        abortSilently();
    }
    const auto vehicle = m_store.vehicle(tblBloco->value(QStringLiteral("codveiculo")).toLongLong());
    lblVeiculo->setText(vehicle ? vehicle->value(QStringLiteral("descricao")).toString()
                                : QString());
    // While the row is in edit, takeBlockValue copies totals into it and postBlock has something
    // to write.
    tblBloco->edit();
    m_binder->load();
    // Recomputes the distance driven from the kilometre boxes the binder has just filled.
    edtKmFinalExit();
    for (QWidget *page : {tabEntradas, tabValores, tabVeiculo})
        page->setEnabled(true);
    // The new-expense button stays off when the expense panel is already open.
    btnNovoDespesa->setEnabled(!pnlDespesa->isEnabled());
    btnSalvar->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tabDespesas);
    focusFirstFieldOf(tabDespesas);
}

void TfrmPrestaContasDireto::showExpenseTotal()
{
    // The label is blank when no block is open or the store returns no total.
    const auto total = m_codbloco ? m_store.expenseTotal(*m_codbloco) : std::nullopt;
    lblTotalDespesas->setText(total ? formatMoney(*total) : QString());
}

void TfrmPrestaContasDireto::showEntryTotal()
{
    const auto total = m_codbloco ? m_store.entryTotal(*m_codbloco) : std::nullopt;
    lblTotalEntradas->setText(total ? formatMoney(*total) : QString());
}

void TfrmPrestaContasDireto::takeBlockValue(const QString &column, double value)
{
    // Before a block is opened there is no row in edit, and nothing is copied.
    if (!tblBloco->isEditing())
        return;
    // Where the store has already written it, the row takes the stored value as read, so that
    // Salvar does not take it for another workstation's change.
    tblBloco->rereadColumns({column});
    // qFuzzyCompare cannot compare against zero, so both sides are shifted by 1.0. For example, a
    // stored 0.0 and a new 0.0 compare as 1.0 and 1.0 and count as equal, leaving the column
    // untouched.
    if (!qFuzzyCompare(1.0 + tblBloco->value(column).toDouble(), 1.0 + value))
        tblBloco->setValue(column, value);
    // Reloads the bound boxes so the copied value shows on screen.
    m_binder->load();
}

// ---- Block row -----------------------------------------------------------------------------

bool TfrmPrestaContasDireto::postBlock()
{
    // Nothing is in edit before a block is opened, so there is nothing to write and callers may go
    // on.
    if (!tblBloco->isEditing())
        return true;
    for (QLineEdit *box : valueFields + QList<QLineEdit *>{edtKmInicial, edtKmFinal}) {
        const QString typed = box->text().trimmed();
        // An empty box is let through, and so is anything parseMoney reads.
        if (typed.isEmpty() || parseMoney(typed))
            continue;
        m_context.dialogs.warn(QStringLiteral("Atenção"),
                               QStringLiteral("O valor digitado em \"%1\" não é um número: %2")
                                   .arg(accessibleCaption(box->accessibleName()), typed));
        QWidget *page = box->parentWidget();
        // Climbs from the bad box to the tab page that holds it, so the user is taken to the page
        // where it can be corrected.
        while (page && pgcPrincipal->indexOf(page) < 0)
            page = page->parentWidget();
        if (page)
            pgcPrincipal->setCurrentWidget(page);
        box->setFocus();
        // False stops the caller: switching blocks, Salvar and closing all leave things as they
        // are.
        return false;
    }
    // The sales reports add up vltotal: it follows the sold value.
    tblBloco->setValue(QStringLiteral("vltotal"), tblBloco->value(QStringLiteral("vlvendido")));
    tblBloco->post();
    return true;
}

void TfrmPrestaContasDireto::btnSalvarClick()
{
    guard([this] {
        // Without an open block there is nothing to save. A failed post has already shown its
        // message and moved the focus.
        if (!m_codbloco || !postBlock())
            return;
        // Stays open for typing: what is typed after a save is kept by the next one.
        tblBloco->edit();
        m_binder->load();
    });
}

void TfrmPrestaContasDireto::btnSairClick()
{
    close();
}

void TfrmPrestaContasDireto::closeEvent(QCloseEvent *event)
{
    bool posted = false;
    // If postBlock throws, posted stays false, and the window stays open just as for a value that
    // is not a number.
    guard([&] { posted = postBlock(); });
    if (!posted) {
        event->ignore();
        return;
    }
    TfrmModelo::closeEvent(event);
}

void TfrmPrestaContasDireto::edtKmFinalExit()
{
    const auto distance = distanceDriven(edtKmInicial->text(), edtKmFinal->text());
    // When no distance can be computed the label keeps its previous text.
    if (distance)
        lblPercorrido->setText(formatMoney(*distance));
}

// ---- Despesas ------------------------------------------------------------------------------

void TfrmPrestaContasDireto::btnNovoDespesaClick()
{
    if (!m_codbloco)
        return;
    // The expense panel is enabled only between Novo and Salvar or Cancelar, and focusFirstFieldOf
    // and btnNovoDespesa follow that state.
    pnlDespesa->setEnabled(true);
    for (QLineEdit *box : {edtDescricaoDespesa, edtValorDespesa, edtDocumentoDespesa})
        box->clear();
    btnNovoDespesa->setEnabled(false);
    edtDescricaoDespesa->setFocus();
}

void TfrmPrestaContasDireto::btnCancelarDespesaClick()
{
    for (QLineEdit *box : {edtDescricaoDespesa, edtValorDespesa, edtDocumentoDespesa})
        box->clear();
    pnlDespesa->setEnabled(false);
    // Back to the Novo button, available only while a block is open.
    btnNovoDespesa->setEnabled(m_codbloco.has_value());
    btnNovoDespesa->setFocus();
}

void TfrmPrestaContasDireto::btnSalvarDespesaClick()
{
    guard([this] {
        if (!m_codbloco)
            return;
        // The first read does not accept a missing document. Only when the user answers Yes below
        // is the expense read again with that allowed.
        auto read = readExpense(edtDescricaoDespesa->text(), edtValorDespesa->text(),
                                edtDocumentoDespesa->text(), false);
        if (const auto *problem = std::get_if<ExpenseProblem>(&read)) {
            switch (*problem) {
            case ExpenseProblem::NoDescription:
                m_context.dialogs.message(QString(), QStringLiteral("A despesa precisa de uma descrição"),
                                          Dialogs::Icon::None);
                edtDescricaoDespesa->setFocus();
                return;
            case ExpenseProblem::NoValue:
                m_context.dialogs.message(QString(), QStringLiteral("Informe um valor para esta despesa"),
                                          Dialogs::Icon::None);
                edtValorDespesa->setFocus();
                return;
            case ExpenseProblem::ValueNotANumber:
                m_context.dialogs.warn(QStringLiteral("Atenção"),
                                       QStringLiteral("O valor digitado em \"Valor:\" não é um "
                                                      "número: %1")
                                           .arg(edtValorDespesa->text().trimmed()));
                edtValorDespesa->setFocus();
                return;
            case ExpenseProblem::NoDocument:
                if (m_context.dialogs.message(QStringLiteral("Deseja Continuar"),
                                              QStringLiteral("Você não informou o número do "
                                                             "documento, deseja continuar assim "
                                                             "mesmo?"),
                                              Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                                              Dialogs::No)
                    != Dialogs::Yes) {
                    edtDocumentoDespesa->setFocus();
                    return;
                }
                read = readExpense(edtDescricaoDespesa->text(), edtValorDespesa->text(),
                                   edtDocumentoDespesa->text(), true);
                break;
            }
        }
        // addExpense returns the block's new expense total, which is copied into the row below so
        // Salvar writes it.
        const double total = m_store.addExpense(*m_codbloco, std::get<Expense>(read),
                                                m_context.user);
        m_store.showExpenses(*qryDespesas, *m_codbloco);
        btnNovoDespesa->setEnabled(true);
        showExpenseTotal();
        takeBlockValue(QStringLiteral("totaldespesas"), total);
        btnNovoDespesa->setFocus();
    });
}

void TfrmPrestaContasDireto::ExcluirLancamentoClick()
{
    const int row = selectedRow(DBGridDespesas);
    if (row < 0 || !m_codbloco)
        return;
    guard([&] {
        // The store may return no total. In that case the row's totaldespesas is left as it was.
        const auto total = m_store.cancelExpense(
            qryDespesas->value(row, QStringLiteral("coddespesa")).toLongLong(), m_context.user);
        m_store.showExpenses(*qryDespesas, *m_codbloco);
        showExpenseTotal();
        if (total)
            takeBlockValue(QStringLiteral("totaldespesas"), *total);
    });
}

// ---- Entradas ------------------------------------------------------------------------------

void TfrmPrestaContasDireto::chkChequeClick()
{
    const bool cheque = chkCheque->isChecked();
    // The five cheque boxes are enabled only while Cheque is checked.
    for (QWidget *box : {static_cast<QWidget *>(edtNumCheque), static_cast<QWidget *>(cbBanco),
                         static_cast<QWidget *>(edtTitular), static_cast<QWidget *>(edtCliente),
                         static_cast<QWidget *>(edtVencimento)})
        box->setEnabled(cheque);
}

void TfrmPrestaContasDireto::btnInserirClick()
{
    guard([this] {
        if (!m_codbloco)
            return;
        EntryInput input;
        // Id 1 is cash in hand; any other id, including none checked, is a deposit.
        input.kind = rgTipo->checkedId() == 1 ? EntryKind::EmMaos : EntryKind::Deposito;
        input.valor = edtValorEntrada->text();
        input.documento = edtNumDocumento->text();
        input.data = edtData->text();
        input.observacao = edtObservacao->text();
        input.cheque = chkCheque->isChecked();
        input.numcheque = edtNumCheque->text();
        input.numbanco = cbBanco->currentIndex() >= 0 ? cbBanco->currentData().toString()
                                                      : QString();
        input.titular = edtTitular->text();
        input.cliente = edtCliente->text();
        input.vencimento = edtVencimento->text();
        // readEntry is told whether the schema has cheque columns. A problem comes back with its
        // message and the caption of the box at fault.
        const auto read = readEntry(input, m_store.entryColumns().cheque);
        if (const auto *problem = std::get_if<EntryProblem>(&read)) {
            m_context.dialogs.warn(QStringLiteral("Atenção"), problem->message);
            const QHash<QString, QWidget *> boxes = {
                {QStringLiteral("Valor:"), edtValorEntrada}, {QStringLiteral("Data:"), edtData},
                {QStringLiteral("Nº do Cheque:"), edtNumCheque},
                {QStringLiteral("Banco:"), cbBanco}, {QStringLiteral("Cliente:"), edtCliente},
                {QStringLiteral("Vencimento:"), edtVencimento}};
            // The caption picks the box to focus; a caption not in this table focuses nothing.
            if (QWidget *box = boxes.value(problem->box))
                box->setFocus();
            return;
        }
        const Entry &entry = std::get<Entry>(read);
        // A client code is optional, but when typed it must name an existing client.
        if (entry.codcli.isValid() && !m_store.client(entry.codcli.toLongLong())) {
            m_context.dialogs.warn(QStringLiteral("Atenção"),
                                   QStringLiteral("Nenhum cliente tem o código digitado em "
                                                  "\"Cliente:\": %1")
                                       .arg(entry.codcli.toLongLong()));
            edtCliente->setFocus();
            return;
        }
        // The entry is recorded with the employee taken from the block's list row when it was
        // opened.
        m_store.addEntry(*m_codbloco, m_codfunc, entry, m_context.user);
        m_store.showEntries(*qryEntradas, *m_codbloco);
        showEntryTotal();
    });
}

void TfrmPrestaContasDireto::CancelarEntradaClick()
{
    const int row = selectedRow(DBGridEntradas);
    if (row < 0 || !m_codbloco)
        return;
    guard([&] {
        m_store.cancelEntry(qryEntradas->value(row, QStringLiteral("codrec")).toLongLong(),
                            m_context.user);
        m_store.showEntries(*qryEntradas, *m_codbloco);
        showEntryTotal();
    });
}

// ---- Fichas --------------------------------------------------------------------------------

void TfrmPrestaContasDireto::edtPesquisaClienteChange()
{
    if (!m_codbloco)
        return;
    guard([this] {
        // Id 1 of the client filter is passed as a flag, together with the typed text.
        m_store.showClientKits(*qryClientes, *m_codbloco, rgFiltroCliente->checkedId() == 1,
                               edtPesquisaCliente->text());
    });
}

void TfrmPrestaContasDireto::PrestarContasClick()
{
    const int row = selectedRow(DBGridFichas);
    if (row < 0 || !m_codbloco)
        return;
    settleClientKit(qryClientes->value(row, QStringLiteral("codclientekit")).toLongLong());
}

void TfrmPrestaContasDireto::edtCodigoFichaScanned(const QString &code)
{
    if (!m_codbloco)
        return;
    guard([&] {
        // The scanned code is looked up only among the open block's client kits, through a store
        // of its own on the same connection. When nothing is found, nothing opens.
        if (const auto found = clientKitOfScannedSheet(ClientKitStore(m_context.conexao),
                                                       *scanFichas, code, *m_codbloco))
            settleClientKit(*found);
    });
}

void TfrmPrestaContasDireto::settleClientKit(qint64 code)
{
    guard([&] {
        {
            // The inner scope ends the dialog before the list is reloaded and this window is
            // raised again.
            TfrmPrestacaoDeContas settlement(m_context, code, this);
            // Whatever exec returns, the list and the block's sums are refreshed below.
            settlement.exec();
        }
        window()->raise();
        window()->activateWindow();
        m_store.showClientKits(*qryClientes, *m_codbloco, rgFiltroCliente->checkedId() == 1,
                               edtPesquisaCliente->text());
        // The reload can reorder the rows, so the settled kit is found again by its code and
        // selected.
        const int again = qryClientes->findRow(QStringLiteral("codclientekit"), code);
        if (again >= 0)
            DBGridFichas->selectRow(again);
        DBGridFichas->setFocus();
        // The block's sold and returned values follow its client kits, as block assembly keeps
        // them; Salvar writes them with the rest of the row.
        const auto [sold, returned] = m_store.clientKitSums(*m_codbloco);
        takeBlockValue(QStringLiteral("vlvendido"), sold);
        takeBlockValue(QStringLiteral("vldevolucao"), returned);
    });
}

// ---- Printout ------------------------------------------------------------------------------

void TfrmPrestaContasDireto::ImprimirDetalhesClick()
{
    // Printing uses the listed block under the cursor, not the open one, so it works before any
    // block is opened.
    const int row = selectedRow(DBGridLista);
    if (row < 0)
        return;
    const qint64 code = qryLista->value(row, QStringLiteral("codbloco")).toLongLong();
    guard([&] {
        const auto details = m_store.details(code);
        // When the store finds no details for the block, nothing is shown.
        if (!details)
            return;
        report::showReportPreview(blockDetailsReport(*details, m_context.user.login,
                                                     QDateTime::currentDateTime()),
                                  m_context, this);
    });
}

// ---- Keys ----------------------------------------------------------------------------------

void TfrmPrestaContasDireto::focusFirstFieldOf(QWidget *page)
{
    QWidget *first = nullptr;
    // Each page has the widget where typing starts: on Despesas the Novo button while it is
    // enabled, otherwise the description box.
    if (page == tabListagem)
        first = DBGridLista;
    else if (page == tabDespesas)
        first = btnNovoDespesa->isEnabled() ? static_cast<QWidget *>(btnNovoDespesa)
                                            : edtDescricaoDespesa;
    else if (page == tabEntradas)
        first = rgTipo->checkedButton();
    else if (page == tabFichas)
        first = DBGridFichas;
    else if (page == tabValores)
        first = valueFields.first();
    else if (page == tabVeiculo)
        first = edtKmInicial;
    // With no such widget, for example when no type button is checked on Entradas, or when it is
    // disabled, the tab bar takes the focus.
    if (first && first->isEnabled())
        first->setFocus();
    else
        pgcPrincipal->tabBar()->setFocus();
}

bool TfrmPrestaContasDireto::claimsShortcut(const QKeyEvent *event) const
{
    // Two buttons are "&Salvar": inside the expense panel Alt+S saves the expense.
    return event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_S
           && pnlDespesa->isAncestorOf(QApplication::focusWidget());
}

bool TfrmPrestaContasDireto::FormKeyDown(QKeyEvent *event)
{
    QWidget *focused = QApplication::focusWidget();
    const int key = event->key();
    // This runs before every other key so that Alt+S inside the expense panel saves the expense
    // and not the block.
    if (claimsShortcut(event)) {
        btnSalvarDespesa->click();
        return true;
    }
    if ((event->modifiers() & Qt::ControlModifier)
        && (key == Qt::Key_PageDown || key == Qt::Key_PageUp)) {
        const int count = pgcPrincipal->count();
        int index = pgcPrincipal->currentIndex();
        do {
            // A step back adds count-1, which keeps the index non-negative. With six pages and no
            // block open, PageUp from Listagem goes to Veículo (5), skips it and Valores (4), both
            // disabled, and stops at Fichas (3).
            index = (index + (key == Qt::Key_PageDown ? 1 : count - 1)) % count;
        } while (!pgcPrincipal->widget(index)->isEnabled());
        pgcPrincipal->setCurrentIndex(index);
        focusFirstFieldOf(pgcPrincipal->currentWidget());
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the sheet box hands the typed code to the scan box, which settles the kit it finds.
    if (enter && focused == edtCodigoFicha) {
        scanFichas->submit();
        return true;
    }
    // A grid's row is opened or settled with Enter, a line cancelled with Delete.
    if (enter && focused == DBGridLista) {
        DBGridListaDblClick();
        return true;
    }
    if (enter && focused == DBGridFichas) {
        PrestarContasClick();
        return true;
    }
    if (key == Qt::Key_Delete && focused == DBGridDespesas) {
        ExcluirLancamentoClick();
        return true;
    }
    // Delete cancels an entry only where the schema allows cancelling, the same rule that enables
    // the menu action.
    if (key == Qt::Key_Delete && focused == DBGridEntradas && actCancelarEntrada->isEnabled()) {
        CancelarEntradaClick();
        return true;
    }
    // Enter presses the button it stands on; elsewhere it moves on as Tab does.
    if (enter && (focused == btnSalvarDespesa || focused == btnCancelarDespesa
                  || focused == btnInserir || focused == btnNovoDespesa)) {
        // All four widgets compared above are push buttons.
        static_cast<QPushButton *>(focused)->click();
        return true;
    }
    if (enter && focused == edtDocumentoDespesa) {
        btnSalvarDespesa->setFocus();
        return true;
    }
    // The shared handling runs only after this screen's own keys, so those keys win.
    if (baseKeyDown(event))
        return true;
    switch (key) {
    case Qt::Key_Escape:
        // Esc goes through close(), so the open block is posted before the screen leaves.
        btnSair->click();
        return true;
    case Qt::Key_F5:
        if (btnSalvar->isEnabled())
            btnSalvar->click();
        // F5 is consumed even while Salvar is off, so it goes no further.
        return true;
    case Qt::Key_F6:
        if (btnNovoDespesa->isEnabled()) {
            // F6 first moves to the Despesas page, so the expense panel it opens is visible.
            pgcPrincipal->setCurrentWidget(tabDespesas);
            btnNovoDespesa->click();
        }
        return true;
    default:
        return false;
    }
}

} // namespace kav
