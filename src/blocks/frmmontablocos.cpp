/*
 * Runs the "Montagem de Blocos" screen over table cadbloco keyed by codbloco: a searchable list of
 * blocks and a details area whose tabs hold the trip header ("Geral"), the block's kits and its
 * clients. editingCycle lists the steps for Novo, Editar, Salvar, Cancelar and Excluir, and
 * insertRow, afterInsert, afterEdit, beforePost and deleteRow carry the block-specific work;
 * abrirBloco loads expenses, receivables, kits and clients for the current code. Leaving a header
 * code field runs its check through eventFilter, which may open a lookup, fills the names beside
 * it and moves the focus on in trip order. The kit and client pages write totals into the block
 * row themselves and signal takeTotals, so the edited row rereads them.
 */
#include "blocks/frmmontablocos.h"

#include "app/fieldfactory.h"
#include "blocks/blockclientspage.h"
#include "blocks/blockkitspage.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/querygridmodel.h"
#include "lookups/lookupdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

// Each list names the steps run for one button, in order; Salvar and Excluir end with Step::List,
// Cancelar does not.
RegistryScreen::EditingCycle TfrmMontaBlocos::editingCycle()
{
    EditingCycle c;
    // Novo writes the block row at once, so its code exists for its kits and clients.
    c.novo = {Step::State, Step::Area, Step::Insert, Step::AfterInsert, Step::ShowDetails};
    c.editar = {Step::Edit, Step::State, Step::Area, Step::AfterEdit, Step::ShowDetails};
    c.salvar = {Step::Post, Step::State, Step::Area, Step::List};
    c.cancelar = {Step::Cancel, Step::State, Step::Area};
    c.excluir = {Step::Delete, Step::State, Step::Area, Step::List};
    c.keys = Keys::BaseThenOwn;
    return c;
}

TfrmMontaBlocos::TfrmMontaBlocos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadbloco"), QStringLiteral("codbloco"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmMontaBlocos"));
    setWindowTitle(QStringLiteral("Montagem de Blocos"));

    pgcDetalhes = new QTabWidget;
    pgcDetalhes->setObjectName(QStringLiteral("pgcDetalhes"));
    buildPages(Pages::DetailsThenList, pgcDetalhes, true);
    tabGeral = new QWidget;
    tabGeral->setObjectName(QStringLiteral("tabGeral"));
    pgcDetalhes->addTab(tabGeral, QStringLiteral("Geral"));
    // The kits page is both tabKits and kitsPage, one widget under two names; the clients page
    // likewise.
    kitsPage = new BlockKitsPage(context);
    tabKits = kitsPage;
    pgcDetalhes->addTab(kitsPage, QStringLiteral("Kits do Bloco"));
    clientsPage = new BlockClientsPage(context);
    tabClientes = clientsPage;
    pgcDetalhes->addTab(clientsPage, QStringLiteral("Clientes"));
    // Both pages report totals they already wrote; takeTotals rereads them into the row in edit.
    connect(kitsPage, &BlockKitsPage::totalsChanged, this, &TfrmMontaBlocos::takeTotals);
    connect(clientsPage, &BlockClientsPage::totalsChanged, this, &TfrmMontaBlocos::takeTotals);

    buildGeral();
    buildListing();

    // Created without columns; abrirBloco fills them through the store for each block opened.
    qryDespesas = new QueryGridModel(context.conexao, {}, this);
    qryEntradas = new QueryGridModel(context.conexao, {}, this);

    // Each move in the table refreshes the route, representative, vehicle and promotion names from
    // the new row's codes.
    connect(tbl, &LiveTable::currentChanged, this, &TfrmMontaBlocos::showHeaderNames);
    // The list is filled first, with empty search text and Descrição as the filter, then the table
    // opens.
    edtPesquisaChange();
    openTable();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
    pgcDetalhes->setCurrentWidget(tabGeral);
}

