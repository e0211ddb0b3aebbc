/*
 * Builds one search-and-pick dialog from a per-kind description. buildMembers fills a table of
 * seven LookupMember entries indexed by LookupKind, and the constructor reads its entry to lay out
 * the search box, the optional radio group, the exit button and the grid. Typing in the box runs
 * search(), which asks LookupStore for the rows of the checked choice's column and puts the cursor
 * on the first row. Enter or a double-click calls pick(), which reads the key column of the
 * current row, hands it to the push target if one is set, marks the pick and accepts. exec() and
 * open() first clear the pick flag and centre the window over its opener.
 */
#include "lookups/lookupdialog.h"

#include "app/casevalidator.h"
#include "app/registryscreen.h"
#include "core/sql.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

using Format = GridColumn::Format;

// Exit captions shared by the lookups; the "&" in the first marks its mnemonic letter.
const QString closeCaption = QStringLiteral("Fecha&r [ESC]");
const QString leaveCaption = QStringLiteral("Sair [ESC]");

QList<LookupMember> buildMembers()
{
    // The list has seven slots, one per LookupKind, and each block below fills the slot at
    // int(kind); a slot no block fills keeps a default LookupMember with no choices or columns.
    QList<LookupMember> members(7);

    LookupMember &produto = members[int(LookupKind::Produto)];
    produto.className = QStringLiteral("TfrmBuscaProduto");
    produto.caption = QStringLiteral("Buscar Produtos");
    produto.choiceCaption = QStringLiteral("Buscar Por:");
    // The code is matched anywhere in its digits, like the description.
    produto.choices = {{QStringLiteral("Descrição"), QStringLiteral("descricao")},
                       {QStringLiteral("Código"), QStringLiteral("cast(codprod as char)")}};
    produto.columns = {{"codprod", "Código", 70, Format::Integer},
                       {"descricao", "Descrição", 420},
                       {"punit", "Preço", 100, Format::Money},
                       {"qtestoque", "Estoque", 90, Format::Integer}};
    produto.keyColumn = QStringLiteral("codprod");
    produto.upperCase = true;
    produto.exitCaption = closeCaption;
    // Unlike the default EmptySearch, the grid starts from showAll rather than from a search with
    // empty text.
    produto.start = LookupMember::Start::EveryRow;
    // Produto is the only member that sets this to false, so its Tab order runs box, radio
    // buttons, exit button, grid.
    produto.exitButtonFirst = false;

    LookupMember &promocao = members[int(LookupKind::Promocao)];
    promocao.className = QStringLiteral("TfrmBuscaPromo");
    promocao.caption = QStringLiteral("Busca de Promoção");
    // The empty caption is never shown: with no choiceCaption there is no radio group,
    // currentChoice() returns 0, and the lookup always searches descricao.
    promocao.choices = {{QString(), QStringLiteral("descricao")}};
    promocao.columns = {{"codpromocao", "Código", 70, Format::Integer},
                        {"descricao", "Descrição", 400},
                        {"dtinicio", "Início", 100, Format::Date},
                        {"dtfim", "Término", 100, Format::Date}};
    promocao.keyColumn = QStringLiteral("codpromocao");
    promocao.searchLabel = QStringLiteral("Pesquisa:");
    promocao.exitCaption = leaveCaption;
    // Enter in the search box is left to the base's key handling instead of jumping to the grid.
    promocao.enterMovesToGrid = false;

    LookupMember &representante = members[int(LookupKind::Representante)];
    representante.className = QStringLiteral("TfrmBuscaRep");
    representante.caption = QStringLiteral("Buscar Representante");
    representante.choiceCaption = QStringLiteral("Filtrar");
    representante.choices = {{QStringLiteral("Nome"), QStringLiteral("nome")},
                             {QStringLiteral("CPF"), QStringLiteral("cpf")}};
    representante.columns = {{"codfunc", "Código", 60, Format::Integer},
                             {"nome", "Nome", 220},
                             {"Apelido", "Apelido", 110},
                             {"cpf", "CPF", 110},
                             {"tel1", "Telefone", 100},
                             {"telrota1", "Tel. da Rota", 100},
                             {"telrota2", "Tel. da Rota 2", 100}};
    representante.keyColumn = QStringLiteral("codfunc");
    representante.searchLabel = QStringLiteral("Pesquisar:");
    representante.exitCaption = closeCaption;

    LookupMember &cliente = members[int(LookupKind::Cliente)];
    cliente.className = QStringLiteral("TfrmBuscarCliente");
    cliente.caption = QStringLiteral("Pesquisar Clientes");
    cliente.choiceCaption = QStringLiteral("Filtro");
    cliente.choices = {{QStringLiteral("Nome"), QStringLiteral("cliente")},
                       {QStringLiteral("CPF"), QStringLiteral("cpf")},
                       {QStringLiteral("Cidade"), QStringLiteral("cidade")}};
    cliente.columns = {{"codcli", "Código", 60, Format::Integer},
                       {"cliente", "Nome", 220},
                       {"cidade", "Cidade", 120},
                       {"uf", "UF", 35},
                       {"cep", "CEP", 80},
                       {"cpf", "CPF", 110},
                       {"tel1", "Telefone 1", 100},
                       {"tel2", "Telefone 2", 100}};
    cliente.keyColumn = QStringLiteral("codcli");
    cliente.searchLabel = QStringLiteral("Buscar Por Clientes");
    cliente.exitCaption = leaveCaption;
    // The clients table is the large one: nothing is listed until something is typed.
    cliente.start = LookupMember::Start::Nothing;
    // Clicks select single cells rather than whole rows; currentCode() still reads the key column
    // of the current cell's row.
    cliente.wholeRowSelection = false;

    LookupMember &kit = members[int(LookupKind::Kit)];
    kit.className = QStringLiteral("TfrmBuscarKits");
    kit.caption = QStringLiteral("Buscar Kits");
    kit.choices = {{QString(), QStringLiteral("descricaokit")}};
    kit.columns = {{"codkit", "Código", 60, Format::Integer},
                   {"descricaokit", "Descrição", 330},
                   {"vltotal", "Vl. Total", 100, Format::Money},
                   {"qtitens", "Qt. Itens", 70, Format::Integer},
                   {"obs", "Obs.", 180}};
    kit.keyColumn = QStringLiteral("codkit");
    kit.upperCase = true;
    kit.exitCaption = leaveCaption;
    // Gets the system menu, minimise, maximise and close buttons in the constructor.
    kit.titleBarButtons = true;

    LookupMember &rota = members[int(LookupKind::Rota)];
    rota.className = QStringLiteral("TfrmBuscarRota");
    rota.caption = QStringLiteral("Buscar Rota");
    rota.choiceCaption = QStringLiteral("Filtro");
    // Table-qualified expressions, because the rota rows come from cadrotavenda and cadfunc
    // together.
    rota.choices = {{QStringLiteral("Descrição"), QStringLiteral("cadrotavenda.descricao")},
                    {QStringLiteral("Revendedor"), QStringLiteral("cadfunc.nome")}};
    rota.columns = {{"codrotavenda", "Código", 60, Format::Integer},
                    {"descricao", "Rota", 300},
                    {"codvendedor", "Cód. Representante", 130, Format::Integer},
                    {"nome", "Representante", 250}};
    rota.keyColumn = QStringLiteral("codrotavenda");
    rota.searchLabel = QStringLiteral("Buscar Rota:");
    rota.exitCaption = leaveCaption;
    rota.titleBarButtons = true;

    LookupMember &veiculo = members[int(LookupKind::Veiculo)];
    veiculo.className = QStringLiteral("TfrmBuscarVeiculo");
    veiculo.caption = QStringLiteral("Buscar Veiculos");
    veiculo.choiceCaption = QStringLiteral("Filtro");
    veiculo.choices = {{QStringLiteral("Descrição"), QStringLiteral("descricao")},
                       {QStringLiteral("Placa"), QStringLiteral("placa")},
                       {QStringLiteral("Modelo"), QStringLiteral("modelo")}};
    veiculo.columns = {{"codveiculo", "Código", 60, Format::Integer},
                       {"descricao", "Descrição", 200},
                       {"marca", "Marca", 100},
                       {"modelo", "Modelo", 100},
                       {"placa", "Placa", 80},
                       {"situacao", "Situação", 80},
                       {"combustivel", "Combustível", 90},
                       {"situacaotanque", "Tanque", 70},
                       {"ano", "Ano", 50, Format::Integer},
                       {"cor", "Cor", 80},
                       {"chassi", "Chassi", 150},
                       {"kilometragem", "Kilometragem", 100, Format::Money}};
    veiculo.keyColumn = QStringLiteral("codveiculo");
    veiculo.upperCase = true;
    veiculo.searchLabel = QStringLiteral("Buscar Veículo:");
    veiculo.exitCaption = leaveCaption;

    return members;
}

} // namespace

