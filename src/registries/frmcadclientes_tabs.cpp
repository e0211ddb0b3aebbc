// The tabs of the clients registry, built from tables of fields.
#include "registries/frmcadclientes.h"

#include "app/casevalidator.h"
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "core/formats.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

enum class Style { Upper, Lower, Plain, Integer, Money, Masked, Date, ReadOnly, ReadOnlyDate };

struct FieldDef
{
    const char *label;
    const char *column;
    int width;
    int maxLength = 0;
    Style style = Style::Upper;
    const char *mask = nullptr;
    const char *hint = nullptr;
};

using FieldRow = QList<FieldDef>;

const char *const cpfMask = "000.000.000-00;1;_";
const char *const cnpjMask = "00\\.000\\.000\\/0000\\-00;1;_";
const char *const cepMask = "00000\\-999;1;_";
const char *const phoneMask = "!\\(99\\)00000-0000;1;_";
const char *const dateMask = "!99/99/0000;1;_";

// A caption over its field, as the registry forms show them.
QWidget *captioned(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(new QLabel(caption, cell));
    layout->addWidget(field);
    return cell;
}

QHBoxLayout *rowLayout(QVBoxLayout *into)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    into->addLayout(row);
    return row;
}

} // namespace

// Creates, binds and places the edits of one table of rows.
static void addFieldRows(QWidget *parent, QVBoxLayout *into, const QList<FieldRow> &rows,
                         FieldBinder &binder, QHash<QString, QLineEdit *> &fields,
                         QList<QLineEdit *> &dateFields)
{
    for (const FieldRow &row : rows) {
        QHBoxLayout *line = rowLayout(into);
        for (const FieldDef &def : row) {
            const QString column = QString::fromLatin1(def.column);
            auto *edit = new QLineEdit(parent);
            edit->setObjectName(QStringLiteral("edt") + column);
            edit->setFixedWidth(def.width);
            if (def.maxLength > 0)
                edit->setMaxLength(def.maxLength);
            FieldBinder::Kind kind = FieldBinder::Kind::Text;
            switch (def.style) {
            case Style::Upper:
                edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
                break;
            case Style::Lower:
                edit->setValidator(new CaseValidator(CaseValidator::Case::Lower, edit));
                break;
            case Style::Plain: break;
            case Style::Integer:
                edit->setValidator(new QIntValidator(0, 999999999, edit));
                kind = FieldBinder::Kind::Integer;
                break;
            case Style::Money: kind = FieldBinder::Kind::Money; break;
            case Style::Masked: edit->setInputMask(qtInputMask(QString::fromLatin1(def.mask))); break;
            case Style::Date:
                edit->setInputMask(qtInputMask(QString::fromLatin1(dateMask)));
                kind = FieldBinder::Kind::Date;
                dateFields << edit;
                break;
            case Style::ReadOnlyDate: kind = FieldBinder::Kind::Date; [[fallthrough]];
            case Style::ReadOnly:
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
                break;
            }
            if (def.hint)
                edit->setToolTip(QString::fromUtf8(def.hint));
            binder.bind(edit, column, kind);
            fields.insert(column.toLower(), edit);
            line->addWidget(captioned(QString::fromUtf8(def.label), edit, parent));
        }
        line->addStretch();
    }
}

