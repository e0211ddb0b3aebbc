/*
 * Builds and runs the products registry screen. The constructor lays out the detail page, with a
 * nested pricing tab, and the list tab, then opens the table and picks the starting record.
 * Leaving the description or a price box, while a row is being edited, runs price logic from
 * productlogic through eventFilter; each result updates the working prices and the boxes, or warns
 * and aborts. Every change to the search text, radio groups or check boxes reruns the ProductStore
 * search into the paged list model. beforePost turns the price texts back into numbers before the
 * row is saved.
 */
#include "registries/frmcadprodutos.h"

#include "app/fieldfactory.h"
#include "core/pagedquerymodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

// The same column names bind the price boxes and are used by setPriceBox and beforePost, so a box
// and its stored value always name the same column.
const QString kPunit = QStringLiteral("punit");
const QString kPsugestao = QStringLiteral("psugestao");
const QString kPercomis = QStringLiteral("percomis");

} // namespace

// Novo ends by showing the details and calling afterInsert, so the focus set there lands on a
// visible page. Salvar posts before refreshing the list. Cancelar and Excluir act first and
// restore area and state afterwards.
RegistryScreen::EditingCycle TfrmCadProdutos::editingCycle()
{
    EditingCycle c;
    c.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails, Step::AfterInsert};
    c.editar = {Step::State, Step::Area, Step::ShowDetails, Step::Edit};
    c.salvar = {Step::State, Step::Area, Step::Post, Step::List};
    c.cancelar = {Step::Cancel, Step::Area, Step::State};
    c.excluir = {Step::Delete, Step::Area, Step::State};
    c.keys = Keys::OwnOnly;
    return c;
}

TfrmCadProdutos::TfrmCadProdutos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadprod"), QStringLiteral("codprod"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadProdutos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    buildPages();
    // With NoFocus, the tab bar drops out of the focus chain and Tab moves only between fields.
    pgcPrincipal->tabBar()->setFocusPolicy(Qt::NoFocus);

    buildDetails();
    buildList();

    // The table must be open before the guard below can move its cursor.
    openTable();
    // The record starts on the first product in description order.
    guard([this] {
        // When findNearest reports no match, first() is used instead.
        if (!tbl->findNearest(QStringLiteral("descricao"), QStringLiteral("")))
            tbl->first();
    });
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadProdutos::buildDetails()
{
    const auto upper = CaseValidator::Case::Upper;
    FieldFactory fields(detailArea(), &binder());
    lblCodigo = fields.shown({.name = "lblCodigo", .caption = "Código:", .column = "codprod",
                              .width = 80});
    edtDescricao = fields.edit({.name = "edtDescricao", .caption = "Produto:",
                                .column = "descricao", .width = 560, .maxLength = 80,
                                .letterCase = upper});
    edtReferencia = fields.edit({.name = "edtReferencia", .caption = "Referência:",
                                 .column = "Referencia", .width = 200, .maxLength = 20,
                                 .letterCase = upper});
    edtCodBarras = fields.edit({.name = "edtCodBarras", .caption = "Código de Barras:",
                                .column = "ean13", .width = 200, .maxLength = 20,
                                .letterCase = upper});

    // A fixed 420-pixel tab widget inside the detail area, with its tab bar also kept out of the
    // focus chain.
    pgcPrecificacao = new QTabWidget(detailArea());
    pgcPrecificacao->setObjectName(QStringLiteral("pgcPrecificacao"));
    pgcPrecificacao->tabBar()->setFocusPolicy(Qt::NoFocus);
    pgcPrecificacao->setFixedWidth(420);
    pgcPrecificacao->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tabPrecificacao = new QWidget;
    pgcPrecificacao->addTab(tabPrecificacao, QStringLiteral("Precificação <F9>"));
    FieldFactory prices(tabPrecificacao, &binder());
    edtPunit = prices.money({.name = "edtPunit", .caption = firmPriceCaption(), .column = kPunit,
                             .width = 120});
    edtPsugestao = prices.money({.name = "edtPsugestao", .caption = suggestedPriceCaption(),
                                 .column = kPsugestao, .width = 120});
    edtPercomis = prices.money({.name = "edtPercomis", .caption = commissionCaption(),
                                .column = kPercomis, .width = 120});
    // Lays out the three price rows inside the pricing tab only.
    prices.form({edtPunit, edtPsugestao, edtPercomis}, tabPrecificacao);

    // Reference and barcode share one form row; the row takes edtReferencia's label, and the
    // barcode brings its own label inline.
    auto *codes = new QHBoxLayout;
    codes->addWidget(edtReferencia);
    codes->addSpacing(16);
    codes->addWidget(fields.labelOf(edtCodBarras));
    codes->addWidget(edtCodBarras);
    codes->addStretch();

    QFormLayout *form = fields.form({lblCodigo, edtDescricao}, detailArea());
    form->addRow(fields.labelOf(edtReferencia), codes);
    form->addRow(QString(), pgcPrecificacao);

    // The chain runs description, barcode, firm price, suggested price, commission and then
    // reference, so Tab skips the reference after the description and reaches it last.
    setTabOrder(edtDescricao, edtCodBarras);
    setTabOrder(edtCodBarras, edtPunit);
    setTabOrder(edtPunit, edtPsugestao);
    setTabOrder(edtPsugestao, edtPercomis);
    setTabOrder(edtPercomis, edtReferencia);

    // Leaving a field runs its reading or computation.
    for (QLineEdit *edit : {edtDescricao, edtPunit, edtPsugestao, edtPercomis})
        edit->installEventFilter(this);
}

