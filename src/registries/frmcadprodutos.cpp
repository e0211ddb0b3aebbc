#include "registries/frmcadprodutos.h"

#include "app/casevalidator.h"
#include "core/pagedquerymodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

const QString kPunit = QStringLiteral("punit");
const QString kPsugestao = QStringLiteral("psugestao");
const QString kPercomis = QStringLiteral("percomis");

QLineEdit *makeEdit(QWidget *parent, const QString &name, int width, int maxLength, bool upper)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (upper)
        edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
    return edit;
}

// A radio group drawn as a titled box with its items in `columns` columns.
QButtonGroup *makeRadioGroup(QGroupBox *box, const QStringList &items, int columns,
                             QObject *owner)
{
    auto *group = new QButtonGroup(owner);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    return group;
}

} // namespace

RegistryScreen::Variant TfrmCadProdutos::variant()
{
    Variant v;
    v.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails, Step::Extra};
    v.editar = {Step::State, Step::Area, Step::ShowDetails, Step::Edit};
    v.salvar = {Step::State, Step::Area, Step::Post, Step::List};
    v.cancelar = {Step::Cancel, Step::Area, Step::State};
    v.excluir = {Step::Delete, Step::Area, Step::State};
    v.keys = Keys::OwnOnly;
    return v;
}

TfrmCadProdutos::TfrmCadProdutos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadprod"), QStringLiteral("codprod"), variant(),
                     parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadProdutos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));

    pgcPrincipal = new QTabWidget(Panel2());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    pgcPrincipal->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabDetalhes = new QWidget;
    tabListagem = new QWidget;
    pgcPrincipal->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    pgcPrincipal->addTab(tabListagem, QStringLiteral("Listagem"));
    auto *panelLayout = new QVBoxLayout(Panel2());
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(pgcPrincipal);

    buildDetails();
    buildList();

    openTable();
    // The record starts on the first product in description order.
    guard([this] {
        if (!tbl->findNearest(QStringLiteral("descricao"), QStringLiteral("")))
            tbl->first();
    });
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadProdutos::buildDetails()
{
    m_detailArea = new QWidget(tabDetalhes);
    auto *detailsLayout = new QVBoxLayout(tabDetalhes);
    detailsLayout->addWidget(m_detailArea);
    detailsLayout->addStretch();

    lblCodigo = new QLabel(m_detailArea);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setMinimumWidth(80);
    edtDescricao = makeEdit(m_detailArea, QStringLiteral("edtDescricao"), 560, 80, true);
    edtReferencia = makeEdit(m_detailArea, QStringLiteral("edtReferencia"), 200, 20, true);
    edtCodBarras = makeEdit(m_detailArea, QStringLiteral("edtCodBarras"), 200, 20, true);

    pgcPrecificacao = new QTabWidget(m_detailArea);
    pgcPrecificacao->setObjectName(QStringLiteral("pgcPrecificacao"));
    pgcPrecificacao->tabBar()->setFocusPolicy(Qt::NoFocus);
    pgcPrecificacao->setFixedWidth(420);
    pgcPrecificacao->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tabPrecificacao = new QWidget;
    pgcPrecificacao->addTab(tabPrecificacao, QStringLiteral("Precificação <F9>"));
    edtPunit = makeEdit(tabPrecificacao, QStringLiteral("edtPunit"), 120, 0, false);
    edtPsugestao = makeEdit(tabPrecificacao, QStringLiteral("edtPsugestao"), 120, 0, false);
    edtPercomis = makeEdit(tabPrecificacao, QStringLiteral("edtPercomis"), 120, 0, false);
    for (QLineEdit *box : {edtPunit, edtPsugestao, edtPercomis})
        box->setAlignment(Qt::AlignRight);
    auto *prices = new QFormLayout(tabPrecificacao);
    prices->addRow(firmPriceCaption(), edtPunit);
    prices->addRow(suggestedPriceCaption(), edtPsugestao);
    prices->addRow(commissionCaption(), edtPercomis);

    auto *codes = new QHBoxLayout;
    codes->addWidget(edtReferencia);
    codes->addSpacing(16);
    codes->addWidget(new QLabel(QStringLiteral("Código de Barras:"), m_detailArea));
    codes->addWidget(edtCodBarras);
    codes->addStretch();

    auto *form = new QFormLayout(m_detailArea);
    form->addRow(QStringLiteral("Código:"), lblCodigo);
    form->addRow(QStringLiteral("Produto:"), edtDescricao);
    form->addRow(QStringLiteral("Referência:"), codes);
    form->addRow(QString(), pgcPrecificacao);

    setTabOrder(edtDescricao, edtCodBarras);
    setTabOrder(edtCodBarras, edtPunit);
    setTabOrder(edtPunit, edtPsugestao);
    setTabOrder(edtPsugestao, edtPercomis);
    setTabOrder(edtPercomis, edtReferencia);

    binder().bind(lblCodigo, QStringLiteral("codprod"));
    binder().bind(edtDescricao, QStringLiteral("descricao"));
    binder().bind(edtReferencia, QStringLiteral("Referencia"));
    binder().bind(edtCodBarras, QStringLiteral("ean13"));
    binder().bind(edtPunit, kPunit, FieldBinder::Kind::Money);
    binder().bind(edtPsugestao, kPsugestao, FieldBinder::Kind::Money);
    binder().bind(edtPercomis, kPercomis, FieldBinder::Kind::Money);

    // Leaving a field runs its reading or computation.
    for (QLineEdit *edit : {edtDescricao, edtPunit, edtPsugestao, edtPercomis})
        edit->installEventFilter(this);
}