void TfrmCadClientes::buildDetails()
{
    m_detailArea = new QWidget(tabDetalhes);
    auto *outer = new QHBoxLayout(tabDetalhes);
    outer->addWidget(m_detailArea, 1);
    // Outside the detail area: the map is wanted while browsing, when that area is disabled.
    auto *side = new QVBoxLayout;
    btnTracarMapa = new QPushButton(QStringLiteral("Traçar Mapa"), tabDetalhes);
    btnTracarMapa->setObjectName(QStringLiteral("btnTracarMapa"));
    btnTracarMapa->setToolTip(QStringLiteral("Veja o mapa para chegar até o cliente"));
    btnTracarMapa->setFocusPolicy(Qt::NoFocus);
    btnTracarMapa->setEnabled(false);
    side->addWidget(btnTracarMapa);
    side->addStretch();
    outer->addLayout(side);
    auto *form = new QVBoxLayout(m_detailArea);
    form->setSpacing(4);

    addFieldRows(m_detailArea, form,
                 {{{"Código:", "codcli", 80, 0, Style::ReadOnly},
                   {"CNPJ:", "cnpj", 150, 20, Style::Masked, cnpjMask},
                   {"Inscrição Estadual:", "ie", 170, 25},
                   {"Inscrição Municipal:", "insc_municipal", 170, 25},
                   {"RG", "rg", 150, 20},
                   {"CPF:", "cpf", 130, 15, Style::Masked, cpfMask}},
                  {{"Nome / Razão Social:", "cliente", 520, 80},
                   {"Nome Fantasia:", "fantasia", 400, 50}},
                  {{"Endereço:", "endereco", 420, 50},
                   {"Número", "numero", 80, 8},
                   {"Complemento:", "complemento", 420, 70}},
                  {{"Ponto de Referência", "PontoReferencia", 340, 40},
                   {"Bairro:", "bairro", 260, 30},
                   {"Cód. Município", "codmunicipio", 100, 0, Style::Integer}},
                  {{"Cidade:", "cidade", 260, 30},
                   {"UF", "uf", 40, 2},
                   {"CEP:", "cep", 100, 15, Style::Masked, cepMask}}},
                 binder(), m_fields, m_dateFields);

    // Each phone with its operator, shown only, and the operator button that stays disabled.
    QHBoxLayout *phones = rowLayout(form);
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        auto *tel = new QLineEdit(m_detailArea);
        tel->setObjectName(QStringLiteral("edttel") + n);
        tel->setFixedWidth(125);
        tel->setInputMask(qtInputMask(QString::fromLatin1(phoneMask)));
        auto *operadora = new QLineEdit(m_detailArea);
        operadora->setObjectName(QStringLiteral("edtOpTel") + n);
        operadora->setFixedWidth(110);
        operadora->setReadOnly(true);
        operadora->setFocusPolicy(Qt::NoFocus);
        auto *button = new QToolButton(m_detailArea);
        button->setObjectName(QStringLiteral("btnOperadora") + n);
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Selecione uma operadora de telefonia"));
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
        btnOperadoras << button;
        auto *cell = new QWidget(m_detailArea);
        cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        cellLayout->addWidget(tel);
        cellLayout->addWidget(operadora);
        cellLayout->addWidget(button);
        phones->addWidget(captioned(QStringLiteral("Telefone %1:").arg(i), cell, m_detailArea));
        binder().bind(tel, QStringLiteral("tel") + n);
        binder().bind(operadora, QStringLiteral("OpTel") + n);
        m_fields.insert(QStringLiteral("tel") + n, tel);
        m_fields.insert(QStringLiteral("optel") + n, operadora);
    }
    phones->addStretch();

    addFieldRows(m_detailArea, form,
                 {{{"Dt. Nascimento:", "dtnascimento", 95, 0, Style::Date},
                   {"País:", "pais", 170, 20},
                   {"Cód. País:", "codpais", 80, 0, Style::Integer},
                   {"Prazo:", "Prazo", 60, 0, Style::Integer},
                   {"Caixa Postal:", "caixapostal", 180, 25},
                   {"Cep Caixa Postal:", "cep_caixapostal", 180, 25}}},
                 binder(), m_fields, m_dateFields);

    // The rating: typed, or picked from the usual four.
    cbxAnalise = new QComboBox(m_detailArea);
    cbxAnalise->setObjectName(QStringLiteral("cbxAnalise"));
    cbxAnalise->setEditable(true);
    cbxAnalise->setInsertPolicy(QComboBox::NoInsert);
    cbxAnalise->addItems({QStringLiteral("ÓTIMO"), QStringLiteral("BOM"), QStringLiteral("REGULAR"),
                          QStringLiteral("RUIM")});
    cbxAnalise->setFixedWidth(130);
    cbxAnalise->lineEdit()->setMaxLength(11);
    cbxAnalise->setValidator(new CaseValidator(CaseValidator::Case::Upper, cbxAnalise));
    binder().bind(cbxAnalise->lineEdit(), QStringLiteral("Analise"));
    m_fields.insert(QStringLiteral("analise"), cbxAnalise->lineEdit());
    connect(cbxAnalise, &QComboBox::textActivated, this, [this](const QString &text) {
        if (tbl->isEditing())
            guard([&] { tbl->setValue(QStringLiteral("Analise"), text); });
    });
    auto *creditRow = static_cast<QHBoxLayout *>(form->itemAt(form->count() - 1)->layout());
    creditRow->insertWidget(6, captioned(QStringLiteral("Analise:"), cbxAnalise, m_detailArea));

    // No column keeps this choice, so it is shown and never offered.
    rgGeraCredito = new QWidget(m_detailArea);
    rgGeraCredito->setObjectName(QStringLiteral("rgGeraCredito"));
    auto *geraCreditoLayout = new QHBoxLayout(rgGeraCredito);
    geraCreditoLayout->setContentsMargins(0, 0, 0, 0);
    for (const QString &option : {QStringLiteral("Sim"), QStringLiteral("Não")})
        geraCreditoLayout->addWidget(new QRadioButton(option, rgGeraCredito));
    rgGeraCredito->setEnabled(false);
    creditRow->insertWidget(7, captioned(QStringLiteral("Gera Crédito:"), rgGeraCredito,
                                         m_detailArea));

    addFieldRows(m_detailArea, form,
                 {{{"Data Cadastro:", "dtcadastro", 95, 0, Style::ReadOnlyDate},
                   {"Data Primeira Compra:", "dtprimeiroservico", 130, 0, Style::ReadOnlyDate},
                   {"Data Última Compra:", "dtultvisita", 130, 0, Style::ReadOnlyDate}}},
                 binder(), m_fields, m_dateFields);

    pgcComplementares = new QTabWidget(m_detailArea);
    pgcComplementares->setObjectName(QStringLiteral("pgcComplementares"));
    auto *complementares01 = new QWidget;
    auto *complementares02 = new QWidget;
    pgcComplementares->addTab(complementares01, QStringLiteral("Dados Complementares 01"));
    pgcComplementares->addTab(complementares02, QStringLiteral("Dados Complementares 02"));
    auto *c01 = new QVBoxLayout(complementares01);
    addFieldRows(complementares01, c01,
                 {{{"E-Mail:", "email", 420, 160, Style::Lower},
                   {"Contato:", "contato", 260, 30},
                   {"Tel. Contato:", "telcontato", 150, 20, Style::Plain}},
                  {{"Pasta", "Pasta", 130, 15, Style::Upper, nullptr,
                    "Pasta onde está armazenado informações sobre o cliente no arquivo pessoal "
                    "da empresa"},
                   {"Ramos de Atividade:", "CodRamo", 110, 0, Style::Integer},
                   {"Usuário:", "usuario", 170, 0, Style::ReadOnly},
                   {"Cód. Usuário:", "codusuario", 90, 0, Style::ReadOnly}}},
                 binder(), m_fields, m_dateFields);
    c01->addStretch();
    form->addWidget(pgcComplementares, 1);

    edtCodigo = field(QStringLiteral("codcli"));
    edtCNPJ = field(QStringLiteral("cnpj"));
    edtCPF = field(QStringLiteral("cpf"));
    edtCliente = field(QStringLiteral("cliente"));
}

