// The pages of the clients registry, their fields declared in tables of rows.
#include "registries/frmcadclientes.h"

#include "app/fieldfactory.h"
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace kav {

namespace {

// How a field of the tables below is typed and stored.
enum class Style { Upper, Lower, Plain, Integer, Money, Masked, Date, ReadOnly, ReadOnlyDate };

// One field: its caption, its column of cadcliente (the edit is named "edt" + column), its
// width, its longest text and its style.
struct FieldDef
{
    // The caption, in UTF-8.
    const char *label;
    // The column name, with its case kept; it becomes part of the edit's name.
    const char *column;
    int width;
    // With 0 the factory gets no length for the field; rows that give only three values also keep
    // the Upper style.
    int maxLength = 0;
    Style style = Style::Upper;
    // Read only for Style::Masked; date fields take dateMask through their style, and the phones
    // use phoneMask directly.
    const char *mask = nullptr;
    // Becomes the edit's tool tip when given.
    const char *hint = nullptr;
};

using FieldRow = QList<FieldDef>;

// These masks are handed to the factory as text: each is named by a row with Style::Masked, or is
// used directly by the date style or the phone loop.
const char *const cpfMask = "000.000.000-00;1;_";
const char *const cnpjMask = "00\\.000\\.000\\/0000\\-00;1;_";
const char *const cepMask = "00000\\-999;1;_";
const char *const phoneMask = "!\\(99\\)00000-0000;1;_";
const char *const dateMask = "!99/99/0000;1;_";

// A caption over its field, as the registry forms show them.
QWidget *captioned(QLabel *caption, QWidget *field, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    // Maximum width keeps the cell no wider than its field; the row's closing stretch takes up the
    // rest.
    cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(caption);
    layout->addWidget(field);
    return cell;
}

QHBoxLayout *rowLayout(QVBoxLayout *into)
{
    // The new row is already added to `into`, so callers only fill it.
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    into->addLayout(row);
    return row;
}

// Shown only: never typed, never reached with Tab.
void makeReadOnly(QLineEdit *edit)
{
    edit->setReadOnly(true);
    // Without NoFocus, Tab would still stop on the read-only edit.
    edit->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// Declares the edits of one table of rows through the factory and places each under its
// caption; `fields` and `dateFields` learn them.
static void addFieldRows(FieldFactory &factory, QWidget *parent, QVBoxLayout *into,
                         const QList<FieldRow> &rows, QHash<QString, QLineEdit *> &fields,
                         QList<QLineEdit *> &dateFields)
{
    for (const FieldRow &row : rows) {
        QHBoxLayout *line = rowLayout(into);
        for (const FieldDef &def : row) {
            const QString column = QString::fromLatin1(def.column);
            // The name keeps the column's case: "PontoReferencia" gives "edtPontoReferencia".
            FieldDeclaration field{.name = QStringLiteral("edt") + column,
                           .caption = QString::fromUtf8(def.label),
                           .column = column,
                           .width = def.width,
                           .maxLength = def.maxLength,
                           .toolTip = def.hint ? QString::fromUtf8(def.hint) : QString()};
            // The binder kind defaults to Text; only Date, ReadOnlyDate, Integer and Money change
            // it.
            FieldBinder::Kind kind = FieldBinder::Kind::Text;
            switch (def.style) {
            case Style::Upper: field.letterCase = CaseValidator::Case::Upper; break;
            case Style::Lower: field.letterCase = CaseValidator::Case::Lower; break;
            case Style::Masked: field.mask = QString::fromLatin1(def.mask); break;
            // A typed date gets both the mask and the Date kind; ReadOnlyDate gets the kind only,
            // since it is never typed.
            case Style::Date:
                field.mask = QString::fromLatin1(dateMask);
                kind = FieldBinder::Kind::Date;
                break;
            case Style::Integer: kind = FieldBinder::Kind::Integer; break;
            case Style::Money: kind = FieldBinder::Kind::Money; break;
            case Style::ReadOnlyDate: kind = FieldBinder::Kind::Date; break;
            case Style::Plain:
            case Style::ReadOnly: break;
            }
            QLineEdit *edit = factory.edit(field, kind);
            // A second pass, because a validator, the date list and the read-only setting all need
            // the edit to exist.
            switch (def.style) {
            // Accepts 0 to 999999999, nine digits, which fit in an int.
            case Style::Integer: edit->setValidator(new QIntValidator(0, 999999999, edit)); break;
            // Only typed dates go on the list, so requireValidDates checks these and no read-only
            // date.
            case Style::Date: dateFields << edit; break;
            case Style::ReadOnly:
            case Style::ReadOnlyDate: makeReadOnly(edit); break;
            default: break;
            }
            // Stored in lower case so field() can match any case, e.g. "PontoReferencia" and
            // "PONTOREFERENCIA" both find this edit. A second edit of the same column would
            // replace the first.
            fields.insert(column.toLower(), edit);
            line->addWidget(captioned(factory.labelOf(edit), edit, parent));
        }
        // Packs the row's fields to the left.
        line->addStretch();
    }
}

void TfrmCadClientes::buildDetails()
{
    // Beside the detail area, not in it: the map is wanted while browsing, when that area is
    // disabled.
    btnTracarMapa = new QPushButton(QStringLiteral("Traçar Mapa"), tabDetalhes);
    btnTracarMapa->setObjectName(QStringLiteral("btnTracarMapa"));
    btnTracarMapa->setToolTip(QStringLiteral("Veja o mapa para chegar até o cliente"));
    btnTracarMapa->setFocusPolicy(Qt::NoFocus);
    btnTracarMapa->setEnabled(false);
    auto *side = new QVBoxLayout;
    side->addWidget(btnTracarMapa);
    side->addStretch();
    // The page's layout is taken as a box layout. The detail area is taken out of it and put back
    // at position 0, inside a row with the button column beside it.
    auto *page = static_cast<QBoxLayout *>(tabDetalhes->layout());
    page->removeWidget(detailArea());
    auto *beside = new QHBoxLayout;
    beside->addWidget(detailArea(), 1);
    beside->addLayout(side);
    page->insertLayout(0, beside, 1);

    // Built on the screen's binder, so every edit declared through it is bound to its column.
    FieldFactory fields(detailArea(), &binder());
    auto *form = new QVBoxLayout(detailArea());
    form->setSpacing(4);

    addFieldRows(fields, detailArea(), form,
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
                 m_fields, m_dateFields);

    // Each phone with its operator, shown only, and the operator button that stays disabled.
    QHBoxLayout *phones = rowLayout(form);
    // Three phones, tel1 to tel3, each with an operator column OpTel1 to OpTel3. These are named
    // by hand, so their keys are lowercased here as addFieldRows would do.
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        QLineEdit *tel = fields.edit({.name = QStringLiteral("edttel") + n,
                                      .caption = QStringLiteral("Telefone %1:").arg(i),
                                      .column = QStringLiteral("tel") + n,
                                      .width = 125,
                                      .mask = QString::fromLatin1(phoneMask)});
        // No caption: only the phone's label sits above the cell of phone, operator and button.
        QLineEdit *operadora = fields.edit({.name = QStringLiteral("edtOpTel") + n,
                                            .column = QStringLiteral("OpTel") + n,
                                            .width = 110});
        makeReadOnly(operadora);
        auto *button = new QToolButton(detailArea());
        button->setObjectName(QStringLiteral("btnOperadora") + n);
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Selecione uma operadora de telefonia"));
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
        btnOperadoras << button;
        auto *cell = new QWidget(detailArea());
        cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        cellLayout->addWidget(tel);
        cellLayout->addWidget(operadora);
        cellLayout->addWidget(button);
        phones->addWidget(captioned(fields.labelOf(tel), cell, detailArea()));
        m_fields.insert(QStringLiteral("tel") + n, tel);
        m_fields.insert(QStringLiteral("optel") + n, operadora);
    }
    phones->addStretch();

    addFieldRows(fields, detailArea(), form,
                 {{{"Dt. Nascimento:", "dtnascimento", 95, 0, Style::Date},
                   {"País:", "pais", 170, 20},
                   {"Cód. País:", "codpais", 80, 0, Style::Integer},
                   {"Prazo:", "Prazo", 60, 0, Style::Integer},
                   {"Caixa Postal:", "caixapostal", 180, 25},
                   {"Cep Caixa Postal:", "cep_caixapostal", 180, 25}}},
                 m_fields, m_dateFields);

    // The rating: typed, or picked from the usual four; the typed text is what is stored.
    cbxAnalise = fields.combo({.name = "cbxAnalise", .caption = "Analise:", .width = 130});
    cbxAnalise->setEditable(true);
    // NoInsert keeps a typed rating out of the list of four.
    cbxAnalise->setInsertPolicy(QComboBox::NoInsert);
    cbxAnalise->addItems({QStringLiteral("ÓTIMO"), QStringLiteral("BOM"), QStringLiteral("REGULAR"),
                          QStringLiteral("RUIM")});
    cbxAnalise->lineEdit()->setMaxLength(11);
    cbxAnalise->setValidator(new CaseValidator(CaseValidator::Case::Upper, cbxAnalise));
    binder().bind(cbxAnalise->lineEdit(), QStringLiteral("Analise"));
    m_fields.insert(QStringLiteral("analise"), cbxAnalise->lineEdit());
    // Writes a rating picked from the list into the row, the same value a typed one would give;
    // outside editing nothing is written.
    connect(cbxAnalise, &QComboBox::textActivated, this, [this](const QString &text) {
        if (tbl->isEditing())
            guard([&] { tbl->setValue(QStringLiteral("Analise"), text); });
    });
    // The last layout of the form is the row just added with six fields, at indices 0 to 5, and
    // its stretch at 6. Inserting at 6 puts the rating before the stretch.
    auto *creditRow = static_cast<QHBoxLayout *>(form->itemAt(form->count() - 1)->layout());
    creditRow->insertWidget(6, captioned(fields.labelOf(cbxAnalise), cbxAnalise, detailArea()));

    // No column keeps this choice, so it is shown and never offered.
    QButtonGroup *geraCredito = fields.radios({.name = "grpGeraCredito",
                                               .caption = "Gera Crédito:"},
                                              {{"Sim", {}}, {"Não", {}}});
    rgGeraCredito = fields.boxOf(geraCredito);
    rgGeraCredito->setObjectName(QStringLiteral("rgGeraCredito"));
    rgGeraCredito->setEnabled(false);
    // The rating now sits at 6 and the stretch has moved to 7, so index 7 places this box after
    // the rating, ahead of the stretch.
    creditRow->insertWidget(7, rgGeraCredito);

    addFieldRows(fields, detailArea(), form,
                 {{{"Data Cadastro:", "dtcadastro", 95, 0, Style::ReadOnlyDate},
                   {"Data Primeira Compra:", "dtprimeiroservico", 130, 0, Style::ReadOnlyDate},
                   {"Data Última Compra:", "dtultvisita", 130, 0, Style::ReadOnlyDate}}},
                 m_fields, m_dateFields);

    pgcComplementares = new QTabWidget(detailArea());
    pgcComplementares->setObjectName(QStringLiteral("pgcComplementares"));
    auto *complementares01 = new QWidget;
    auto *complementares02 = new QWidget;
    pgcComplementares->addTab(complementares01, QStringLiteral("Dados Complementares 01"));
    pgcComplementares->addTab(complementares02, QStringLiteral("Dados Complementares 02"));
    // A second factory, because its fields live on the first complementary page, but it uses the
    // same binder so they bind like the rest.
    FieldFactory complementares(complementares01, &binder());
    auto *c01 = new QVBoxLayout(complementares01);
    addFieldRows(complementares, complementares01, c01,
                 {{{"E-Mail:", "email", 420, 160, Style::Lower},
                   {"Contato:", "contato", 260, 30},
                   {"Tel. Contato:", "telcontato", 150, 20, Style::Plain}},
                  {{"Pasta", "Pasta", 130, 15, Style::Upper, nullptr,
                    "Pasta onde está armazenado informações sobre o cliente no arquivo pessoal "
                    "da empresa"},
                   {"Ramos de Atividade:", "CodRamo", 110, 0, Style::Integer},
                   {"Usuário:", "usuario", 170, 0, Style::ReadOnly},
                   {"Cód. Usuário:", "codusuario", 90, 0, Style::ReadOnly}}},
                 m_fields, m_dateFields);
    c01->addStretch();
    // Stretch 1 lets the complementary tabs take the form's spare height.
    form->addWidget(pgcComplementares, 1);

    // Looked up by column only after all rows exist; each of these four columns is in the first
    // table, so none comes back null.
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
    // The trailing stretch keeps the fields at the top of the page.
    auto *outer = new QVBoxLayout(tabDadosPessoais);
    outer->addWidget(area);
    outer->addStretch();
    auto *form = new QVBoxLayout(area);
    form->setSpacing(4);
    FieldFactory fields(area, &binder());
    addFieldRows(fields, area, form,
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
                 m_fields, m_dateFields);
    // Disabling the whole area makes every bound edit on the page inert at once.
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
    // The summary panel sits above the two receivables tabs, and the tabs take the spare height.
    outer->addWidget(buildCreditSummary());
    outer->addWidget(pgcAnalise, 1);

    // The open receivables show the billing date; the paid ones below show the settlement date in
    // its place.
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
    // Done by the base, which joins the view to its model.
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
    // No binder is given: these figures are not columns of the row, and showCreditSummary fills
    // them.
    FieldFactory fields(panel);

    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(6);
    figures->setVerticalSpacing(4);
    // A figure of the summary: shown only, in a column of captioned figures.
    auto figure = [&](QLineEdit *&edit, const QString &name, const QString &caption, int row,
                      int column) {
        edit = fields.edit({.name = name, .caption = caption, .width = 110});
        makeReadOnly(edit);
        edit->setAlignment(Qt::AlignRight);
        // Each group uses three grid columns: label, figure and a gap. Group 1 puts its labels in
        // column 3 and its figures in column 4.
        figures->addWidget(fields.labelOf(edit), row, column * 3);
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
    // Columns 2 and 5 are the gaps after groups 0 and 1.
    figures->setColumnMinimumWidth(5, 12);

    // Nothing stores this choice, so it is shown and never offered.
    chkChequePre = fields.check({.name = "chkChequePre",
                                 .caption = "Não Colocar o Cheque Pré-datado"});
    chkChequePre->setEnabled(false);
    // Row 2, columns 6 and 7: under the third group, whose third row is free.
    figures->addWidget(chkChequePre, 2, 6, 1, 2);
    layout->addLayout(figures);

    // The client's remarks come from the wider business system; this one only reads them.
    memObs = fields.memo({.name = "memObs", .caption = "Observações:"},
                         3 * panel->fontMetrics().lineSpacing() + 16);
    memObs->setReadOnly(true);
    memObs->setMinimumWidth(220);
    auto *notes = new QVBoxLayout;
    notes->setSpacing(1);
    notes->addWidget(fields.labelOf(memObs));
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
    const auto upper = CaseValidator::Case::Upper;
    // No binder: the search controls hold options, not columns.
    FieldFactory fields(listHeader());
    auto *top = new QHBoxLayout(listHeader());
    top->setContentsMargins(0, 0, 0, 0);

    edtBusca = fields.edit({.name = "edtBusca", .caption = "Escolha um dos filtros:",
                            .width = 420, .letterCase = upper});
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addWidget(fields.labelOf(edtBusca));
    searchColumn->addWidget(edtBusca);
    searchColumn->addStretch();
    top->addLayout(searchColumn);

    rgFiltros = fields.radios({.name = "rgFiltros", .caption = "Filtros"},
                              {{"Cliente", {}}, {"CPF", {}}, {"RG", {}}, {"CNPJ", {}},
                               {"IE", {}}, {"Fantasia", {}}, {"Telefone", {}},
                               {"Endereço", {}}},
                              {"rbFiltro0", "rbFiltro1", "rbFiltro2", "rbFiltro3", "rbFiltro4",
                               "rbFiltro5", "rbFiltro6", "rbFiltro7"},
                              3);
    // One filter is checked from the start, so checkedId is normally a real filter.
    rgFiltros->button(int(ClientFilter::Cliente))->setChecked(true);
    QWidget *filtros = fields.boxOf(rgFiltros);
    filtros->setObjectName(QStringLiteral("rgFiltros"));
    top->addWidget(filtros);

    // A filter the user ticks on, its choices, and the choice shown.
    auto picker = [&](QCheckBox *&box, const QString &caption, QComboBox *&combo,
                      QLabel *&shown, const QString &name) {
        box = fields.check({.name = QStringLiteral("chk") + name, .caption = caption});
        combo = fields.combo({.name = QStringLiteral("cbx") + name, .width = 240});
        // Starts disabled; the box's toggle turns it on.
        combo->setEnabled(false);
        // Takes the combo's current text through the constructor's connect.
        shown = fields.shown({.name = QStringLiteral("lbl") + name});
        auto *column = new QVBoxLayout;
        column->addWidget(box);
        column->addWidget(combo);
        column->addWidget(shown);
        column->addStretch();
        top->addLayout(column);
    };
    picker(chkCidade, QStringLiteral("Filtrar por Cidade"), cbxCidade, lblCidade,
           QStringLiteral("Cidade"));
    picker(chkVendedor, QStringLiteral("Filtrar por Vendedor"), cbxVendedor, lblVendedor,
           QStringLiteral("Vendedor"));
    top->addStretch();

    lblQuantidade = new QLabel(tabListagem);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    // A fixed size: the count changes with every keystroke, and a label that resizes makes the
    // whole screen lay out and paint again each time.
    lblQuantidade->setFixedSize(
        lblQuantidade->fontMetrics().horizontalAdvance(QStringLiteral("Quantidade: 0000000000")),
        lblQuantidade->fontMetrics().height() + 2);
    // Under the list.
    tabListagem->layout()->addWidget(lblQuantidade);
}

QList<GridColumn> clientListingColumns()
{
    // Every paged listing model is built with these thirteen columns, so the grid keeps its
    // columns whatever the search's order is.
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