const LookupMember &lookupMember(LookupKind kind)
{
    // Built on the first call and kept for the program's life, so the reference each dialog holds
    // in m_member stays valid; at() asserts on a kind outside the seven slots.
    static const QList<LookupMember> members = buildMembers();
    return members.at(int(kind));
}

LookupDialog::LookupDialog(AppContext context, LookupKind kind, QWidget *parent)
    : ModalScreen(context, parent)
    , m_kind(kind)
    , m_member(lookupMember(kind))
    , m_store(context.conexao)
{
    setObjectName(m_member.className);
    setWindowTitle(m_member.caption);
    // Without titleBarButtons, CustomizeWindowHint with only the title hint gives a title bar with
    // no close, minimise or system-menu buttons, so Escape or the exit button is the way out.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
    if (m_member.titleBarButtons)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::CustomizeWindowHint;
    setWindowFlags(flags);
    // Application-modal, so open() blocks input to every other window just as exec() does.
    setWindowModality(Qt::ApplicationModal);
    resize(800, 450);

    buildTopStrip();

    // The model takes its column list from the member; the grid goes into Panel2 and shows that
    // model.
    qryBusca = new QueryGridModel(context.conexao, m_member.columns, this);
    DBGrid1 = new QTableView(Panel2());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryBusca);
    if (!m_member.wholeRowSelection)
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of walking its cells, so the chain from setFocusOrder holds.
    DBGrid1->setTabKeyNavigation(false);
    auto *gridLayout = new QVBoxLayout(Panel2());
    gridLayout->setContentsMargins(2, 2, 2, 2);
    gridLayout->addWidget(DBGrid1);
    connect(DBGrid1, &QTableView::doubleClicked, this, &LookupDialog::DBGrid1DblClick);

    setFocusOrder();
    // The first rows are loaded through guard, like every other database call in the dialog.
    guard([this] { showStartRows(); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, &LookupDialog::edtPesquisaChange);
}