void TfrmCadClientes::buildPersonalData()
{
    // Shown for reading only: this screen never edits these columns.
    auto *area = new QWidget(tabDadosPessoais);
    area->setObjectName(QStringLiteral("pnlDadosPessoais"));
    auto *outer = new QVBoxLayout(tabDadosPessoais);
    outer->addWidget(area);
    outer->addStretch();
    auto *form = new QVBoxLayout(area);
    form->setSpacing(4);
    addFieldRows(area, form,
                 {{{"Pai:", "pai", 480, 80}, {"Mãe:", "mae", 480, 80}},
                  {{"Naturalidade:", "Naturalidade", 180, 20},
                   {"Tipo Residência:", "TipoResidencia", 320, 40},
                   {"Tempo Residência:", "TempoResidencia", 320, 40}},
                  {{"Empresa:", "Empresa", 420, 80},
                   {"Endereço:", "EndEmpresa", 420, 80},
                   {"Fone:", "FoneEmpresa", 130, 15, Style::Plain}},
                  {{"Cargo:", "Cargo", 320, 80},
                   {"Tempo Serviço:", "TempoServico", 95, 0, Style::ReadOnlyDate},
                   {"Renda:", "Renda", 110, 0, Style::Money}},
                  {{"Cônjuge:", "conjuge", 420, 80},
                   {"Empresa Cônjuge:", "empresaconjuge", 320, 50},
                   {"Fone:", "teltrabconjuge", 130, 20, Style::Plain}},
                  {{"Cargo Cônjuge:", "CargoConjuge", 320, 50},
                   {"Renda Cônjuge:", "RedaConjuge", 110, 0, Style::Money}},
                  {{"Referência 1:", "referencia1", 320, 80},
                   {"Fone Ref. 1:", "telref1", 130, 20, Style::Plain},
                   {"Endereço Ref. 1:", "EndRef1", 420, 80}},
                  {{"Referência 2:", "referencia2", 320, 80},
                   {"Fone Ref. 2:", "telref2", 130, 20, Style::Plain},
                   {"Endereço Ref. 2:", "EndRef2", 420, 80}},
                  {{"Banco 1:", "Banco1", 280, 50},
                   {"Agência 1:", "Agencia1", 160, 50},
                   {"Tipo Conta 1:", "TipoConta1", 160, 20},
                   {"Conta 1:", "Conta1", 160, 15}},
                  {{"Empresa 1:", "Empresa1", 420, 80},
                   {"Fone Empresa 1:", "FoneEmpresa1", 130, 20, Style::Plain},
                   {"Empresa 2:", "Empresa2", 420, 80},
                   {"Fone Empresa 2:", "FoneEmpresa2", 130, 20, Style::Plain}},
                  {{"Situação no SPC:", "SituacaoSPC", 320, 40},
                   {"Aprovação:", "Aprovacao", 95, 0, Style::ReadOnlyDate},
                   {"Pessoa que Aprovou:", "PessoaAprovacao", 260, 25}}},
                 binder(), m_fields, m_dateFields);
    area->setEnabled(false);
}