void TfrmCadProdutos::buildList()
{
    const auto upper = CaseValidator::Case::Upper;
    // No binder is given here, so the search widgets are not tied to table columns.
    FieldFactory fields(listHeader());
    edtBusca = fields.edit({.name = "edtBusca", .caption = "Digite a descrição do produto: ",
                            .width = 560, .maxLength = 80, .letterCase = upper});

    grpFiltros = fields.radios({.name = "grpFiltros", .caption = "Filtros:"},
                               {{"Descrição", {}}, {"Cód. Interno", {}}, {"Cód. Fabricante", {}},
                                {"Cód. Barras", {}}, {"Referência", {}}, {"Aplicação", {}},
                                {"Chassi", {}}, {"Cor Veículo", {}}},
                               {}, 4);
    // Starts the filter on "Descrição", so searchOptions sees a checked id from the first search.
    grpFiltros->button(0)->setChecked(true);
    grpTipoProduto = fields.radios({.name = "grpTipoProduto", .caption = "Tipo de Produto:"},
                                   {{"Serviço", {}}, {"Mercadoria", {}}, {"Imobilizado", {}},
                                    {"Todos", {}}},
                                   {}, 4);
    grpMateriaPrima = fields.radios({.name = "grpMateriaPrima", .caption = "Tipo de Produto:"},
                                    {{"Matéria-Prima", {}}, {"Produto Inacabado", {}},
                                     {"Produto Final", {}}, {"Todos", {}}},
                                    {}, 2);
    // Gives each radio group's box its own object name.
    const auto boxNamed = [&](QButtonGroup *group, const QString &name) {
        auto *box = static_cast<QGroupBox *>(fields.boxOf(group));
        box->setObjectName(name);
        return box;
    };
    rgFiltros = boxNamed(grpFiltros, QStringLiteral("rgFiltros"));
    rgTipoProduto = boxNamed(grpTipoProduto, QStringLiteral("rgTipoProduto"));
    rgMateriaPrima = boxNamed(grpMateriaPrima, QStringLiteral("rgMateriaPrima"));

    chkEstoque = fields.check({.name = "chkEstoque", .caption = "Somente com estoque"});
    chkEstoqueNegativo = fields.check({.name = "chkEstoqueNegativo",
                                       .caption = "Somente com estoque negativo"});
    chkNaoMostrarExcluidos = fields.check({.name = "chkNaoMostrarExcluidos",
                                           .caption = "Não Mostrar Excluídos"});
    chkSemDescricao = fields.check({.name = "chkSemDescricao",
                                    .caption = "Somente Produtos sem Descrição"});
    chkNaoMostrarVendidos = fields.check({.name = "chkNaoMostrarVendidos",
                                          .caption = "Não Mostrar Veículos Vendidos"});
    // The first list already hides deleted products and sold vehicles.
    chkNaoMostrarExcluidos->setChecked(true);
    chkNaoMostrarVendidos->setChecked(true);
    const QList<QCheckBox *> checks = {chkEstoque, chkEstoqueNegativo, chkNaoMostrarExcluidos,
                                       chkSemDescricao, chkNaoMostrarVendidos};
    auto *checkColumn = new QVBoxLayout;
    checkColumn->setSpacing(2);
    for (QCheckBox *box : checks)
        checkColumn->addWidget(box);
    checkColumn->addStretch();

    auto *search = new QHBoxLayout;
    search->addWidget(fields.labelOf(edtBusca));
    search->addWidget(edtBusca);
    search->addStretch();
    auto *filters = new QHBoxLayout;
    filters->addWidget(rgFiltros);
    filters->addWidget(rgTipoProduto);
    filters->addWidget(rgMateriaPrima);
    filters->addLayout(checkColumn);
    filters->addStretch();
    auto *header = new QVBoxLayout(listHeader());
    header->setContentsMargins(0, 0, 0, 0);
    header->addLayout(search);
    header->addLayout(filters);

    // The list pages through the query, in ProductStore::listOrder, showing these columns.
    qryLista = new PagedQueryModel(
        m_context.conexao,
        {{QStringLiteral("codprod"), QStringLiteral("Código"), 70, GridColumn::Format::Integer},
         {QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"), 120},
         {QStringLiteral("descricao"), QStringLiteral("Produtos"), 380},
         {QStringLiteral("VQchassi"), QStringLiteral("Chassi"), 150},
         {QStringLiteral("VQxCor"), QStringLiteral("Cor"), 120},
         {QStringLiteral("Referencia"), QStringLiteral("Referencia"), 120},
         {QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80, GridColumn::Format::Quantity},
         {QStringLiteral("aplicacao"), QStringLiteral("Aplicação"), 200}},
        ProductStore::listOrder(), this);
    setListModel(qryLista);

    setTabOrder(edtBusca, DBGrid1);

    // idClicked passes an int and toggled passes a bool; Qt drops the extra argument because
    // edtBuscaChange takes none, so every filter change reruns the same search.
    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadProdutos::edtBuscaChange);
    for (QButtonGroup *group : {grpFiltros, grpTipoProduto, grpMateriaPrima})
        connect(group, &QButtonGroup::idClicked, this, &TfrmCadProdutos::edtBuscaChange);
    for (QCheckBox *box : checks)
        connect(box, &QCheckBox::toggled, this, &TfrmCadProdutos::edtBuscaChange);
}