LookupDialog::~LookupDialog() = default;

// Lays out Panel1 from left to right: the search column (optional label above the box), the
// optional radio group, a stretch, then the exit button. A missing label or group is never
// created, so lblPesquisa, rgFiltro and rgFiltroButtons stay null, and the rest of the dialog
// tests for that.
void LookupDialog::buildTopStrip()
{
    auto *strip = new QHBoxLayout(Panel1());
    strip->setContentsMargins(6, 2, 6, 2);

    auto *searchColumn = new QVBoxLayout;
    searchColumn->setSpacing(1);
    edtPesquisa = new QLineEdit(Panel1());
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMinimumWidth(320);
    if (m_member.upperCase)
        edtPesquisa->setValidator(new CaseValidator(CaseValidator::Case::Upper, edtPesquisa));
    if (!m_member.searchLabel.isEmpty()) {
        lblPesquisa = new QLabel(m_member.searchLabel, Panel1());
        lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
        lblPesquisa->setBuddy(edtPesquisa);
        searchColumn->addWidget(lblPesquisa);
    }
    searchColumn->addWidget(edtPesquisa);
    strip->addLayout(searchColumn);

    if (!m_member.choiceCaption.isEmpty()) {
        rgFiltro = new QGroupBox(m_member.choiceCaption, Panel1());
        rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
        rgFiltroButtons = new QButtonGroup(rgFiltro);
        auto *choices = new QHBoxLayout(rgFiltro);
        choices->setContentsMargins(6, 0, 6, 0);
        for (int i = 0; i < m_member.choices.size(); ++i) {
            auto *button = new QRadioButton(m_member.choices.at(i).caption, rgFiltro);
            // The button ids are the choice indexes, so checkedId() maps straight into
            // m_member.choices.
            rgFiltroButtons->addButton(button, i);
            choices->addWidget(button);
        }
        // initialChoice must be a valid index into choices whenever there is a group.
        rgFiltroButtons->button(m_member.initialChoice)->setChecked(true);
        strip->addWidget(rgFiltro);
    }
    strip->addStretch();

    btnSair = new QPushButton(m_member.exitCaption, Panel1());
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // It never becomes the dialog's default button when it has focus, so Enter is left to
    // FormKeyDown.
    btnSair->setAutoDefault(false);
    strip->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &LookupDialog::btnSairClick);

    // A label or a radio group needs more than the screens' usual button strip.
    if (lblPesquisa || rgFiltro)
        Panel1()->setFixedHeight(60);
}

