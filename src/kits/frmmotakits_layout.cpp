/*
 * Lays out the kit screen: the search bar and kit list over the listing tab, and on the details
 * tab the kit header, the entry row for one line, the lines' grid beside the picture, and the
 * totals strip. Kit header boxes that carry a column are bound through binder(), while the line
 * boxes are left unbound and are only watched for exits. Every box, button and menu action is
 * connected here to the screen's slots, so the widgets must exist before any slot can run. Tab
 * order is set last, once all the widgets of each page exist.
 */
#include "kits/frmmotakits.h"

#include "app/fieldfactory.h"
#include "core/querygridmodel.h"
#include "kits/kitlogic.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// The widgets of the kit screen and their order; what they do is in frmmotakits.cpp.

namespace kav {

namespace {
using Format = GridColumn::Format;
}

void TfrmMotaKits::buildListing()
{
    // This factory is built without a binder, so the search box it makes is not tied to any kit
    // column.
    FieldFactory fields(listHeader());
    edtPesquisa = fields.edit({.name = "edtPesquisa"});
    edtPesquisa->setMinimumWidth(360);
    // The buttons' ids are the searched columns.
    rgPesquisa = fields.radios({.name = "rgPesquisa", .caption = "Pesquisar por:"},
                               {{QStringLiteral("Código do Kit"), {}},
                                {QStringLiteral("Descrição"), {}}},
                               {QStringLiteral("rbCodigoKit"), QStringLiteral("rbDescricao")});
    // The lookups work only because the radios were given ids equal to the kits::KitSearch values.
    // With Descrição checked, the first search runs by description.
    rbCodigoKit = static_cast<QRadioButton *>(rgPesquisa->button(int(kits::KitSearch::Codigo)));
    rbDescricao = static_cast<QRadioButton *>(rgPesquisa->button(int(kits::KitSearch::Descricao)));
    rbDescricao->setChecked(true);

    // Each column is given as the field name, then the header, then the width in pixels, then an
    // optional display format. qtitens and vltotal show the totals stored on the kit row.
    qryKits = new QueryGridModel(m_context.conexao,
                                 {{"codkit", "Kit", 60, Format::Integer},
                                  {"descricaokit", "Descrição", 300},
                                  {"dtkit", "Dt. Montagem", 95, Format::Date},
                                  {"dtsaida", "Dt. Saida", 85, Format::Date},
                                  {"dtvolta", "Dt. Volta", 85, Format::Date},
                                  {"obs", "obs", 160},
                                  {"qtitens", "Qt. Itens", 70, Format::Integer},
                                  {"vltotal", "Vlr. Total", 95, Format::Money},
                                  {"vldevolucao", "vlr.Devolvido", 95, Format::Money},
                                  {"faturado", "Faturado", 65},
                                  {"dtfatura", "Dt. Fatura", 85, Format::Date}},
                                 this);
    setListModel(qryKits);
    // With Tab navigation turned off, Tab leaves the grid instead of walking through its cells.
    // This keeps the tab order set below intact.
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    popListagem = new QMenu(this);
    actPrestacaoContas = popListagem->addAction(QStringLiteral("Prestação de Contas"));
    connect(actPrestacaoContas, &QAction::triggered, this, &TfrmMotaKits::PrestacaoContasClick);
    // The menu opens only over a real row, so Prestação de Contas is never offered for empty grid
    // space. The position arrives in viewport coordinates, so it is mapped from the viewport.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (DBGrid1->indexAt(pos).isValid())
            popListagem->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    auto *top = new QHBoxLayout(listHeader());
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(edtPesquisa, 0, Qt::AlignBottom);
    top->addWidget(fields.boxOf(rgPesquisa));
    top->addStretch();
    // The focus reads the page from the search down to the list.
    setTabOrder(rbDescricao, DBGrid1);

    // Typing in the box and clicking either radio both rerun the same search.
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmMotaKits::edtPesquisaChange);
    connect(rgPesquisa, &QButtonGroup::idClicked, this, &TfrmMotaKits::edtPesquisaChange);
}