void TfrmCadClientes::buildCreditAnalysis()
{
    pgcAnalise = new QTabWidget(tabAnaliseCredito);
    pgcAnalise->setObjectName(QStringLiteral("pgcAnalise"));
    auto *abertas = new QWidget;
    auto *quitadas = new QWidget;
    pgcAnalise->addTab(abertas, QStringLiteral("Contas Receber em Aberto"));
    pgcAnalise->addTab(quitadas, QStringLiteral("Contas Receber Quitadas"));
    auto *outer = new QVBoxLayout(tabAnaliseCredito);
    outer->addWidget(buildCreditSummary());
    outer->addWidget(pgcAnalise, 1);

    qryAbertas = new QueryGridModel(m_context.conexao,
                                    {{"numped", "Pedido", 90, GridColumn::Format::Integer},
                                     {"moeda", "Moeda", 160},
                                     {"dtfaturamento", "Faturamento", 95, GridColumn::Format::Date},
                                     {"dtvencimento", "Vencimento", 95, GridColumn::Format::Date},
                                     {"dias", "Atraso", 70, GridColumn::Format::Integer},
                                     {"vlliq", "Valor", 110, GridColumn::Format::Money}},
                                    this);
    grdAbertas = new QTableView(abertas);
    grdAbertas->setObjectName(QStringLiteral("grdAbertas"));
    grdAbertas->setToolTip(
        QStringLiteral("Dê um duplo clique sobre a parcela e verifique o pedido de venda"));
    setUpGrid(grdAbertas, qryAbertas);
    (new QVBoxLayout(abertas))->addWidget(grdAbertas);

    qryQuitadas = new QueryGridModel(m_context.conexao,
                                     {{"numped", "Pedido", 90, GridColumn::Format::Integer},
                                      {"moeda", "Moeda", 160},
                                      {"dtvencimento", "Vencimento", 95, GridColumn::Format::Date},
                                      {"dtquitacao", "Quitação", 95, GridColumn::Format::Date},
                                      {"dias", "Atraso", 70, GridColumn::Format::Integer},
                                      {"vlliq", "Valor", 110, GridColumn::Format::Money}},
                                     this);
    grdQuitadas = new QTableView(quitadas);
    grdQuitadas->setObjectName(QStringLiteral("grdQuitadas"));
    setUpGrid(grdQuitadas, qryQuitadas);
    (new QVBoxLayout(quitadas))->addWidget(grdQuitadas);
}

