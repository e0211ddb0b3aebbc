#include "kits/frmmotakits.h"

#include "app/casevalidator.h"
#include "core/querygridmodel.h"
#include "kits/kitlogic.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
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
    edtPesquisa = new QLineEdit(tabListagem);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMinimumWidth(360);
    auto *choiceBox = new QGroupBox(QStringLiteral("Pesquisar por:"), tabListagem);
    rbCodigoKit = new QRadioButton(QStringLiteral("Código do Kit"), choiceBox);
    rbDescricao = new QRadioButton(QStringLiteral("Descrição"), choiceBox);
    rgPesquisa = new QButtonGroup(this);
    rgPesquisa->addButton(rbCodigoKit, int(kits::KitSearch::Codigo));
    rgPesquisa->addButton(rbDescricao, int(kits::KitSearch::Descricao));
    rbDescricao->setChecked(true);
    auto *choiceLayout = new QHBoxLayout(choiceBox);
    choiceLayout->addWidget(rbCodigoKit);
    choiceLayout->addWidget(rbDescricao);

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
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryKits);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    popListagem = new QMenu(this);
    actPrestacaoContas = popListagem->addAction(QStringLiteral("Prestação de Contas"));
    connect(actPrestacaoContas, &QAction::triggered, this, &TfrmMotaKits::PrestacaoContasClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (DBGrid1->indexAt(pos).isValid())
            popListagem->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    auto *top = new QHBoxLayout;
    top->addWidget(edtPesquisa, 0, Qt::AlignBottom);
    top->addWidget(choiceBox);
    top->addStretch();
    auto *layout = new QVBoxLayout(tabListagem);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmMotaKits::edtPesquisaChange);
    connect(rgPesquisa, &QButtonGroup::idClicked, this, &TfrmMotaKits::edtPesquisaChange);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmMotaKits::DBGrid1DblClick);
}

