/*
 * Runs the clients registry. The constructor puts the Dados Pessoais and Análise de Crédito pages
 * ahead of the list and builds every page. It wires the listing's controls and the table's
 * signals, opens the table, then fills the city and seller pickers and the full listing. The
 * listing uses one paged model per sort order; models are cached in m_listModels and swapped into
 * the grid when the search's order changes. Each change of the table's current row or state
 * reloads the receivables grids and the credit summary. The base's hooks add the person-type
 * question, the date check, the user stamp and the search field's Down key.
 */
#include "registries/frmcadclientes.h"

#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/programlauncher.h"
#include "core/signedinuser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace kav {

// Static because the constructor needs it in its initializer list, before the base is built.
RegistryScreen::EditingCycle TfrmCadClientes::editingCycle()
{
    EditingCycle c;
    // AfterInsert comes after ShowDetails, so askPersonType can focus the CPF or CNPJ edit on a
    // page that is already showing.
    c.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails, Step::AfterInsert};
    c.editar = {Step::State, Step::Area, Step::Edit, Step::ShowDetails};
    c.salvar = {Step::State, Step::Post, Step::Area};
    c.cancelar = {Step::State, Step::Area, Step::Cancel};
    c.excluir = {Step::Area, Step::State, Step::Delete};
    // OwnOnly: the screen's own key map applies, and FormKeyDown below decides when to call the
    // base's keys.
    c.keys = Keys::OwnOnly;
    return c;
}

TfrmCadClientes::TfrmCadClientes(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadClientes"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    buildPages();
    // The client's pages come before the list.
    tabDadosPessoais = addPage(QStringLiteral("Dados Pessoais"), pgcPrincipal->indexOf(tabListagem));
    // indexOf is asked again after the first insert. The list has moved one place on, so this page
    // lands after Dados Pessoais and still before the list.
    tabAnaliseCredito = addPage(QStringLiteral("Análise de Crédito"),
                                pgcPrincipal->indexOf(tabListagem));

    // The builders create every widget the connects below use, so they must run first; until then
    // those pointers are null.
    buildDetails();
    buildPersonalData();
    buildCreditAnalysis();
    buildListing();

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadClientes::edtBuscaChange);
    connect(chkCidade, &QCheckBox::toggled, this, &TfrmCadClientes::chkCidadeClick);
    connect(chkVendedor, &QCheckBox::toggled, this, &TfrmCadClientes::chkVendedorClick);
    connect(btnTracarMapa, &QPushButton::clicked, this, &TfrmCadClientes::btnTracarMapaClick);
    connect(cbxCidade, &QComboBox::currentTextChanged, lblCidade, &QLabel::setText);
    connect(cbxVendedor, &QComboBox::currentTextChanged, lblVendedor, &QLabel::setText);
    // A new current row or a change of state both reload the credit analysis, for example entering
    // Insert, which clears it.
    connect(tbl, &LiveTable::currentChanged, this, &TfrmCadClientes::refreshCreditAnalysis);
    connect(tbl, &LiveTable::stateChanged, this, &TfrmCadClientes::refreshCreditAnalysis);

    // The table first: a table lacking a column of the fields says so before the list reads it.
    openTable();
    guard([this] {
        fillPickers();
        showListing(std::nullopt);
    });
    // Called directly once, so the map button and summary match the row the table opened on.
    refreshCreditAnalysis();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadClientes::fillPickers()
{
    for (const QVariant &city : m_store.cities())
        cbxCidade->addItem(city.toString());
    for (const ClientStore::Seller &seller : m_store.sellers())
        cbxVendedor->addItem(seller.name, seller.code);
    // An empty picker gets index -1, and searchOptions then leaves that filter out.
    cbxCidade->setCurrentIndex(cbxCidade->count() > 0 ? 0 : -1);
    cbxVendedor->setCurrentIndex(cbxVendedor->count() > 0 ? 0 : -1);
}

void TfrmCadClientes::afterInsert()
{
    askPersonType();
}

void TfrmCadClientes::askPersonType()
{
    // The choice holds until the next Novo, also for the clients edited meanwhile.
    const bool natural = m_context.dialogs.message(QStringLiteral("Atenção"),
                                                   QStringLiteral("Esse cliente é PESSOA FÍSICA?"),
                                                   Dialogs::Icon::Question,
                                                   Dialogs::Yes | Dialogs::No, Dialogs::Yes)
                         == Dialogs::Yes;
    // Yes enables only CPF and No enables only CNPJ; pressing Enter picks the default, Yes.
    edtCPF->setEnabled(natural);
    edtCNPJ->setEnabled(!natural);
    (natural ? edtCPF : edtCNPJ)->setFocus();
}