void TfrmMontaBlocos::buildGeral()
{
    const auto upper = CaseValidator::Case::Upper;
    FieldFactory fields(tabGeral, &binder());
    using Kind = FieldBinder::Kind;
    edtDescricao = fields.edit({.name = "edtDescricao", .caption = "Descrição:",
                                .column = "descricao", .width = 300, .maxLength = 100,
                                .letterCase = upper});
    edtCodRota = fields.edit({.name = "edtCodRota", .caption = "Rota:", .column = "codrota",
                              .width = 60},
                             Kind::Integer);
    lblRota = fields.shown({.name = "lblRota", .width = 220});
    edtCodRepresentante = fields.edit({.name = "edtCodRepresentante",
                                       .caption = "Representante:", .column = "codfunc",
                                       .width = 60},
                                      Kind::Integer);
    lblRepresentante = fields.shown({.name = "lblRepresentante", .width = 260});
    edtQtKits = fields.edit({.name = "edtQtKits", .caption = "Qtd. de Kits", .column = "qtkits",
                             .width = 60},
                            Kind::Integer);
    edtCodVeiculo = fields.edit({.name = "edtCodVeiculo", .caption = "Veículo:",
                                 .column = "codveiculo", .width = 60},
                                Kind::Integer);
    lblPlaca = fields.shown({.name = "lblPlaca", .width = 90});
    lblVeiculo = fields.shown({.name = "lblVeiculo", .width = 260});
    dtSaida = fields.datePicker({.name = "dtSaida", .caption = "Data de Saída:",
                                 .column = "dtsaida"});
    dtVolta = fields.datePicker({.name = "dtVolta", .caption = "Data da Volta:",
                                 .column = "dtvolta"});

    gbQuilometragem = new QGroupBox(QStringLiteral("Quilometragem do Veículo"), tabGeral);
    gbQuilometragem->setObjectName(QStringLiteral("gbQuilometragem"));
    FieldFactory km(gbQuilometragem, &binder());
    edtKmInicial = km.money({.name = "edtKmInicial", .caption = "Inicial:",
                             .column = "kmveiculoinicial", .width = 100});
    edtKmFinal = km.money({.name = "edtKmFinal", .caption = "Final:",
                           .column = "kmveiculofinal", .width = 100});
    auto *kmRow = new QHBoxLayout(gbQuilometragem);
    for (QLineEdit *box : {edtKmInicial, edtKmFinal}) {
        kmRow->addWidget(km.labelOf(box));
        kmRow->addWidget(box);
    }
    edtCodPromocao = fields.edit({.name = "edtCodPromocao", .caption = "Promoção",
                                  .column = "codpromocao", .width = 60},
                                 Kind::Integer);
    lblPromocao = fields.shown({.name = "lblPromocao", .width = 300});
    // Validators hold these boxes to whole numbers from 0 to 999999999.
    for (QLineEdit *code : {edtCodRota, edtCodRepresentante, edtCodVeiculo, edtCodPromocao,
                            edtQtKits})
        code->setValidator(new QIntValidator(0, 999999999, code));

    // Three rows: a caption over its field, the looked-up names beside or below.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // Each logical row takes three grid rows: caption at row × 3, the field with its beside label
    // at row × 3 + 1, the below label at row × 3 + 2; row 1 thus uses grid rows 3 to 5.
    const auto place = [&](QWidget *field, int row, int column, QWidget *beside = nullptr,
                           QWidget *below = nullptr) {
        grid->addWidget(fields.labelOf(field), row * 3, column);
        auto *line = new QHBoxLayout;
        line->addWidget(field);
        if (beside)
            line->addWidget(beside);
        line->addStretch();
        grid->addLayout(line, row * 3 + 1, column);
        if (below)
            grid->addWidget(below, row * 3 + 2, column);
    };
    place(edtDescricao, 0, 0);
    place(edtCodRota, 0, 1, lblRota);
    place(edtCodRepresentante, 0, 2, nullptr, lblRepresentante);
    place(edtQtKits, 0, 3);
    place(edtCodVeiculo, 1, 0, lblPlaca, lblVeiculo);
    place(dtSaida, 1, 1);
    place(dtVolta, 1, 2);
    // Grid rows 6 and 7 are the caption and field rows of logical row 2, so the mileage box sits
    // in column 0 beside the promotion field in column 1.
    grid->addWidget(gbQuilometragem, 6, 0, 2, 1);
    place(edtCodPromocao, 2, 1, nullptr, lblPromocao);
    grid->setColumnStretch(4, 1);
    auto *page = new QVBoxLayout(tabGeral);
    page->addLayout(grid);
    page->addStretch();

    // Tab runs in this list's order, so from edtCodRota it reaches dtVolta before dtSaida; Enter
    // on dtSaida goes to dtVolta in FormKeyDown.
    const QList<QWidget *> order = {edtDescricao, edtCodRota, dtVolta,        dtSaida,
                                    edtKmInicial, edtKmFinal, edtCodVeiculo, edtQtKits,
                                    edtCodPromocao, edtCodRepresentante};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Leaving any of these five fields reaches eventFilter, which runs the field's check.
    for (QWidget *field : {edtDescricao, edtCodRota, edtCodRepresentante, edtCodVeiculo,
                           edtCodPromocao})
        field->installEventFilter(this);
    // A changed return date recomputes diastrabalhados; a changed departure date alone does not.
    connect(dtVolta, &QDateEdit::dateChanged, this, &TfrmMontaBlocos::dtVoltaChange);
    connect(dtVolta, &QDateEdit::editingFinished, this, &TfrmMontaBlocos::dtVoltaDone);
    // A day picked in the calendar: after the calendar has closed.
    connect(dtVolta->calendarWidget(), &QCalendarWidget::clicked, this,
            &TfrmMontaBlocos::dtVoltaDone, Qt::QueuedConnection);
    connect(dtVolta->calendarWidget(), &QCalendarWidget::activated, this,
            &TfrmMontaBlocos::dtVoltaDone, Qt::QueuedConnection);
}