// Chains the widgets pairwise with setTabOrder. With the default exitButtonFirst the order is
// exit, box, radio buttons, grid; otherwise it is box, radio buttons, exit, grid.
void LookupDialog::setFocusOrder()
{
    QList<QWidget *> order;
    if (m_member.exitButtonFirst)
        order << btnSair;
    order << edtPesquisa;
    if (rgFiltroButtons) {
        for (QAbstractButton *button : rgFiltroButtons->buttons())
            order << button;
    }
    if (!m_member.exitButtonFirst)
        order << btnSair;
    order << DBGrid1;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void LookupDialog::showStartRows()
{
    // EveryRow lists the whole table through showAll, EmptySearch runs the ordinary search with
    // empty text, and Nothing empties the model so the grid stays blank until something is typed.
    switch (m_member.start) {
    case LookupMember::Start::EveryRow:
        m_store.showAll(*qryBusca, m_kind);
        standOnFirstRow();
        break;
    case LookupMember::Start::EmptySearch:
        search(QString());
        break;
    case LookupMember::Start::Nothing:
        qryBusca->clear();
        break;
    }
}

void LookupDialog::search(const QString &text)
{
    // The column passed is the checked choice's expression; with Código checked in the product
    // lookup it is "cast(codprod as char)".
    m_store.showMatching(*qryBusca, m_kind, m_member.choices.at(currentChoice()).column, text);
    standOnFirstRow();
}

void LookupDialog::standOnFirstRow()
{
    // An empty result leaves no current index, which pick() and currentCode() treat as nothing to
    // pick.
    if (qryBusca->rowCount() > 0)
        DBGrid1->setCurrentIndex(qryBusca->index(0, 0));
}

int LookupDialog::currentChoice() const
{
    // Without a radio group there is one choice, at index 0.
    if (!rgFiltroButtons)
        return 0;
    const int checked = rgFiltroButtons->checkedId();
    // checkedId() is -1 when no button is checked, and that falls back to initialChoice.
    return checked < 0 ? m_member.initialChoice : checked;
}

void LookupDialog::edtPesquisaChange(const QString &text)
{
    // Every change of the text reruns the query; capturing by reference is fine because guard runs
    // the lambda before the slot returns.
    guard([&] { search(text); });
}

void LookupDialog::setPushTarget(std::function<void(const QString &code)> target)
{
    m_pushTarget = std::move(target);
}

void LookupDialog::setSearchText(const QString &text)
{
    // setText bypasses the validator, so an upper-case box is given upper-case text here.
    edtPesquisa->setText(m_member.upperCase ? text.toUpper() : text);
}

QString LookupDialog::currentCode() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    // The key comes from keyColumn, not from the clicked column, so with cell selection any cell
    // of a row yields the same code.
    return qryBusca->value(current.row(), m_member.keyColumn).toString();
}