void TfrmMotaKits::buildDetails()
{
    QWidget *area = detailArea();
    // The lines' grid takes the height of the page.
    static_cast<QBoxLayout *>(tabDetalhes->layout())->setStretchFactor(area, 1);

    const auto upper = CaseValidator::Case::Upper;
    // Here the factory gets the binder, so fields given a .column follow the kit row. lblCodKit
    // and edtDescricaoKit are bound this way, while edtComissaoKit has no column and is not bound.
    FieldFactory fields(area, &binder());
    lblCodKit = fields.shown({.name = "lblCodKit", .caption = "Código do Kit:",
                              .column = "codkit", .width = 80});
    lblCodKit->setFrameShape(QFrame::StyledPanel);
    edtDescricaoKit = fields.edit({.name = "edtDescricaoKit", .caption = "Descrição do Kit:",
                                   .column = "descricaokit", .width = 520, .maxLength = 200,
                                   .letterCase = upper});
    edtComissaoKit = fields.edit({.name = "edtComissaoKit", .caption = "% comissão do KIT",
                                  .width = 110});

    auto *header = new QGridLayout;
    const QList<QWidget *> headerFields = {lblCodKit, edtDescricaoKit, edtComissaoKit};
    // Captions go in row 0 and their fields in row 1, one column each. The stretch on column 3
    // takes the spare width, so the three fields keep their set widths.
    for (int i = 0; i < headerFields.size(); ++i) {
        header->addWidget(fields.labelOf(headerFields.at(i)), 0, i);
        header->addWidget(headerFields.at(i), 1, i);
    }
    header->setColumnStretch(3, 1);

    // The line being typed: not bound, each one is written by Inserir.
    edtCodProduto = fields.edit({.name = "edtCodProduto", .caption = "Código do Produto",
                                 .width = 150, .maxLength = 80, .letterCase = upper});
    edtQtd = fields.edit({.name = "edtQtd", .caption = "Qtd.", .width = 80});
    edtValorUnitario = fields.edit({.name = "edtValorUnitario", .caption = "Valor unitário",
                                    .width = 110});
    edtValorTotal = fields.edit({.name = "edtValorTotal", .caption = "Valor Total",
                                 .width = 120});
    edtComissao = fields.edit({.name = "edtComissao", .caption = "% Comissão", .width = 90});
    edtSugestao = fields.edit({.name = "edtSugestao", .caption = "Sugestão de Venda",
                               .width = 120});
    edtObs = fields.edit({.name = "edtObs", .caption = "Observação:", .width = 260,
                          .maxLength = 200});
    lblProduto = new QLabel(area);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setMinimumWidth(300);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), area);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    connect(btnInserir, &QPushButton::clicked, this, &TfrmMotaKits::btnInserirClick);

    // Each box's exit runs once the focus has left it.
    m_exits = new FieldExits(this, [this](QLineEdit *box) {
        runExit(box);
        return true;
    });
    // The nine boxes here are all the line-edits of the details area.
    for (QLineEdit *box : {edtDescricaoKit, edtComissaoKit, edtCodProduto, edtQtd,
                           edtValorUnitario, edtValorTotal, edtComissao, edtSugestao, edtObs})
        m_exits->watch(box);

    auto *entry = new QGridLayout;
    const QList<QWidget *> entries = {edtCodProduto, edtQtd,      edtValorUnitario, edtValorTotal,
                                      edtComissao,   edtSugestao, edtObs};
    for (int i = 0; i < entries.size(); ++i) {
        entry->addWidget(fields.labelOf(entries.at(i)), 0, i);
        entry->addWidget(entries.at(i), 1, i);
    }
    // Inserir sits in column 7, right after the seven entry boxes. lblProduto spans row 2 under
    // the first four boxes, and the stretch column 8 keeps everything to the left.
    entry->addWidget(btnInserir, 1, int(entries.size()));
    entry->addWidget(lblProduto, 2, 0, 1, 4);
    entry->setColumnStretch(int(entries.size()) + 1, 1);

    // The descricao field appears under the header Código/Preço.
    qryItens = new QueryGridModel(m_context.conexao,
                                  {{"descricao", "Código/Preço", 300},
                                   {"qt", "Quantidade", 80, Format::Integer},
                                   {"punit", "Vlr. Unitário", 95, Format::Money},
                                   {"vlliq", "Vlr. Total", 95, Format::Money},
                                   {"psugestao", "Sugestão de venda", 130, Format::Money},
                                   {"perccomiss", "% de Comissão", 95, Format::Money},
                                   {"obs", "Observação", 200}},
                                  this);
    DBGrid2 = new QTableView(area);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    setUpGrid(DBGrid2, qryItens);
    DBGrid2->setTabKeyNavigation(false);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    popItens = new QMenu(this);
    popItens->addSeparator();
    actExcluirItem = popItens->addAction(QStringLiteral("Excluir Item"));
    connect(actExcluirItem, &QAction::triggered, this, &TfrmMotaKits::ExcluirItemClick);
    // Like the listing menu, Excluir Item is offered only when the click falls on a line.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (DBGrid2->indexAt(pos).isValid())
            popItens->popup(DBGrid2->viewport()->mapToGlobal(pos));
    });

    imgFoto = new QLabel(area);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(240, 180);
    imgFoto->setFrameShape(QFrame::StyledPanel);
    imgFoto->setAlignment(Qt::AlignCenter);
    btnEscolherImagem = new QPushButton(QStringLiteral("Escolher Imagem"), area);
    btnEscolherImagem->setObjectName(QStringLiteral("btnEscolherImagem"));
    // Clicking it leaves the focus (and the line being typed) where it is.
    btnEscolherImagem->setFocusPolicy(Qt::TabFocus);
    connect(btnEscolherImagem, &QPushButton::clicked, this, &TfrmMotaKits::btnEscolherImagemClick);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(imgFoto);
    pictureColumn->addWidget(btnEscolherImagem);
    pictureColumn->addStretch();
    auto *middle = new QHBoxLayout;
    // The grid takes all the spare width, while the picture column stays at the label's fixed
    // 240x180 size.
    middle->addWidget(DBGrid2, 1);
    middle->addLayout(pictureColumn);

    lblItens = fields.shown({.name = "lblItens", .caption = "Itens:", .width = 110});
    lblQtPecas = fields.shown({.name = "lblQtPecas", .caption = "Qt. Peças", .width = 110});
    lblValorTotal = fields.shown({.name = "lblValorTotal", .caption = "Valor Total ZB:",
                                  .width = 110});
    lblTotalSugerido = fields.shown({.name = "lblTotalSugerido",
                                     .caption = "Vl. Total Sugerido:", .width = 110});
    auto *totals = new QHBoxLayout;
    // Every total gets a framed, right-aligned value and its caption. A 16-pixel gap goes before
    // each total except the first.
    for (QLabel *total : {lblItens, lblQtPecas, lblValorTotal, lblTotalSugerido}) {
        total->setFrameShape(QFrame::StyledPanel);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (total != lblItens)
            totals->addSpacing(16);
        totals->addWidget(fields.labelOf(total));
        totals->addWidget(total);
    }
    totals->addStretch();

    auto *layout = new QVBoxLayout(area);
    layout->addLayout(header);
    layout->addLayout(entry);
    // Only the middle row stretches, so the header, entry and totals rows keep their natural
    // height.
    layout->addLayout(middle, 1);
    layout->addLayout(totals);

    const QList<QWidget *> path = {edtDescricaoKit, edtComissaoKit, edtCodProduto, edtQtd,
                                   edtValorUnitario, edtValorTotal, edtComissao, edtSugestao,
                                   edtObs, btnInserir, DBGrid2, btnEscolherImagem};
    // Each widget in the list is chained to the one before it, giving 11 calls for 12 widgets. Tab
    // therefore runs from the kit header through the line boxes, then Inserir, the grid, and the
    // picture button.
    for (int i = 1; i < path.size(); ++i)
        setTabOrder(path.at(i - 1), path.at(i));
}

} // namespace kav