void TfrmMontaBlocos::buildListing()
{
    FieldFactory fields(listHeader());
    edtPesquisa = fields.edit({.name = "edtPesquisa", .caption = "Pesquisar:", .width = 400,
                               .letterCase = CaseValidator::Case::Upper});
    rgFiltro = fields.radios({.name = "rgFiltro", .caption = "Filtrar por:"},
                             {{"Descrição", {}}, {"Código do Bloco", {}}, {"Representante", {}},
                              {"Rota", {}}},
                             {}, 2);
    // Button ids are read as BlockFilter values here and in edtPesquisaChange, so the radios keep
    // the enum's order: Descrição 0, Código do Bloco 1, Representante 2, Rota 3.
    rgFiltro->button(int(blocks::BlockFilter::Descricao))->setChecked(true);
    auto *search = new QVBoxLayout;
    search->addWidget(fields.labelOf(edtPesquisa));
    search->addWidget(edtPesquisa);
    search->addStretch();
    auto *header = new QHBoxLayout(listHeader());
    header->setContentsMargins(0, 0, 0, 0);
    header->addLayout(search);
    header->addWidget(fields.boxOf(rgFiltro));
    header->addStretch();

    using F = GridColumn::Format;
    // Each column gives the query column, its caption, a width and a display format; from
    // vlvendido on, all but usuario use the column name as caption.
    QList<GridColumn> columns = {
        {"codbloco", "Código", 60, F::Integer},
        {"bloco", "Descrição", 220},
        {"codrota", "Cód. Rota", 70, F::Integer},
        {"rota", "Rota", 160},
        {"codfunc", "Cód. Revendedor", 100, F::Integer},
        {"nome", "Revendedor", 200},
        {"codveiculo", "Cód. Veiculo", 80, F::Integer},
        {"veiculo", "Desc. Veiculo", 160},
        {"kmveiculoinicial", "Km. Inicial", 90, F::Quantity},
        {"kmveiculofinal", "Km. Final", 90, F::Quantity},
        {"dtsaida", "Dt. Saída", 80, F::Date},
        {"dtvolta", "Dt. Retorno", 80, F::Date},
        {"vldepositado", "Vl. Depositado", 100, F::Money},
        {"vlemmaos", "Vl. Em Mãos", 100, F::Money},
        {"totaldespesas", "Vl. Total de Despesas", 130, F::Money},
        {"vldiaria", "Vl. Diaria", 90, F::Money},
        {"diastrabalhados", "Qt. Dias Trabalhados", 120, F::Integer},
        {"percentcomissao", "% de Comissão", 90, F::Quantity},
        {"percentrepasse", "% Repasse", 80, F::Quantity},
        {"qtkits", "Qt. de Kits", 80, F::Integer},
        {"vlkits", "Vl. Total dos Kits", 110, F::Money},
        {"vlkitszb", "Vl. Kits ZB", 90, F::Money},
        {"vldevolucao", "Vl. Devolvido", 100, F::Money}};
    for (const char *money : {"vlvendido", "vlvendidozb", "vlrecebido", "vlrepassado"})
        columns.append({money, money, 90, F::Money});
    for (const char *count : {"qtpecastrocadas", "qtpecasdefeitos"})
        columns.append({count, count, 90, F::Quantity});
    for (const char *money : {"vlpecastrocadas", "vlpecasdefeitos"})
        columns.append({money, money, 90, F::Money});
    columns.append({"codusur", "codusur", 60, F::Integer});
    columns.append({"usuario", "Usuário", 90});
    columns.append({"dtmontagem", "dtmontagem", 80, F::Date});
    columns.append({"hrmontagem", "hrmontagem", 70});
    columns.append({"statuscombustivel", "statuscombustivel", 90});
    columns.append({"dtprestacaodecontas", "dtprestacaodecontas", 90, F::Date});
    columns.append({"codusurpretacaodecontas", "codusurpretacaodecontas", 60, F::Integer});
    columns.append({"vlrepasserecuperado", "vlrepasserecuperado", 90, F::Money});
    columns.append({"vltotal", "vltotal", 90, F::Money});
    qryBlocos = new QueryGridModel(m_context.conexao, columns, this);
    setListModel(qryBlocos);
    setTabOrder(edtPesquisa, DBGrid1);
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmMontaBlocos::edtPesquisaChange);
}