void TfrmCadClientes::requireValidDates()
{
    // The binder keeps a half-typed date as no date at all; say so instead of losing it.
    for (QLineEdit *edit : std::as_const(m_dateFields)) {
        // Read-only dates and empty masks are skipped, so only a partly typed or impossible date
        // is reported.
        if (edit->isReadOnly() || FieldBinder::maskedValue(edit).isNull())
            continue;
        if (!parseDate(edit->text()).isValid()) {
            // The date fields all come from the details page, so switching there makes the focused
            // edit visible.
            pgcPrincipal->setCurrentWidget(tabDetalhes);
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("A data %1 não é válida. Digite a data "
                                                     "no formato dd/mm/aaaa ou deixe o campo "
                                                     "vazio.")
                                          .arg(edit->text()),
                                      Dialogs::Icon::Warning);
            edit->setFocus();
            abortSilently();
        }
    }
}

void TfrmCadClientes::beforePost()
{
    // Runs first, so an invalid date stops the save before the row gets its user stamp.
    requireValidDates();
    // Only a new row is stamped, and only when someone is signed in; an edited row keeps the user
    // who created it.
    if (tbl->state() == LiveTable::State::Insert && m_context.user.isSignedIn()) {
        tbl->setValue(QStringLiteral("usuario"), m_context.user.login);
        tbl->setValue(QStringLiteral("codusuario"), m_context.user.code.toInt());
    }
}

ClientSearchOptions TfrmCadClientes::searchOptions() const
{
    ClientSearchOptions options;
    // With no filter button checked, checkedId gives -1, which is clamped to 0.
    options.filter = ClientFilter(std::max(0, rgFiltros->checkedId()));
    options.text = edtBusca->text();
    // A city counts only when its box is ticked and a city is selected; the seller filter below
    // works the same way, using the seller's code.
    if (chkCidade->isChecked() && cbxCidade->currentIndex() >= 0)
        options.city = cbxCidade->currentText();
    if (chkVendedor->isChecked() && cbxVendedor->currentIndex() >= 0)
        options.seller = cbxVendedor->currentData().toLongLong();
    return options;
}

void TfrmCadClientes::showListing(const std::optional<ClientSearchOptions> &search)
{
    // The paged model's order is fixed, so each order keeps a model of its own.
    const QStringList order = search ? ClientStore::searchOrder(search->filter)
                                     : ClientStore::allClientsOrder();
    // The key is the order's column names joined by commas, so equal orders share one model.
    const QString key = order.join(u',');
    PagedQueryModel *model = m_listModels.value(key);
    if (!model) {
        model = new PagedQueryModel(m_context.conexao, clientListingColumns(), order, this);
        m_listModels.insert(key, model);
    }
    // The model left behind is cleared, so a cached model holds no rows while it is not shown.
    if (model != qryLista) {
        if (qryLista)
            qryLista->clear();
        qryLista = model;
        setListModel(qryLista);
    }
    // On a failed query, the grid and count are emptied before the error goes on to the caller's
    // guard, so no stale listing stays on screen.
    try {
        if (search)
            m_store.showClients(*qryLista, *search);
        else
            m_store.showAllClients(*qryLista);
    } catch (...) {
        qryLista->clear();
        lblQuantidade->clear();
        throw;
    }
    // As on any grid, a fresh result stands on its first row; Down in the search field moves on
    // from there.
    if (qryLista->rowCount() > 0)
        DBGrid1->setCurrentIndex(qryLista->index(0, 0));
    const QString quantity = QStringLiteral("Quantidade: %1").arg(qryLista->rowCount());
    // The text is set only when it differs, which spares a repaint on keystrokes that leave the
    // count the same.
    if (lblQuantidade->text() != quantity)
        lblQuantidade->setText(quantity);
}

void TfrmCadClientes::edtBuscaChange(const QString &)
{
    // Each keystroke runs the query again with the current options.
    guard([this] { showListing(searchOptions()); });
}

void TfrmCadClientes::chkCidadeClick(bool checked)
{
    cbxCidade->setEnabled(checked);
}