void TfrmCadProdutos::buildList()
{
    auto *prompt = new QLabel(QStringLiteral("Digite a descrição do produto: "), tabListagem);
    edtBusca = makeEdit(tabListagem, QStringLiteral("edtBusca"), 560, 80, true);

    rgFiltros = new QGroupBox(QStringLiteral("Filtros:"), tabListagem);
    rgFiltros->setObjectName(QStringLiteral("rgFiltros"));
    grpFiltros = makeRadioGroup(rgFiltros,
                                {QStringLiteral("Descrição"), QStringLiteral("Cód. Interno"),
                                 QStringLiteral("Cód. Fabricante"), QStringLiteral("Cód. Barras"),
                                 QStringLiteral("Referência"), QStringLiteral("Aplicação"),
                                 QStringLiteral("Chassi"), QStringLiteral("Cor Veículo")},
                                2, this);
    grpFiltros->button(0)->setChecked(true);

    rgTipoProduto = new QGroupBox(QStringLiteral("Tipo de Produto:"), tabListagem);
    rgTipoProduto->setObjectName(QStringLiteral("rgTipoProduto"));
    grpTipoProduto = makeRadioGroup(rgTipoProduto,
                                    {QStringLiteral("Serviço"), QStringLiteral("Mercadoria"),
                                     QStringLiteral("Imobilizado"), QStringLiteral("Todos")},
                                    1, this);

    rgMateriaPrima = new QGroupBox(QStringLiteral("Tipo de Produto:"), tabListagem);
    rgMateriaPrima->setObjectName(QStringLiteral("rgMateriaPrima"));
    grpMateriaPrima = makeRadioGroup(rgMateriaPrima,
                                     {QStringLiteral("Matéria-Prima"),
                                      QStringLiteral("Produto Inacabado"),
                                      QStringLiteral("Produto Final"), QStringLiteral("Todos")},
                                     2, this);

    auto makeCheck = [this](const QString &name, const QString &caption, bool ticked) {
        auto *box = new QCheckBox(caption, tabListagem);
        box->setObjectName(name);
        box->setChecked(ticked);
        return box;
    };
    chkEstoque = makeCheck(QStringLiteral("chkEstoque"), QStringLiteral("Somente com estoque"),
                           false);
    chkEstoqueNegativo = makeCheck(QStringLiteral("chkEstoqueNegativo"),
                                   QStringLiteral("Somente com estoque negativo"), false);
    chkNaoMostrarExcluidos = makeCheck(QStringLiteral("chkNaoMostrarExcluidos"),
                                       QStringLiteral("Não Mostrar Excluídos"), true);
    chkSemDescricao = makeCheck(QStringLiteral("chkSemDescricao"),
                                QStringLiteral("Somente Produtos sem Descrição"), false);
    chkNaoMostrarVendidos = makeCheck(QStringLiteral("chkNaoMostrarVendidos"),
                                      QStringLiteral("Não Mostrar Veículos Vendidos"), true);
    auto *checks = new QVBoxLayout;
    checks->setSpacing(2);
    for (QCheckBox *box : {chkEstoque, chkEstoqueNegativo, chkNaoMostrarExcluidos,
                           chkSemDescricao, chkNaoMostrarVendidos})
        checks->addWidget(box);
    checks->addStretch();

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
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryLista);

    auto *search = new QHBoxLayout;
    search->addWidget(prompt);
    search->addWidget(edtBusca);
    search->addStretch();
    auto *filters = new QHBoxLayout;
    filters->addWidget(rgFiltros);
    filters->addWidget(rgTipoProduto);
    filters->addWidget(rgMateriaPrima);
    filters->addLayout(checks);
    filters->addStretch();
    auto *listLayout = new QVBoxLayout(tabListagem);
    listLayout->addLayout(search);
    listLayout->addLayout(filters);
    listLayout->addWidget(DBGrid1, 1);

    setTabOrder(edtBusca, DBGrid1);

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadProdutos::edtBuscaChange);
    for (QButtonGroup *group : {grpFiltros, grpTipoProduto, grpMateriaPrima})
        connect(group, &QButtonGroup::idClicked, this, &TfrmCadProdutos::edtBuscaChange);
    for (QCheckBox *box : {chkEstoque, chkEstoqueNegativo, chkNaoMostrarExcluidos,
                           chkSemDescricao, chkNaoMostrarVendidos})
        connect(box, &QCheckBox::toggled, this, &TfrmCadProdutos::edtBuscaChange);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadProdutos::DBGrid1DblClick);
}