void TfrmMontaBlocos::edtPesquisaChange()
{
    // Changing the choice alone does not run the search; the next change of the text does.
    guard([this] {
        const int chosen = rgFiltro->checkedId();
        // No radio checked gives checkedId −1, which searches by Descrição (0).
        m_store.showBlocks(*qryBlocos, blocks::BlockFilter(chosen < 0 ? 0 : chosen),
                           edtPesquisa->text());
    });
}

void TfrmMontaBlocos::setDetailAreaEnabled(bool enabled)
{
    // Locking or unlocking the details area also turns typing on the kit and client pages off or
    // on.
    RegistryScreen::setDetailAreaEnabled(enabled);
    kitsPage->setEditable(enabled);
    clientsPage->setEditable(enabled);
}

void TfrmMontaBlocos::insertRow()
{
    // Written at once, dated today and not yet saved, so the list does not show it until
    // Salvar.
    tbl->locate(m_store.createBlock());
    // The new row is found by its key and put in edit, so the Novo steps after this work on it.
    tbl->edit();
}

void TfrmMontaBlocos::afterInsert()
{
    // The true flag goes to the clients page alone; the fresh block's details are loaded before
    // its description is typed.
    abrirBloco(tbl->key().toLongLong(), true);
    pgcDetalhes->setCurrentWidget(tabGeral);
    moveFocusTo(edtDescricao);
}

void TfrmMontaBlocos::afterEdit()
{
    abrirBloco(tbl->key().toLongLong(), true);
    pgcDetalhes->setCurrentWidget(tabGeral);
    moveFocusTo(edtDescricao);
}

