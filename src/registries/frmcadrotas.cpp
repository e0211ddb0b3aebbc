#include "registries/frmcadrotas.h"

#include "core/querygridmodel.h"
#include "registries/peopleregistrylogic.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

RegistryScreen::Variant TfrmCadRotas::variant()
{
    Variant v;
    v.novo = {Step::State, Step::Area, Step::Insert};
    v.editar = {Step::State, Step::Area, Step::Edit};
    v.salvar = {Step::State, Step::Post, Step::Area, Step::List};
    v.cancelar = {Step::Cancel, Step::Area, Step::State};
    v.excluir = {Step::State, Step::Area, Step::Delete, Step::List};
    v.keys = Keys::BaseThenOwn;
    return v;
}

TfrmCadRotas::TfrmCadRotas(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadrotavenda"), QStringLiteral("CodRotaVenda"),
                     variant(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadRotas"));
    setWindowTitle(QStringLiteral("Cadastro de Rotas"));

    pnlEdicao = new QGroupBox(Panel2());
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    edtDescricao = new QLineEdit(pnlEdicao);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(100);
    edtDescricao->setFixedWidth(500);
    cbxRepresentante = new QComboBox(pnlEdicao);
    cbxRepresentante->setObjectName(QStringLiteral("cbxRepresentante"));
    cbxRepresentante->setFixedWidth(80);
    lblNomeRepresentante = new QLabel(pnlEdicao);
    lblNomeRepresentante->setObjectName(QStringLiteral("lblNomeRepresentante"));
    lblNomeRepresentante->setMinimumWidth(300);
    mmoObs = new QPlainTextEdit(pnlEdicao);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setFixedSize(500, 70);
    mmoObs->setTabChangesFocus(true);

    auto *representativeRow = new QHBoxLayout;
    representativeRow->addWidget(cbxRepresentante);
    representativeRow->addWidget(lblNomeRepresentante, 1);
    auto *form = new QFormLayout(pnlEdicao);
    form->addRow(QStringLiteral("Descricao"), edtDescricao);
    form->addRow(QStringLiteral("Representante:"), representativeRow);
    form->addRow(QStringLiteral("Observação:"), mmoObs);

    using F = GridColumn::Format;
    qryRotas = new QueryGridModel(context.conexao,
                                  {{"CodRotaVenda", "Código da Rota", 100, F::Integer},
                                   {"Descricao", "Descrição da Rota", 300},
                                   {"CodVendedor", "Cód. Representante", 120, F::Integer},
                                   {"representante", "Representante", 250},
                                   {"obs", "Observação", 300}},
                                  this);
    DBGrid1 = new QTableView(Panel2());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryRotas);

    auto *top = new QHBoxLayout;
    top->addWidget(pnlEdicao);
    top->addStretch();
    auto *layout = new QVBoxLayout(Panel2());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    binder().bind(edtDescricao, QStringLiteral("Descricao"));
    binder().bind(cbxRepresentante, QStringLiteral("CodVendedor"));
    binder().bind(mmoObs, QStringLiteral("obs"));

    // After the binder has moved the drop-down, the name follows it.
    connect(tbl, &LiveTable::currentChanged, this, [this] {
        cbxRepresentanteChange();
        selectCurrentInGrid();
    });
    connect(cbxRepresentante, &QComboBox::activated, this, &TfrmCadRotas::cbxRepresentanteChange);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadRotas::DBGrid1DblClick);

    loadRepresentatives();
    guard([this] { m_store.showRoutes(*qryRotas); });
    openTable();
}

void TfrmCadRotas::loadRepresentatives()
{
    guard([this] {
        for (const QSqlRecord &row : m_store.routeRepresentatives()) {
            const QString code = row.value(QStringLiteral("codfunc")).toString();
            cbxRepresentante->addItem(code, row.value(QStringLiteral("codfunc")));
            m_names.insert(code, row.value(QStringLiteral("nome")).toString());
        }
    });
}

void TfrmCadRotas::cbxRepresentanteChange()
{
    // A route whose representative is not offered shows no name rather than the last one.
    const int index = cbxRepresentante->currentIndex();
    lblNomeRepresentante->setText(
        index < 0 ? QString() : m_names.value(cbxRepresentante->itemData(index).toString()));
}

void TfrmCadRotas::setDetailAreaEnabled(bool enabled)
{
    pnlEdicao->setEnabled(enabled);
}

void TfrmCadRotas::refreshList()
{
    qryRotas->refresh();
    selectCurrentInGrid();
}

void TfrmCadRotas::selectCurrentInGrid()
{
    selectRowOfKey(DBGrid1, qryRotas, QStringLiteral("CodRotaVenda"), tbl->key());
}

void TfrmCadRotas::DBGrid1DblClick(const QModelIndex &index)
{
    // While a route is being typed, moving would drop it.
    if (!index.isValid() || tbl->isEditing())
        return;
    guard([&] { tbl->locate(qryRotas->value(index.row(), QStringLiteral("CodRotaVenda"))); });
}

} // namespace kav