void TfrmCadProdutos::setDetailAreaEnabled(bool enabled)
{
    m_detailArea->setEnabled(enabled);
}

void TfrmCadProdutos::showDetails()
{
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadProdutos::refreshList()
{
    qryLista->refresh();
}

void TfrmCadProdutos::extraStep(Button button)
{
    if (button != Button::Novo)
        return;
    setPriceBox(edtPercomis, kPercomis, QStringLiteral("30"));
    edtDescricao->setFocus();
}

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
            values << QVariant(QMetaType(QMetaType::Double));
            continue;
        }
        QString message;
        const auto value = readPriceBox(text, captions.at(i), &message);
        if (!value) {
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

void TfrmCadProdutos::DBGrid1DblClick(const QModelIndex &index)
{
    if (!index.isValid() || isEditingState())
        return;
    guard([&] {
        if (tbl->locate(qryLista->value(index.row(), QStringLiteral("codprod"))))
            showDetails();
    });
}

PriceBoxes TfrmCadProdutos::priceBoxes() const
{
    return {edtPunit->text(), edtPsugestao->text(), edtPercomis->text()};
}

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
    showPriceBoxes(outcome.boxes);
}

bool TfrmCadProdutos::exitApplies() const
{
    return tbl->isEditing() && m_detailArea->isEnabled();
}

void TfrmCadProdutos::edtDescricaoExit()
{
    guard([this] {
        const DescriptionPrice found = priceFromDescription(edtDescricao->text());
        if (found.result == DescriptionPrice::Result::None)
            return;
        if (found.result == DescriptionPrice::Result::NotANumber) {
            warn(found.message);
            abortSilently();
        }
        // Only the firm price becomes a working value; the suggested price is only shown.
        workingPrices().firm = found.firm;
        setPriceBox(edtPsugestao, kPsugestao, formatMoney(found.suggested));
        setPriceBox(edtPunit, kPunit, formatMoney(found.firm));
    });
}

void TfrmCadProdutos::edtPunitExit()
{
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
    return RegistryScreen::eventFilter(watched, event);
}

bool TfrmCadProdutos::FormKeyDown(QKeyEvent *event)
{
    QWidget *focused = QApplication::focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focused == DBGrid1) {
        DBGrid1DblClick(DBGrid1->currentIndex());
        return true;
    }
    if (event->key() == Qt::Key_Down && focused == edtBusca) {
        const int next = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() + 1 : 0;
        if (next < qryLista->rowCount())
            DBGrid1->setCurrentIndex(qryLista->index(next, 0));
        DBGrid1->setFocus();
        return true;
    }
    // Only this screen's keys, but Enter still moves on as Tab does.
    if (enter) {
        focusNextField(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    // The pricing tab's own key.
    if (event->key() == Qt::Key_F9 && m_detailArea->isEnabled()) {
        showDetails();
        edtPunit->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return RegistryScreen::FormKeyDown(event);
}

} // namespace kav