void TfrmMontaBlocos::beforePost()
{
    // Each Salvar marks the block active before the row is posted.
    tbl->setValue(QStringLiteral("ativo"), QStringLiteral("S"));
}

void TfrmMontaBlocos::deleteRow()
{
    const qint64 codbloco = tbl->key().toLongLong();
    // A block the store refuses to delete is reported as a warning with the store's own message.
    const blocks::BlockDeletion deletion = m_store.deleteBlock(codbloco);
    if (!deletion.deleted) {
        m_context.dialogs.message(QStringLiteral("Atenção"), deletion.message,
                                  Dialogs::Icon::Warning);
        abortSilently();
    }
    // The row is gone: stand on the next block, or the first.
    if (tbl->isEditing())
        tbl->cancel();
    // With no next row the first is taken; an empty table opens block 0, which the kits page shows
    // as nothing.
    if (!tbl->next())
        tbl->first();
    abrirBloco(tbl->isEmpty() ? 0 : tbl->key().toLongLong(), false);
}

void TfrmMontaBlocos::rowOpened()
{
    // Opening a row from the list loads its block without positioning the client form and shows
    // Geral.
    abrirBloco(tbl->key().toLongLong(), false);
    pgcDetalhes->setCurrentWidget(tabGeral);
}

void TfrmMontaBlocos::abrirBloco(qint64 codbloco, bool positionClientForm)
{
    // Expenses, their total (kept in m_expenseTotal) and receivables come from the store; the kits
    // and clients pages then load their own parts of the same block.
    m_store.showExpenses(*qryDespesas, codbloco);
    m_expenseTotal = m_store.expenseTotal(codbloco);
    m_store.showReceivables(*qryEntradas, codbloco);
    kitsPage->showBlock(codbloco);
    clientsPage->showBlock(codbloco, positionClientForm);
}

void TfrmMontaBlocos::takeTotals(const blocks::BlockTotals &)
{
    // The pages wrote these into the block row already; the row being edited here takes them
    // as stored, so Salvar neither writes older ones back nor takes them for another
    // workstation's change.
    if (!tbl->isEditing())
        return;
    // The signalled totals are not used: the six columns are read back from the database, then the
    // bound fields, such as the kit count, show them.
    guard([&] {
        tbl->rereadColumns({QStringLiteral("vlvendido"), QStringLiteral("vltotal"),
                            QStringLiteral("vldevolucao"), QStringLiteral("totaldespesas"),
                            QStringLiteral("vlkits"), QStringLiteral("qtkits")});
        binder().load();
    });
}

void TfrmMontaBlocos::showHeaderNames()
{
    // A lookup that finds no row leaves its label empty.
    const auto text = [](const std::optional<QSqlRecord> &row, const char *column) {
        return row ? row->value(QLatin1String(column)).toString() : QString();
    };
    const auto codeOf = [this](const char *column) {
        return tbl->value(QLatin1String(column)).toLongLong();
    };
    guard([&] {
        lblRota->setText(text(m_store.route(codeOf("codrota")), "Descricao"));
        lblRepresentante->setText(text(m_store.representative(codeOf("codfunc")), "nome"));
        const auto vehicle = m_store.vehicle(codeOf("codveiculo"));
        lblPlaca->setText(text(vehicle, "placa"));
        lblVeiculo->setText(text(vehicle, "descricao"));
        lblPromocao->setText(text(m_store.promotion(codeOf("codpromocao")), "descricao"));
    });
}