// Goes through setPriceBox, so during insert the default commission of 30 also reaches the row,
// not just the box.
void TfrmCadProdutos::afterInsert()
{
    setPriceBox(edtPercomis, kPercomis, QStringLiteral("30"));
    edtDescricao->setFocus();
}

// All boxes are read and checked in a first pass, and only the second pass writes them to tbl, so
// values are gathered for every box before any is written.
void TfrmCadProdutos::beforePost()
{
    // The price boxes are stored as they show, read back as numbers (1.234,50 is 1234.50).
    const QList<std::pair<QLineEdit *, QString>> boxes = {
        {edtPunit, kPunit}, {edtPsugestao, kPsugestao}, {edtPercomis, kPercomis}};
    const QList<QString> captions = {firmPriceCaption(), suggestedPriceCaption(),
                                     commissionCaption()};
    QVariantList values;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString text = boxes.at(i).first->text();
        if (text.trimmed().isEmpty()) {
            // A blank box is stored as a null double rather than zero.
            values << QVariant(QMetaType(QMetaType::Double));
            continue;
        }
        QString message;
        const auto value = readPriceBox(text, captions.at(i), &message);
        if (!value) {
            // The warning names the box by its caption, and the focus returns to that box.
            warn(message);
            boxes.at(i).first->setFocus();
            abortSilently();
        }
        values << *value;
    }
    for (qsizetype i = 0; i < boxes.size(); ++i)
        tbl->setValue(boxes.at(i).second, values.at(i));
}

ProductSearch TfrmCadProdutos::searchOptions() const
{
    ProductSearch search;
    search.text = edtBusca->text();
    // checkedId is -1 when nothing is checked; std::max turns that into column 0, the description
    // filter.
    search.column = ProductSearch::Column(std::max(0, grpFiltros->checkedId()));
    search.kind = ProductSearch::Kind(grpTipoProduto->checkedId() + 1);
    search.stage = ProductSearch::Stage(grpMateriaPrima->checkedId() + 1);
    search.onlyInStock = chkEstoque->isChecked();
    search.onlyNegativeStock = chkEstoqueNegativo->isChecked();
    search.hideDeleted = chkNaoMostrarExcluidos->isChecked();
    search.onlyWithoutDescription = chkSemDescricao->isChecked();
    search.hideSoldVehicles = chkNaoMostrarVendidos->isChecked();
    return search;
}

// A DbError clears the list, so no rows from an earlier search stay visible, and is rethrown for
// guard to handle. A successful search makes the first row current.
void TfrmCadProdutos::edtBuscaChange()
{
    guard([this] {
        try {
            m_store.showProducts(*qryLista, searchOptions());
        } catch (const DbError &) {
            qryLista->clear();
            throw;
        }
        if (qryLista->rowCount() > 0)
            DBGrid1->setCurrentIndex(qryLista->index(0, 0));
    });
}

