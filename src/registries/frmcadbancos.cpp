#include "registries/frmcadbancos.h"

#include "app/casevalidator.h"
#include "core/querygridmodel.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

RegistryScreen::Variant TfrmCadBancos::variant()
{
    Variant v;
    // Novo leaves the tab as it is: from the list the user opens "Detalhes" to type.
    v.novo = {Step::Insert, Step::State, Step::Area};
    v.editar = {Step::Edit, Step::State, Step::List, Step::Area};
    v.salvar = {Step::Post, Step::State, Step::List, Step::Area};
    v.cancelar = {Step::Cancel, Step::State, Step::List, Step::Area};
    v.excluir = {Step::Delete, Step::State, Step::List, Step::Area};
    v.keys = Keys::BaseOnly;
    return v;
}

TfrmCadBancos::TfrmCadBancos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadbanco"), QStringLiteral("codbanco"), variant(),
                     parent)
{
    setObjectName(QStringLiteral("TfrmCadBancos"));
    setWindowTitle(QStringLiteral("Cadastro de Bancos"));

    pgcPrincipal = addDetailAndListPages(tabDetalhes, tabListagem);

    // Details.
    m_detailArea = new QWidget(tabDetalhes);
    placeAtTop(tabDetalhes, m_detailArea);

    auto upper = [this](QLineEdit *edit) {
        edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
    };
    lblCodigo = new QLabel(m_detailArea);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setMinimumWidth(80);
    edtBanco = new QLineEdit(m_detailArea);
    edtBanco->setObjectName(QStringLiteral("edtBanco"));
    edtBanco->setFixedWidth(563);
    edtBanco->setMaxLength(50);
    upper(edtBanco);
    edtAgencia = new QLineEdit(m_detailArea);
    edtAgencia->setObjectName(QStringLiteral("edtAgencia"));
    edtAgencia->setFixedWidth(160);
    edtAgencia->setMaxLength(20);
    upper(edtAgencia);
    edtConta = new QLineEdit(m_detailArea);
    edtConta->setObjectName(QStringLiteral("edtConta"));
    edtConta->setFixedWidth(200);
    edtConta->setMaxLength(25);
    upper(edtConta);
    edtNumBanco = new QLineEdit(m_detailArea);
    edtNumBanco->setObjectName(QStringLiteral("edtNumBanco"));
    edtNumBanco->setFixedWidth(120);
    edtNumBanco->setMaxLength(10);
    upper(edtNumBanco);

    auto *tipoBox = new QGroupBox(QStringLiteral("Tipo:"), m_detailArea);
    rbCaixa = new QRadioButton(QStringLiteral("Caixa"), tipoBox);
    rbBanco = new QRadioButton(QStringLiteral("Banco"), tipoBox);
    rgTipo = new QButtonGroup(this);
    rgTipo->addButton(rbCaixa, 0);
    rgTipo->addButton(rbBanco, 1);
    auto *tipoLayout = new QHBoxLayout(tipoBox);
    tipoLayout->addWidget(rbCaixa);
    tipoLayout->addWidget(rbBanco);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Código:"), lblCodigo);
    form->addRow(QStringLiteral("Banco ou Caixa:"), edtBanco);
    form->addRow(QStringLiteral("Agencia:"), edtAgencia);
    form->addRow(QStringLiteral("Número da Conta:"), edtConta);
    form->addRow(QStringLiteral("Número do Banco"), edtNumBanco);
    auto *top = new QHBoxLayout(m_detailArea);
    top->addLayout(form);
    top->addStretch();
    top->addWidget(tipoBox, 0, Qt::AlignTop);

    binder().bind(lblCodigo, QStringLiteral("codbanco"));
    binder().bind(edtBanco, QStringLiteral("banco"));
    binder().bind(edtAgencia, QStringLiteral("agencia"));
    binder().bind(edtConta, QStringLiteral("contacorrente"));
    binder().bind(edtNumBanco, QStringLiteral("numbanco"));
    binder().bind(rgTipo, QStringLiteral("caixa"), {{0, QStringLiteral("S")}, {1, QStringLiteral("N")}});

    // List: every bank and cash box by name.
    qryBancos = new QueryGridModel(context.conexao,
                                   {{"codbanco", "Código", 60, GridColumn::Format::Integer},
                                    {"banco", "Banco / Caixa", 250},
                                    {"agencia", "Agencia", 90},
                                    {"contacorrente", "Num. Conta", 90},
                                    {"numbanco", "Num. Banco", 60}},
                                   this);
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryBancos);
    auto *listLayout = new QVBoxLayout(tabListagem);
    listLayout->addWidget(DBGrid1);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadBancos::DBGrid1DblClick);

    setTabOrder(edtBanco, edtAgencia);
    setTabOrder(edtAgencia, edtConta);
    setTabOrder(edtConta, edtNumBanco);
    setTabOrder(edtNumBanco, rbCaixa);

    guard([this] { qryBancos->setQuery(QStringLiteral("select * from cadbanco order by banco")); });
    openTable();
    pgcPrincipal->setCurrentWidget(tabListagem);
}

void TfrmCadBancos::setDetailAreaEnabled(bool enabled)
{
    m_detailArea->setEnabled(enabled);
}

void TfrmCadBancos::showDetails()
{
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadBancos::refreshList()
{
    qryBancos->refresh();
}

void TfrmCadBancos::DBGrid1DblClick(const QModelIndex &index)
{
    if (!index.isValid() || isEditingState())
        return;
    guard([&] {
        tbl->locate(qryBancos->value(index.row(), QStringLiteral("codbanco")));
        showDetails();
    });
}

} // namespace kav