void TfrmCadClientes::chkVendedorClick(bool checked)
{
    // Unlike the city picker, the seller picker stays disabled while the seller list is empty.
    cbxVendedor->setEnabled(checked && cbxVendedor->count() > 0);
}

void TfrmCadClientes::refreshCreditAnalysis()
{
    // The map needs a saved client, so the button works only while browsing a table that has rows.
    const bool browsingClient = tbl->state() == LiveTable::State::Browse && !tbl->isEmpty();
    btnTracarMapa->setEnabled(browsingClient);
    guard([this] {
        // A row being inserted has no key yet, so it is treated like an empty table: grids cleared
        // and an empty summary.
        const QVariant key = tbl->state() == LiveTable::State::Insert ? QVariant() : tbl->key();
        if (key.isNull() || tbl->isEmpty()) {
            qryAbertas->clear();
            qryQuitadas->clear();
            showCreditSummary({}, {});
            return;
        }
        m_store.showOpenReceivables(*qryAbertas, key);
        m_store.showPaidReceivables(*qryQuitadas, key);
        showCreditSummary(m_store.creditSummary(key),
                          tbl->value(QStringLiteral("obs")).toString());
    });
}

void TfrmCadClientes::showCreditSummary(const ClientCreditSummary &summary, const QString &obs)
{
    edtDtUltServico->setText(formatDate(summary.lastServiceDate));
    // A missing last value leaves the edit blank, not showing zero.
    edtVlUltServico->setText(summary.lastServiceValue ? formatMoney(*summary.lastServiceValue)
                                                      : QString());
    edtTotalServicos->setText(formatMoney(summary.totalServices));
    edtTotalAtraso->setText(formatMoney(summary.overdue));
    edtMaxAtraso->setText(formatDaysOverdue(summary.maxDaysOverdue));
    edtTotalAberto->setText(formatMoney(summary.open));
    edtTotalQuitado->setText(formatMoney(summary.paid));
    edtQtAtrasados->setText(QString::number(summary.overdueCount));
    memObs->setPlainText(obs);
}

void TfrmCadClientes::btnTracarMapaClick()
{
    // During an edit the row's address may not be saved yet, so the click is ignored.
    if (tbl->isEditing() || tbl->isEmpty())
        return;
    auto column = [this](const char *name) {
        return tbl->value(QString::fromLatin1(name)).toString();
    };
    const ClientAddress address{column("endereco"), column("numero"), column("bairro"),
                                column("cidade"), column("uf")};
    if (!address.isUsable()) {
        m_context.dialogs.message(QStringLiteral("Atenção"),
                                  QStringLiteral("Cadastre o endereço e a cidade do "
                                                 "cliente para traçar o mapa."),
                                  Dialogs::Icon::Warning);
        return;
    }
    const QUrl url = mapSearchUrl(address);
    // If the page cannot be opened, only a warning is shown and nothing else changes.
    if (!m_context.launcher.openWebPage(url)) {
        m_context.dialogs.message(QStringLiteral("Atenção"),
                                  QStringLiteral("Não foi possível abrir o mapa. Verifique se "
                                                 "há um navegador instalado."),
                                  Dialogs::Icon::Warning);
    }
}

// Returns true when the key was handled here.
bool TfrmCadClientes::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On the list Enter opens the row, as on every registry.
        if (QApplication::focusWidget() == DBGrid1)
            return RegistryScreen::FormKeyDown(event);
        // Elsewhere only Enter of the base keys: F3 and F12 belong to this screen's own map here.
        return baseKeyDown(event);
    case Qt::Key_Down:
        if (edtBusca->hasFocus() && qryLista && qryLista->rowCount() > 0) {
            // One row down from the current one, staying on the last.
            const QModelIndex current = DBGrid1->currentIndex();
            // Example: 5 rows, current row 4: min(5, 4) keeps row 4. With no current row, the
            // first row is chosen.
            const int row = current.isValid()
                                ? std::min(current.row() + 1, qryLista->rowCount() - 1)
                                : 0;
            DBGrid1->setFocus();
            DBGrid1->setCurrentIndex(qryLista->index(row, 0));
            return true;
        }
        // Returning false lets Down reach the focused widget as usual.
        return false;
    default: return RegistryScreen::FormKeyDown(event);
    }
}

} // namespace kav
