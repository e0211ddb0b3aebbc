/*
 * Builds the widgets of the block's "Clientes" page: the four action buttons, a Detalhes tab with
 * the client kit form, a Listagem tab with the client search, the Nome/CPF filter and the client
 * kit grid, and a kit search panel that floats over the form. Each build method creates its
 * widgets, lays them out and connects their signals to the page's slots. The Cliente and Kit boxes
 * are handed to a FieldExits, which runs runExit when the focus leaves them. setFocusPath links
 * widgets made by several build methods, so it needs pgcClientes and every widget it names to
 * exist first.
 */
#include "blocks/blockclientspage.h"

#include "app/fieldfactory.h"
#include "app/registryscreen.h"
#include "core/querygridmodel.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The widgets of the "Clientes" page and their order; what they do is in blockclientspage.cpp.

namespace kav {

namespace {
using Format = GridColumn::Format;

// Makes a named push button with auto-default turned off, so focus alone never makes it the button
// Enter presses; Enter on a focused button is left to the page's keyDown.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Caption above the field, as the rows of the form read.
void place(QGridLayout *grid, FieldFactory &fields, QWidget *field, int row, int column,
           int span = 1)
{
    // Each logical row takes two grid rows, the caption on row*2 and the field on row*2+1. For
    // example, place(…, 2, 1) puts the Vl. Vendido caption on grid row 4 and its box on row 5. A
    // field with no caption label gets only its box.
    if (QLabel *label = fields.labelOf(field))
        grid->addWidget(label, row * 2, column, 1, span);
    grid->addWidget(field, row * 2 + 1, column, 1, span);
}

} // namespace

void BlockClientsPage::buildButtons()
{
    btnAdicionarCliente = button(this, QStringLiteral("btnAdicionarCliente"),
                                 QStringLiteral("&Adicionar Cliente"));
    btnEditarCliente = button(this, QStringLiteral("btnEditarCliente"), QStringLiteral("&Editar"));
    btnSalvarCliente = button(this, QStringLiteral("btnSalvarCliente"), QStringLiteral("&Salvar"));
    btnCancelarCliente = button(this, QStringLiteral("btnCancelarCliente"),
                                QStringLiteral("&Cancelar"));
    connect(btnAdicionarCliente, &QPushButton::clicked, this,
            &BlockClientsPage::btnAdicionarClienteClick);
    connect(btnEditarCliente, &QPushButton::clicked, this,
            &BlockClientsPage::btnEditarClienteClick);
    connect(btnSalvarCliente, &QPushButton::clicked, this,
            &BlockClientsPage::btnSalvarClienteClick);
    connect(btnCancelarCliente, &QPushButton::clicked, this,
            &BlockClientsPage::btnCancelarClienteClick);
}

void BlockClientsPage::buildDetails()
{
    tabDetalhes = new QWidget(this);
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhesCliente"));
    pnlCampos = new QWidget(tabDetalhes);
    pnlCampos->setObjectName(QStringLiteral("pnlCampos"));

    // The factory builds the boxes inside pnlCampos and keeps each one's caption label, which
    // place reads back through labelOf.
    FieldFactory fields(pnlCampos);
    edtCodCli = fields.edit({.name = "edtCodCli", .caption = "Cliente:", .width = 90});
    lblCliente = new QLabel(pnlCampos);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->setMinimumWidth(320);
    edtNumFicha = fields.edit({.name = "edtNumFicha", .caption = "Número da Ficha:", .width = 120,
                               .maxLength = 10});
    edtCodKitBloco = fields.edit({.name = "edtCodKitBloco", .caption = "Kit:", .width = 90});
    lblKit = new QLabel(pnlCampos);
    lblKit->setObjectName(QStringLiteral("lblKit"));
    lblKit->setMinimumWidth(320);
    edtVlKit = fields.money({.name = "edtVlKit", .caption = "Valor:", .width = 110});
    edtVlVendido = fields.money({.name = "edtVlVendido", .caption = "Vl. Vendido", .width = 110});
    edtVlRepasse = fields.money({.name = "edtVlRepasse", .caption = "Vl. Repasse", .width = 110});
    edtVlFalta = fields.money({.name = "edtVlFalta", .caption = "Vl. Falta", .width = 110});
    edtQtPecas = fields.edit({.name = "edtQtPecas", .caption = "Qt. Pecas", .width = 90});
    edtQtPecasTroca = fields.edit({.name = "edtQtPecasTroca", .caption = "Qt. Peças para Troca",
                                   .width = 140});
    edtDtPrestaConta = fields.edit({.name = "edtDtPrestaConta",
                                    .caption = "Dt. Prestação de Contas:", .width = 110,
                                    .mask = "!99/99/0000;1;_"});
    edtObs = fields.edit({.name = "edtObs", .caption = "obs", .width = 460, .maxLength = 200});

    auto *grid = new QGridLayout(pnlCampos);
    grid->setHorizontalSpacing(10);
    place(grid, fields, edtCodCli, 0, 0);
    // lblCliente goes on grid row 1, the row of the Cliente box (logical row 0), and spans columns
    // 1 to 3, so the client's name reads beside the code.
    grid->addWidget(lblCliente, 1, 1, 1, 3);
    place(grid, fields, edtNumFicha, 0, 4);
    place(grid, fields, edtCodKitBloco, 1, 0);
    // In the same way, lblKit sits on grid row 3, beside the Kit box that is placed as logical row
    // 1.
    grid->addWidget(lblKit, 3, 1, 1, 3);
    place(grid, fields, edtVlKit, 2, 0);
    place(grid, fields, edtVlVendido, 2, 1);
    place(grid, fields, edtVlRepasse, 2, 2);
    place(grid, fields, edtVlFalta, 2, 3);
    place(grid, fields, edtQtPecas, 3, 0);
    place(grid, fields, edtQtPecasTroca, 3, 1);
    place(grid, fields, edtDtPrestaConta, 4, 0);
    // Obs spans columns 1 to 4 on grid rows 8 and 9.
    place(grid, fields, edtObs, 4, 1, 4);
    // Column 5 is empty and stretched, so extra width gathers to the right of the fields instead
    // of widening them. Row 10, below the last field row 9, takes extra height in the same way.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(10, 1);

    auto *layout = new QVBoxLayout(tabDetalhes);
    layout->addWidget(pnlCampos);
    layout->addStretch();

    // Each code box's check runs once the focus has left it.
    m_exits = new FieldExits(this, [this](QLineEdit *box) {
        // The lambda returns true after every check, so FieldExits is never told that a Cliente or
        // Kit box refused to be left; any refusal has to be handled inside runExit.
        runExit(box);
        return true;
    });
    // Only Cliente and Kit are watched; the money, quantity, date and Obs boxes have no exit check
    // on this page.
    for (QLineEdit *box : {edtCodCli, edtCodKitBloco})
        m_exits->watch(box);
}

void BlockClientsPage::setFocusPath()
{
    // The buttons, the inner tabs, the form down to Salvar, then the list: Tab from the inner
    // tab bar enters the page it shows (hidden and disabled boxes are passed over).
    const QList<QWidget *> path = {btnAdicionarCliente, btnEditarCliente, btnCancelarCliente,
                                   pgcClientes->tabBar(), edtCodCli,    edtNumFicha,
                                   edtCodKitBloco,        edtVlKit,     edtVlVendido,
                                   edtVlRepasse,          edtVlFalta,   edtQtPecas,
                                   edtQtPecasTroca,       edtDtPrestaConta, edtObs,
                                   btnSalvarCliente,      edtPesquisaCliente, rbNome, rbCpf,
                                   DBGrid1};
    // Each widget is linked to the one after it, so the 20 entries give 19 links. Salvar comes
    // right after Obs, apart from the other three buttons, so Tab through the form ends on it.
    for (int i = 1; i < path.size(); ++i)
        setTabOrder(path.at(i - 1), path.at(i));
}

void BlockClientsPage::buildKitSearch()
{
    // Floats over the form, hidden until the Kit field asks for it.
    pnlPesquisaKit = new QFrame(this);
    // The panel is a child of the page itself, not of the Detalhes tab, and no layout holds it.
    // Its size is the fixed 760×300 set below, and it has to be moved into place by hand.
    pnlPesquisaKit->setObjectName(QStringLiteral("pnlPesquisaKit"));
    pnlPesquisaKit->setFrameShape(QFrame::Panel);
    pnlPesquisaKit->setFrameShadow(QFrame::Raised);
    // Filling the background keeps the form fields underneath from showing through the panel.
    pnlPesquisaKit->setAutoFillBackground(true);
    pnlPesquisaKit->resize(760, 300);

    auto *title = new QLabel(QStringLiteral("Pesquisa Kit"), pnlPesquisaKit);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    edtPesquisaKit = new QLineEdit(pnlPesquisaKit);
    edtPesquisaKit->setObjectName(QStringLiteral("edtPesquisaKit"));
    edtPesquisaKit->setAccessibleName(QStringLiteral("Pesquisa Kit"));
    btnFecharPesquisaKit = button(pnlPesquisaKit, QStringLiteral("btnFecharPesquisaKit"),
                                  QStringLiteral("Fechar"));
    // Each column entry gives the result field the grid reads, the header caption, a width and,
    // where given, a display format.
    qryKits = new QueryGridModel(m_context.conexao,
                                 {{"codkitbloco", "Código", 65, Format::Integer},
                                  {"descricao", "Descrição", 260},
                                  {"qtd", "Quantidade", 80, Format::Integer},
                                  {"vlrunitario", "Vl. Unitário", 95, Format::Money},
                                  {"vltotal", "Vl. Total", 95, Format::Money},
                                  {"dtkit", "Data do Kit", 90, Format::Date},
                                  {"codkit", "Cód. Kit", 65, Format::Integer}},
                                 this);
    DBGridKits = new QTableView(pnlPesquisaKit);
    DBGridKits->setObjectName(QStringLiteral("DBGridKits"));
    setUpGrid(DBGridKits, qryKits);
    // With tab navigation turned off, Tab leaves the grid for Fechar instead of walking its cells,
    // which matches the links below.
    DBGridKits->setTabKeyNavigation(false);

    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(edtPesquisaKit, 1);
    top->addWidget(btnFecharPesquisaKit);
    auto *layout = new QVBoxLayout(pnlPesquisaKit);
    layout->addLayout(top);
    layout->addWidget(DBGridKits, 1);
    // Inside the panel, Tab goes from the search box to the grid and then to Fechar.
    setTabOrder(edtPesquisaKit, DBGridKits);
    setTabOrder(DBGridKits, btnFecharPesquisaKit);
    pnlPesquisaKit->hide();

    // Every change to the search text reruns the kit search through edtPesquisaKitChange.
    connect(edtPesquisaKit, &QLineEdit::textChanged, this, &BlockClientsPage::edtPesquisaKitChange);
    connect(DBGridKits, &QTableView::doubleClicked, this, &BlockClientsPage::DBGridKitsDblClick);
    connect(btnFecharPesquisaKit, &QPushButton::clicked, this,
            &BlockClientsPage::btnFecharPesquisaKitClick);
}

void BlockClientsPage::buildListing()
{
    tabListagem = new QWidget(this);
    tabListagem->setObjectName(QStringLiteral("tabListagemCliente"));
    FieldFactory fields(tabListagem);
    edtPesquisaCliente = fields.edit({.name = "edtPesquisaCliente",
                                      .caption = "Pesquisar Cliente", .width = 360});
    rgFiltro = fields.radios({.name = "rgFiltro", .caption = "Filtrar por:"},
                             {{QStringLiteral("Nome"), {}}, {QStringLiteral("CPF"), {}}},
                             {QStringLiteral("rbNome"), QStringLiteral("rbCpf")});
    // The buttons' ids are the searched columns.
    rbNome = static_cast<QRadioButton *>(rgFiltro->button(int(blocks::ClientKitFilter::Nome)));
    rbCpf = static_cast<QRadioButton *>(rgFiltro->button(int(blocks::ClientKitFilter::Cpf)));
    // Nome is checked from the start, so a fresh page searches by name.
    rbNome->setChecked(true);

    qryClientes = new QueryGridModel(m_context.conexao,
                                     {{"codclientekit", "Código", 60, Format::Integer},
                                      {"codbloco", "Cód. Bloco", 70, Format::Integer},
                                      {"codkitbloco", "codkitbloco", 80, Format::Integer},
                                      {"codkit", "codkit", 60, Format::Integer},
                                      {"codcli", "Cód. Cliente", 80, Format::Integer},
                                      {"cliente", "Cliente", 220},
                                      {"codrepresentante", "Cór. Representante", 120,
                                       Format::Integer},
                                      {"vlkit", "Vl. Kit", 85, Format::Money},
                                      {"vlrepasse", "vlrepasse", 85, Format::Money},
                                      {"vlvendido", "vlvendido", 85, Format::Money},
                                      {"vlfalta", "vlfalta", 85, Format::Money},
                                      {"dtprestaconta", "dtprestaconta", 95, Format::Date},
                                      {"codusur", "codusur", 60, Format::Integer},
                                      {"usuario", "usuario", 60},
                                      {"obs", "obs", 200},
                                      {"qtpecas", "qtpecas", 60, Format::Integer},
                                      {"qtpecastroca", "qtpecastroca", 85, Format::Integer},
                                      {"descricaokit", "Kit", 220}},
                                     this);
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGridClientes"));
    setUpGrid(DBGrid1, qryClientes);
    // As in the kit search grid, Tab leaves the list instead of moving between its cells.
    DBGrid1->setTabKeyNavigation(false);
    // With a custom policy the grid emits customContextMenuRequested with a position in viewport
    // coordinates. The lambda below uses that position both for indexAt and for mapToGlobal.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    popClientes = new QMenu(this);
    actPrestacaoContas = popClientes->addAction(QStringLiteral("Prestação de Contas"));
    connect(actPrestacaoContas, &QAction::triggered, this, &BlockClientsPage::PrestacaoContasClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // From the mouse, the row under it; from the keyboard's menu key, the selected row.
        const QModelIndex under = DBGrid1->indexAt(pos);
        if (under.isValid())
            DBGrid1->selectRow(under.row());
        // With no row selected (for example an empty list, or the menu key pressed before any
        // selection), no menu opens. Prestação de Contas is therefore offered only with a client
        // kit row selected.
        if (DBGrid1->selectionModel()->selectedRows().isEmpty())
            return;
        popClientes->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &BlockClientsPage::DBGrid1DblClick);

    auto *top = new QHBoxLayout;
    // The caption and the search box are bottom-aligned, so they line up with the bottom of the
    // filter box beside them.
    top->addWidget(fields.labelOf(edtPesquisaCliente), 0, Qt::AlignBottom);
    top->addWidget(edtPesquisaCliente, 0, Qt::AlignBottom);
    top->addWidget(fields.boxOf(rgFiltro));
    top->addStretch();
    auto *layout = new QVBoxLayout(tabListagem);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    // The listing's own chain is search, Nome, CPF, grid, the same order its tail has in
    // setFocusPath.
    setTabOrder(edtPesquisaCliente, rbNome);
    setTabOrder(rbNome, rbCpf);
    setTabOrder(rbCpf, DBGrid1);

    connect(edtPesquisaCliente, &QLineEdit::textChanged, this,
            &BlockClientsPage::edtPesquisaClienteChange);
    // Choosing Nome or CPF reruns the search on the same text through the slot that typing uses.
    // idClicked comes only from clicks, so the setChecked call above does not trigger it.
    connect(rgFiltro, &QButtonGroup::idClicked, this, &BlockClientsPage::edtPesquisaClienteChange);
}

} // namespace kav