// Returns true at once when the field holds a code whose record exists. Otherwise, for a blank
// field or an unknown code such as 7, the lookup of that kind opens modally; a pick writes the
// code into the box and the row and returns true, while closing without a pick returns false and
// leaves the box as it was.
bool TfrmMontaBlocos::checkCode(QLineEdit *field, const QString &column, LookupKind kind,
                                const std::function<std::optional<QSqlRecord>(qint64)> &read)
{
    if (const auto code = blocks::codeToLoad(field->text())) {
        if (read(*code))
            return true;
    }
    bool picked = false;
    LookupDialog lookup(m_context, kind, this);
    lookup.setPushTarget([&](const QString &code) {
        field->setText(code);
        // setText is not typing: the row takes the code here.
        tbl->setValue(column, code.toLongLong());
        picked = true;
    });
    lookup.exec();
    // The modal lookup has closed; the screen's window is brought forward and made active again
    // before the focus moves on.
    window()->raise();
    window()->activateWindow();
    return picked;
}

void TfrmMontaBlocos::edtCodRotaExit()
{
    // Whatever the check returns, the names refresh and the focus moves on to the representative.
    guard([this] {
        checkCode(edtCodRota, QStringLiteral("codrota"), LookupKind::Rota,
                  [this](qint64 code) { return m_store.route(code); });
        showHeaderNames();
        moveFocusTo(edtCodRepresentante);
    });
}

void TfrmMontaBlocos::edtCodRepresentanteExit()
{
    guard([this] {
        checkCode(edtCodRepresentante, QStringLiteral("codfunc"), LookupKind::Representante,
                  [this](qint64 code) { return m_store.representative(code); });
        showHeaderNames();
        moveFocusTo(edtCodVeiculo);
    });
}

void TfrmMontaBlocos::edtCodVeiculoExit()
{
    guard([this] {
        const bool found = checkCode(edtCodVeiculo, QStringLiteral("codveiculo"),
                                     LookupKind::Veiculo,
                                     [this](qint64 code) { return m_store.vehicle(code); });
        // The trip starts from the mileage the vehicle has now.
        QVariant km = 0;
        // Nothing found or picked writes 0; otherwise the vehicle is read again by the code now in
        // the box, which a pick may have changed.
        if (found) {
            if (const auto vehicle = m_store.vehicle(edtCodVeiculo->text().toLongLong()))
                km = vehicle->value(QStringLiteral("kilometragem"));
        }
        tbl->setValue(QStringLiteral("kmveiculoinicial"), km);
        // The mileage went into the row directly, so the bound fields are reloaded to show it in
        // edtKmInicial.
        binder().load();
        showHeaderNames();
        moveFocusTo(dtSaida);
    });
}

void TfrmMontaBlocos::edtCodPromocaoExit()
{
    guard([this] {
        checkCode(edtCodPromocao, QStringLiteral("codpromocao"), LookupKind::Promocao,
                  [this](qint64 code) { return m_store.promotion(code); });
        showHeaderNames();
    });
}

void TfrmMontaBlocos::dtVoltaChange()
{
    // Only while editing with the details area open, and only when both dates read.
    if (!tbl->isEditing() || !detailArea()->isEnabled())
        return;
    const QDate departure = pickedDate(dtSaida);
    const QDate comeback = pickedDate(dtVolta);
    if (!departure.isValid() || !comeback.isValid())
        return;
    guard([&] {
        // Departure on the 10th and return on the 14th write 4 days; a same-day trip writes 0.
        tbl->setValue(QStringLiteral("diastrabalhados"), blocks::tripDays(departure, comeback));
    });
}

void TfrmMontaBlocos::dtVoltaDone()
{
    // Once the return date is picked or typed in full, the promotion comes next; a date being
    // typed keeps the focus until it is complete.
    if (tbl->isEditing() && detailArea()->isEnabled() && pickedDate(dtVolta).isValid())
        moveFocusTo(edtCodPromocao);
}

// Walks the focus chain from the page until it comes back round, and focuses the first descendant
// that is enabled, visible and takes Tab focus; with none, the focus stays where it is.
void TfrmMontaBlocos::focusFirstFieldOf(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisible()
            && (w->focusPolicy() & Qt::TabFocus)) {
            moveFocusTo(w);
            return;
        }
    }
}