PriceBoxes TfrmCadProdutos::priceBoxes() const
{
    // Raw box texts, as typed, for the price logic to parse.
    return {edtPunit->text(), edtPsugestao->text(), edtPercomis->text()};
}

// The row is written only while editing. Text that parseMoney accepts is stored as a number, for
// example "1.234,50" as 1234.5; otherwise the text itself is stored.
void TfrmCadProdutos::setPriceBox(QLineEdit *box, const QString &column, const QString &text)
{
    box->setText(text);
    if (tbl->isEditing()) {
        const auto value = parseMoney(text);
        tbl->setValue(column, value ? QVariant(*value) : QVariant(text));
    }
}

void TfrmCadProdutos::showPriceBoxes(const PriceBoxes &boxes)
{
    setPriceBox(edtPunit, kPunit, boxes.firm);
    setPriceBox(edtPsugestao, kPsugestao, boxes.suggested);
    setPriceBox(edtPercomis, kPercomis, boxes.commission);
}

void TfrmCadProdutos::warn(const QString &text)
{
    m_context.dialogs.message(QStringLiteral("Atenção"), text, Dialogs::Icon::Warning);
}

void TfrmCadProdutos::applyOutcome(const PriceOutcome &outcome)
{
    // What was read before a failing box stays read; only the boxes wait for success.
    workingPrices() = outcome.prices;
    if (!outcome.ok) {
        warn(outcome.message);
        abortSilently();
    }
    // Only reached when the outcome passed the check above.
    showPriceBoxes(outcome.boxes);
}

// Exit logic runs only while a row is being edited and the details are enabled, so focus moving
// while browsing changes nothing.
bool TfrmCadProdutos::exitApplies() const
{
    return tbl->isEditing() && detailArea()->isEnabled();
}

void TfrmCadProdutos::edtDescricaoExit()
{
    guard([this] {
        const DescriptionPrice found = priceFromDescription(edtDescricao->text());
        // None means the description carries no price, and nothing changes.
        if (found.result == DescriptionPrice::Result::None)
            return;
        if (found.result == DescriptionPrice::Result::NotANumber) {
            warn(found.message);
            abortSilently();
        }
        // Only the firm price becomes a working value; the suggested price is only shown.
        workingPrices().firm = found.firm;
        // Suggested price is set before the firm price, each formatted by formatMoney.
        setPriceBox(edtPsugestao, kPsugestao, formatMoney(found.suggested));
        setPriceBox(edtPunit, kPunit, formatMoney(found.firm));
    });
}

void TfrmCadProdutos::edtPunitExit()
{
    // The firm price and the commission see the box texts as well as the working prices; the
    // suggested price uses only the working prices.
    guard([this] { applyOutcome(leaveFirmPrice(workingPrices(), priceBoxes())); });
}

void TfrmCadProdutos::edtPsugestaoExit()
{
    guard([this] { applyOutcome(leaveSuggestedPrice(workingPrices())); });
}

void TfrmCadProdutos::edtPercomisExit()
{
    guard([this] { applyOutcome(leaveCommission(workingPrices(), priceBoxes())); });
}

bool TfrmCadProdutos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && exitApplies()) {
        // A message box or a menu taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == edtDescricao)
                edtDescricaoExit();
            else if (watched == edtPunit)
                edtPunitExit();
            else if (watched == edtPsugestao)
                edtPsugestaoExit();
            else if (watched == edtPercomis)
                edtPercomisExit();
        }
    }
    // Always passes the event on, so it is never consumed here.
    return RegistryScreen::eventFilter(watched, event);
}

bool TfrmCadProdutos::FormKeyDown(QKeyEvent *event)
{
    QWidget *focused = QApplication::focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Down && focused == edtBusca) {
        // The next row is the one after the current row, or 0 when none is current. With 5 rows
        // and row 4 current, next is 5, which is not below 5, so the current row stays and only
        // the focus moves to the grid.
        const int next = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() + 1 : 0;
        if (next < qryLista->rowCount())
            DBGrid1->setCurrentIndex(qryLista->index(next, 0));
        DBGrid1->setFocus();
        return true;
    }
    // Only this screen's keys, but Enter still moves on as Tab does (on the list it opens the row,
    // as the skeleton does).
    if (enter && focused != DBGrid1) {
        // Shift+Enter moves backward.
        focusNextField(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    // The pricing tab's own key.
    if (event->key() == Qt::Key_F9 && detailArea()->isEnabled()) {
        showDetails();
        // ShortcutFocusReason is neither of the reasons eventFilter ignores, so the field being
        // left still runs its exit logic.
        edtPunit->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return RegistryScreen::FormKeyDown(event);
}

} // namespace kav