void TfrmMotaKits::buildDetails()
{
    m_detailArea = new QWidget(tabDetalhes);
    auto *detailsLayout = new QVBoxLayout(tabDetalhes);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(m_detailArea);

    auto box = [this](const char *name, int width, bool upper = false) {
        auto *edit = new QLineEdit(m_detailArea);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(width);
        if (upper)
            edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
        edit->installEventFilter(this);
        return edit;
    };
    auto caption = [this](const QString &text) { return new QLabel(text, m_detailArea); };

    lblCodKit = new QLabel(m_detailArea);
    lblCodKit->setObjectName(QStringLiteral("lblCodKit"));
    lblCodKit->setMinimumWidth(80);
    lblCodKit->setFrameShape(QFrame::StyledPanel);
    edtDescricaoKit = box("edtDescricaoKit", 520, true);
    edtDescricaoKit->setMaxLength(200);
    edtComissaoKit = box("edtComissaoKit", 110);

    auto *header = new QGridLayout;
    header->addWidget(caption(QStringLiteral("Código do Kit:")), 0, 0);
    header->addWidget(caption(QStringLiteral("Descrição do Kit:")), 0, 1);
    header->addWidget(caption(QStringLiteral("% comissão do KIT")), 0, 2);
    header->addWidget(lblCodKit, 1, 0);
    header->addWidget(edtDescricaoKit, 1, 1);
    header->addWidget(edtComissaoKit, 1, 2);
    header->setColumnStretch(3, 1);

    edtCodProduto = box("edtCodProduto", 150, true);
    edtCodProduto->setMaxLength(80);
    lblProduto = new QLabel(m_detailArea);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setMinimumWidth(300);
    edtQtd = box("edtQtd", 80);
    edtValorUnitario = box("edtValorUnitario", 110);
    edtValorTotal = box("edtValorTotal", 120);
    edtComissao = box("edtComissao", 90);
    edtSugestao = box("edtSugestao", 120);
    edtObs = box("edtObs", 260);
    edtObs->setMaxLength(200);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), m_detailArea);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    connect(btnInserir, &QPushButton::clicked, this, &TfrmMotaKits::btnInserirClick);

    auto *entry = new QGridLayout;
    const QList<QPair<QString, QWidget *>> entries = {
        {QStringLiteral("Código do Produto"), edtCodProduto},
        {QStringLiteral("Qtd."), edtQtd},
        {QStringLiteral("Valor unitário"), edtValorUnitario},
        {QStringLiteral("Valor Total"), edtValorTotal},
        {QStringLiteral("% Comissão"), edtComissao},
        {QStringLiteral("Sugestão de Venda"), edtSugestao},
        {QStringLiteral("Observação:"), edtObs}};
    for (int i = 0; i < entries.size(); ++i) {
        entry->addWidget(caption(entries.at(i).first), 0, i);
        entry->addWidget(entries.at(i).second, 1, i);
    }
    entry->addWidget(btnInserir, 1, int(entries.size()));
    entry->addWidget(lblProduto, 2, 0, 1, 4);
    entry->setColumnStretch(int(entries.size()) + 1, 1);

    qryItens = new QueryGridModel(m_context.conexao,
                                  {{"descricao", "Código/Preço", 300},
                                   {"qt", "Quantidade", 80, Format::Integer},
                                   {"punit", "Vlr. Unitário", 95, Format::Money},
                                   {"vlliq", "Vlr. Total", 95, Format::Money},
                                   {"psugestao", "Sugestão de venda", 130, Format::Money},
                                   {"perccomiss", "% de Comissão", 95, Format::Money},
                                   {"obs", "Observação", 200}},
                                  this);
    DBGrid2 = new QTableView(m_detailArea);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    setUpGrid(DBGrid2, qryItens);
    DBGrid2->setTabKeyNavigation(false);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    popItens = new QMenu(this);
    popItens->addSeparator();
    actExcluirItem = popItens->addAction(QStringLiteral("Excluir Item"));
    connect(actExcluirItem, &QAction::triggered, this, &TfrmMotaKits::ExcluirItemClick);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (DBGrid2->indexAt(pos).isValid())
            popItens->popup(DBGrid2->viewport()->mapToGlobal(pos));
    });

    imgFoto = new QLabel(m_detailArea);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(240, 180);
    imgFoto->setFrameShape(QFrame::StyledPanel);
    imgFoto->setAlignment(Qt::AlignCenter);
    btnEscolherImagem = new QPushButton(QStringLiteral("Escolher Imagem"), m_detailArea);
    btnEscolherImagem->setObjectName(QStringLiteral("btnEscolherImagem"));
    // Clicking it leaves the focus (and the line being typed) where it is.
    btnEscolherImagem->setFocusPolicy(Qt::TabFocus);
    connect(btnEscolherImagem, &QPushButton::clicked, this, &TfrmMotaKits::btnEscolherImagemClick);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(imgFoto);
    pictureColumn->addWidget(btnEscolherImagem);
    pictureColumn->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(DBGrid2, 1);
    middle->addLayout(pictureColumn);

    auto total = [this](const char *name) {
        auto *label = new QLabel(m_detailArea);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(110);
        label->setFrameShape(QFrame::StyledPanel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    lblItens = total("lblItens");
    lblQtPecas = total("lblQtPecas");
    lblValorTotal = total("lblValorTotal");
    lblTotalSugerido = total("lblTotalSugerido");
    auto *totals = new QHBoxLayout;
    totals->addWidget(caption(QStringLiteral("Itens:")));
    totals->addWidget(lblItens);
    totals->addSpacing(16);
    totals->addWidget(caption(QStringLiteral("Qt. Peças")));
    totals->addWidget(lblQtPecas);
    totals->addSpacing(16);
    totals->addWidget(caption(QStringLiteral("Valor Total ZB:")));
    totals->addWidget(lblValorTotal);
    totals->addSpacing(16);
    totals->addWidget(caption(QStringLiteral("Vl. Total Sugerido:")));
    totals->addWidget(lblTotalSugerido);
    totals->addStretch();

    auto *layout = new QVBoxLayout(m_detailArea);
    layout->addLayout(header);
    layout->addLayout(entry);
    layout->addLayout(middle, 1);
    layout->addLayout(totals);

    const QList<QWidget *> path = {edtDescricaoKit, edtComissaoKit, edtCodProduto, edtQtd,
                                   edtValorUnitario, edtValorTotal, edtComissao, edtSugestao,
                                   edtObs, btnInserir, DBGrid2, btnEscolherImagem};
    for (int i = 1; i < path.size(); ++i)
        setTabOrder(path.at(i - 1), path.at(i));

    binder().bind(lblCodKit, QStringLiteral("codkit"));
    binder().bind(edtDescricaoKit, QStringLiteral("descricaokit"));
}

} // namespace kav