void TfrmMontaBlocos::moveFocusTo(QWidget *widget)
{
    // Raised while focusing so eventFilter ignores the FocusOut this causes and runs no field
    // check.
    m_movingFocus = true;
    widget->setFocus(Qt::TabFocusReason);
    m_movingFocus = false;
    // Text selected so typing replaces it.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
}

bool TfrmMontaBlocos::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field is checked only while a row is edited and the details area is open.
    if (event->type() == QEvent::FocusOut && !m_movingFocus && !m_checking && tbl->isEditing()
        && detailArea()->isEnabled()) {
        // A message box or a menu taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Set while a check runs, so a focus change during it starts no nested check.
            m_checking = true;
            // Leaving the description always goes to the route field, wherever the focus was
            // heading.
            if (watched == edtDescricao)
                moveFocusTo(edtCodRota);
            else if (watched == edtCodRota)
                edtCodRotaExit();
            else if (watched == edtCodRepresentante)
                edtCodRepresentanteExit();
            else if (watched == edtCodVeiculo)
                edtCodVeiculoExit();
            else if (watched == edtCodPromocao)
                edtCodPromocaoExit();
            m_checking = false;
        }
    }
    // The base filter sees every event, checked or not.
    return RegistryScreen::eventFilter(watched, event);
}

bool TfrmMontaBlocos::claimsShortcut(const QKeyEvent *event) const
{
    // The screen claims exactly the keys the clients page claims as its save key.
    return clientsPage->claimsSaveKey(event);
}

bool TfrmMontaBlocos::FormKeyDown(QKeyEvent *event)
{
    QWidget *focused = QApplication::focusWidget();
    // Ctrl+PgDn and Ctrl+PgUp step through "Geral", "Kits do Bloco" and "Clientes", so a whole
    // trip is typed without the mouse (the main window keeps Ctrl+Tab for its screens).
    const bool nextPage = event->key() == Qt::Key_PageDown;
    // Only on the details page with its area enabled; otherwise the key falls through to the
    // handlers below.
    if ((event->modifiers() & Qt::ControlModifier) && (nextPage || event->key() == Qt::Key_PageUp)
        && pgcPrincipal->currentWidget() == tabDetalhes && detailArea()->isEnabled()) {
        // Changing the page is not leaving a field for the next: the fields' checks, which may
        // open a lookup, wait until the user comes back and leaves the field.
        pgcDetalhes->tabBar()->setFocus(Qt::PopupFocusReason);
        const int count = pgcDetalhes->count();
        // Adding count − 1 steps back without going negative: with three tabs, PgUp on Geral (0)
        // gives (0 + 2) % 3 = 2, Clientes, and PgDn on Clientes gives 0.
        pgcDetalhes->setCurrentIndex((pgcDetalhes->currentIndex() + (nextPage ? 1 : count - 1))
                                     % count);
        QWidget *page = pgcDetalhes->currentWidget();
        // Each page starts where its work starts: the kit code, the client kits' first button.
        if (page == kitsPage && kitsPage->edtCodKit->isEnabled())
            moveFocusTo(kitsPage->edtCodKit);
        else if (page == clientsPage && clientsPage->btnAdicionarCliente->isEnabled())
            moveFocusTo(clientsPage->btnAdicionarCliente);
        else
            focusFirstFieldOf(page);
        return true;
    }
    // Enter on the departure date goes on to the return date, the way the trip is written
    // down; Tab keeps the fields' own order.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focused == dtSaida && !(event->modifiers() & Qt::ShiftModifier)
        && detailArea()->isEnabled()) {
        moveFocusTo(dtVolta);
        return true;
    }
    // Keys in a page go to that page first; what it does not take reaches RegistryScreen.
    if (focused && kitsPage->isAncestorOf(focused) && kitsPage->keyDown(event))
        return true;
    if (focused && clientsPage->isAncestorOf(focused) && clientsPage->keyDown(event))
        return true;
    return RegistryScreen::FormKeyDown(event);
}

} // namespace kav