void LookupDialog::pick()
{
    // Checked before guard, so with no current row nothing happens at all and the dialog stays
    // open.
    if (!DBGrid1->currentIndex().isValid())
        return;
    const QString code = currentCode();
    // If the push target throws, the steps after it are skipped: m_picked stays false and the
    // dialog stays open.
    guard([&] {
        // The caller checks its field while the lookup is still on screen.
        if (m_pushTarget)
            m_pushTarget(code);
        m_picked = true;
        accept();
    });
}

void LookupDialog::DBGrid1DblClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Makes the clicked cell current, so pick() reads that row and not an earlier current one.
    DBGrid1->setCurrentIndex(index);
    pick();
}

void LookupDialog::btnSairClick()
{
    // m_picked is still false here, so exec() returns 0.
    reject();
}

bool LookupDialog::FormKeyDown(QKeyEvent *event)
{
    QWidget *focused = QApplication::focusWidget();
    // The grid's cell editors and other children count as the grid.
    const bool inGrid = focused && (focused == DBGrid1 || DBGrid1->isAncestorOf(focused));
    const bool inSearchBox = focused == edtPesquisa;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    // Enter in the grid picks and, in most lookups, leads from the search box to the grid;
    // the base's Enter-as-Tab must not run first there.
    if (enter && inGrid) {
        pick();
        return true;
    }
    if (enter && inSearchBox && m_member.enterMovesToGrid) {
        DBGrid1->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Every other key goes to the base first; only keys it does not consume reach the Escape and
    // Down cases below.
    if (baseKeyDown(event))
        return true;
    if (key == Qt::Key_Escape) {
        btnSairClick();
        return true;
    }
    // Down leaves the box for the grid, where the cursor already stands on the first row.
    if (key == Qt::Key_Down && inSearchBox) {
        DBGrid1->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void LookupDialog::placeOverOpener()
{
    // Centres on the opener's top-level window, or else on the screen's available area. For an
    // 800×450 dialog over a 1920×1080 area at the origin, area.center() is (959,539) and
    // rect().center() is (399,224), so the dialog moves to (560,315).
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner ? owner->frameGeometry()
                             : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
}

void LookupDialog::open()
{
    // QDialog::open() would make it modal to its window only; the lookup holds the program.
    m_picked = false;
    placeOverOpener();
    // The result stays Rejected until accept() runs in pick(), so finished() reports Rejected for
    // any other close.
    setResult(Rejected);
    show();
    raise();
    activateWindow();
}

int LookupDialog::exec()
{
    m_picked = false;
    placeOverOpener();
    QDialog::exec();
    // QDialog::exec()'s own result is ignored; 1 comes back exactly when pick() reached accept()
    // during this run.
    return m_picked ? 1 : 0;
}

void LookupDialog::showEvent(QShowEvent *event)
{
    ModalScreen::showEvent(event);
    // Only a show the program requests puts focus in the search box; a show the window system
    // sends, such as a restore, leaves focus where it was.
    if (!event->spontaneous())
        edtPesquisa->setFocus(Qt::OtherFocusReason);
}

} // namespace kav