QWidget *TfrmCadClientes::buildCreditSummary()
{
    auto *panel = new QFrame(tabAnaliseCredito);
    panel->setObjectName(QStringLiteral("pnlResumoCredito"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(panel);
    layout->setSpacing(16);

    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(6);
    figures->setVerticalSpacing(4);
    auto figure = [&](QLineEdit *&edit, const QString &name, const QString &caption, int row,
                      int column) {
        edit = new QLineEdit(panel);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(110);
        auto *label = new QLabel(caption, panel);
        label->setBuddy(edit);
        figures->addWidget(label, row, column * 3);
        figures->addWidget(edit, row, column * 3 + 1);
    };
    figure(edtDtUltServico, QStringLiteral("edtDtUltServico"),
           QStringLiteral("Dt. Último Serviço:"), 0, 0);
    figure(edtVlUltServico, QStringLiteral("edtVlUltServico"),
           QStringLiteral("Vl. Últ. Serviço...:"), 1, 0);
    figure(edtTotalServicos, QStringLiteral("edtTotalServicos"),
           QStringLiteral("Total em Serviços:"), 2, 0);
    figure(edtTotalAberto, QStringLiteral("edtTotalAberto"), QStringLiteral("Total em Aberto...:"),
           0, 1);
    figure(edtTotalQuitado, QStringLiteral("edtTotalQuitado"),
           QStringLiteral("Total Quitado.....:"), 1, 1);
    figure(edtTotalAtraso, QStringLiteral("edtTotalAtraso"), QStringLiteral("Total em Atraso:"),
           2, 1);
    figure(edtMaxAtraso, QStringLiteral("edtMaxAtraso"),
           QStringLiteral("Máximo Atraso..........:"), 0, 2);
    figure(edtQtAtrasados, QStringLiteral("edtQtAtrasados"),
           QStringLiteral("Qt. Títulos Atrasados:"), 1, 2);
    // A gap between the groups of figures.
    figures->setColumnMinimumWidth(2, 12);
    figures->setColumnMinimumWidth(5, 12);

    // Nothing stores this choice, so it is shown and never offered.
    chkChequePre = new QCheckBox(QStringLiteral("Não Colocar o Cheque Pré-datado"), panel);
    chkChequePre->setObjectName(QStringLiteral("chkChequePre"));
    chkChequePre->setEnabled(false);
    figures->addWidget(chkChequePre, 2, 6, 1, 2);
    layout->addLayout(figures);

    // The client's remarks come from the wider business system; this one only reads them.
    auto *notes = new QVBoxLayout;
    notes->setSpacing(1);
    notes->addWidget(new QLabel(QStringLiteral("Observações:"), panel));
    memObs = new QPlainTextEdit(panel);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setReadOnly(true);
    memObs->setTabChangesFocus(true);
    memObs->setFixedHeight(3 * memObs->fontMetrics().lineSpacing() + 16);
    memObs->setMinimumWidth(220);
    notes->addWidget(memObs);
    notes->addStretch();
    layout->addLayout(notes, 1);

    // No report exists for these two, so they are shown and never offered.
    auto *buttons = new QVBoxLayout;
    btnImprimirAnalise = new QPushButton(QStringLiteral("Imprimir Análise de Crédito"), panel);
    btnImprimirAnalise->setObjectName(QStringLiteral("btnImprimirAnalise"));
    btnFichaCliente = new QPushButton(QStringLiteral("Ficha de Cliente"), panel);
    btnFichaCliente->setObjectName(QStringLiteral("btnFichaCliente"));
    for (QPushButton *button : {btnImprimirAnalise, btnFichaCliente}) {
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return panel;
}

void TfrmCadClientes::buildListing()
{
    auto *layout = new QVBoxLayout(tabListagem);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    auto *searchColumn = new QVBoxLayout;
    searchColumn->addWidget(new QLabel(QStringLiteral("Escolha um dos filtros:"), tabListagem));
    edtBusca = new QLineEdit(tabListagem);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setFixedWidth(420);
    edtBusca->setValidator(new CaseValidator(CaseValidator::Case::Upper, edtBusca));
    searchColumn->addWidget(edtBusca);
    searchColumn->addStretch();
    top->addLayout(searchColumn);

    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), tabListagem);
    filtros->setObjectName(QStringLiteral("rgFiltros"));
    auto *filtrosLayout = new QGridLayout(filtros);
    rgFiltros = new QButtonGroup(this);
    const QStringList captions = {"Cliente", "CPF", "RG", "CNPJ", "IE", "Fantasia", "Telefone",
                                  "Endereço"};
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i), filtros);
        option->setObjectName(QStringLiteral("rbFiltro") + QString::number(i));
        rgFiltros->addButton(option, i);
        filtrosLayout->addWidget(option, i % 3, i / 3);
    }
    rgFiltros->button(int(ClientFilter::Cliente))->setChecked(true);
    top->addWidget(filtros);

    auto picker = [this](QCheckBox *&box, const QString &caption, QComboBox *&combo,
                         QLabel *&shown, const QString &name) {
        auto *column = new QVBoxLayout;
        box = new QCheckBox(caption, tabListagem);
        box->setObjectName(QStringLiteral("chk") + name);
        combo = new QComboBox(tabListagem);
        combo->setObjectName(QStringLiteral("cbx") + name);
        combo->setFixedWidth(240);
        combo->setEnabled(false);
        shown = new QLabel(tabListagem);
        shown->setObjectName(QStringLiteral("lbl") + name);
        column->addWidget(box);
        column->addWidget(combo);
        column->addWidget(shown);
        column->addStretch();
        return column;
    };
    top->addLayout(picker(chkCidade, QStringLiteral("Filtrar por Cidade"), cbxCidade, lblCidade,
                          QStringLiteral("Cidade")));
    top->addLayout(picker(chkVendedor, QStringLiteral("Filtrar por Vendedor"), cbxVendedor,
                          lblVendedor, QStringLiteral("Vendedor")));
    top->addStretch();

    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    lblQuantidade = new QLabel(tabListagem);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    // A fixed size: the count changes with every keystroke, and a label that resizes makes the
    // whole screen lay out and paint again each time.
    lblQuantidade->setFixedSize(
        lblQuantidade->fontMetrics().horizontalAdvance(QStringLiteral("Quantidade: 0000000000")),
        lblQuantidade->fontMetrics().height() + 2);
    layout->addWidget(lblQuantidade);
}

QList<GridColumn> clientListingColumns()
{
    return {{"codcli", "Código", 70, GridColumn::Format::Integer},
            {"cliente", "Cliente", 260},
            {"fantasia", "Fantasia", 170},
            {"endereco", "Endereço", 220},
            {"bairro", "Bairro", 130},
            {"cidade", "Cidade", 130},
            {"uf", "UF", 35},
            {"cep", "Cep", 80},
            {"cpf", "CPF", 110},
            {"tel1", "Telefone1", 110},
            {"tel2", "Telefone2", 110},
            {"tel3", "Telefone3", 110},
            {"DtProxVisit", "Próx. Visita", 90, GridColumn::Format::Date}};
}

} // namespace kav
