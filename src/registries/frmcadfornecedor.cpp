/*
 * Implements the supplier registry screen, a RegistryScreen over table "cadfornec" keyed by
 * "codfornec". The screen has four pages: bound detail fields on "Dados", two account codes on
 * "Extras", a "Lançamentos" page with payables grids and a summary, and a searchable supplier
 * list. The constructor builds the pages, connects the live table, runs the first search and opens
 * the table. Opening a row (rowOpened) loads that supplier's payables and records it in
 * m_shownSupplier. updatePayablesTab allows the payables page only while the table still sits on
 * that same supplier and is not editing. The delete and print actions ask for confirmation through
 * m_context.dialogs, and m_store does all the database reading.
 */
#include "registries/frmcadfornecedor.h"

#include "app/fieldfactory.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/livetable.h"
#include "core/querygridmodel.h"
#include "reports/reportpreview.h"
#include "reports/supplierstatement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

using Kind = FieldBinder::Kind;
const auto upper = CaseValidator::Case::Upper;
// These edit masks are shared constants; phoneMask alone serves four fields (tel1, tel2, tel3 and
// telcontato).
const QString cnpjMask = QStringLiteral("00.000.000/0000-00;1;_");
const QString cpfMask = QStringLiteral("000.000.000-00;1;_");
const QString cepMask = QStringLiteral("00.000-000;1;_");
const QString phoneMask = QStringLiteral("!\\(99\\)00000-0000;1;_");

// A typed field of "Dados", in the focus order.
struct Typed
{
    // Declaration handed to FieldFactory::edit; its column is also copied into the edit's "column"
    // property so field() can find it later.
    FieldDeclaration field;
    // Stays Text unless set; the four Integer entries also get a QIntValidator in buildDados.
    Kind kind = Kind::Text;
};

// The list order is the focus order and the layout order, because buildDados creates, places and
// chains the edits in exactly this sequence. The 27 entries plus lblCodigo make 28 cells, which
// fit the 3 x 10 grid with two cells to spare.
QList<Typed> dadosFields()
{
    return {
        {{.name = "edtCnpj", .caption = "CNPJ:", .column = "cgc", .width = 150, .mask = cnpjMask}},
        {{.name = "edtIe", .caption = "Inscrição Estadual:", .column = "ie", .width = 160,
          .maxLength = 50, .letterCase = upper}},
        {{.name = "edtCpf", .caption = "CPF:", .column = "cpf", .width = 120, .mask = cpfMask}},
        {{.name = "edtFantasia", .caption = "Nome Fantasia:", .column = "fantasia", .width = 380,
          .maxLength = 50, .letterCase = upper}},
        {{.name = "edtRazaoSocial", .caption = "Razão Social do Fornecedor:",
          .column = "fornecedor", .width = 380, .maxLength = 90, .letterCase = upper}},
        {{.name = "edtEndereco", .caption = "Endereço:", .column = "endereco", .width = 380,
          .maxLength = 60, .letterCase = upper}},
        {{.name = "edtNumero", .caption = "Número:", .column = "numero", .width = 60,
          .maxLength = 5, .letterCase = upper}},
        {{.name = "edtBairro", .caption = "Bairro:", .column = "bairro", .width = 300,
          .maxLength = 50, .letterCase = upper}},
        {{.name = "edtCodMunicipio", .caption = "Cód. Municipio:", .column = "codmunicipio",
          .width = 90, .maxLength = 9},
         Kind::Integer},
        {{.name = "edtCidade", .caption = "Cidade:", .column = "cidade", .width = 240,
          .maxLength = 30, .letterCase = upper}},
        {{.name = "edtUf", .caption = "UF", .column = "uf", .width = 40, .maxLength = 2,
          .letterCase = upper}},
        {{.name = "edtCep", .caption = "CEP:", .column = "cep", .width = 100, .mask = cepMask}},
        {{.name = "edtTel1", .caption = "Telefone 1", .column = "tel1", .width = 130,
          .mask = phoneMask}},
        {{.name = "edtTel2", .caption = "Telefone 2", .column = "tel2", .width = 130,
          .mask = phoneMask}},
        {{.name = "edtFax", .caption = "Fax:", .column = "tel3", .width = 130, .mask = phoneMask}},
        {{.name = "edtContato", .caption = "Contato:", .column = "contato", .width = 300,
          .maxLength = 50, .letterCase = upper}},
        {{.name = "edtTelContato", .caption = "Tel.Contato:", .column = "telcontato",
          .width = 130, .mask = phoneMask}},
        {{.name = "edtEmail", .caption = "E-mail:", .column = "email", .width = 300,
          .maxLength = 80, .letterCase = CaseValidator::Case::Lower}},
        {{.name = "edtPrazoEntrega", .caption = "Prazo de Entrega de Mercadorias:",
          .column = "diasentregamercadoria", .width = 60, .maxLength = 5},
         Kind::Integer},
        {{.name = "edtSuframa", .caption = "SUFRAMA:", .column = "suframa", .width = 110,
          .maxLength = 9},
         Kind::Integer},
        {{.name = "edtCei", .caption = "CEI:", .column = "cei", .width = 160, .maxLength = 20,
          .letterCase = upper, .toolTip = "Número de Inscrição no Cadastro Específico do INSS"}},
        {{.name = "edtIeSt", .caption = "Insc. Substituição:", .column = "ie_st", .width = 160,
          .maxLength = 20, .letterCase = upper}},
        {{.name = "edtInscMunicipal", .caption = "Insc. Municipal:", .column = "insc_municipal",
          .width = 160, .maxLength = 20, .letterCase = upper}},
        {{.name = "edtNit", .caption = "NIT:", .column = "nit", .width = 160, .maxLength = 20,
          .letterCase = upper}},
        {{.name = "edtCodPais", .caption = "Cód. País:", .column = "codpais", .width = 70,
          .maxLength = 5},
         Kind::Integer},
        {{.name = "edtCaixaPostal", .caption = "Cx. Postal:", .column = "caixapostal",
          .width = 160, .maxLength = 20, .letterCase = upper}},
        {{.name = "edtCepCaixaPostal", .caption = "CEP Cx. Postal:", .column = "cep_caixapostal",
          .width = 160, .maxLength = 20, .letterCase = upper}},
    };
}

// Builds one read-only, unfocusable summary figure with no column, so rowOpened fills it by hand.
// Its label goes in grid column column*2 and the edit in column*2+1; for example, column 1 uses
// grid columns 2 and 3.
QLineEdit *figure(FieldFactory &fields, QGridLayout *grid, const QString &name,
                  const QString &caption, int row, int column)
{
    QLineEdit *edit = fields.edit({.name = name, .caption = caption, .width = 110});
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    grid->addWidget(fields.labelOf(edit), row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1);
    return edit;
}

} // namespace

// Lists the step sequence that the base screen runs for each command. Save posts before refreshing
// the area and list, cancel never touches the list, and delete puts ConfirmDelete first, ahead of
// State and Delete.
RegistryScreen::EditingCycle TfrmCadFornecedor::editingCycle()
{
    EditingCycle c;
    c.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails};
    c.editar = {Step::State, Step::Area, Step::Edit, Step::ShowDetails};
    c.salvar = {Step::State, Step::Post, Step::Area, Step::List};
    c.cancelar = {Step::State, Step::Cancel, Step::Area};
    c.excluir = {Step::ConfirmDelete, Step::State, Step::Area, Step::Delete, Step::List};
    c.keys = Keys::BaseThenOwn;
    return c;
}

// The order of steps matters. buildPages must create tabDetalhes and pgcPrincipal before the tabs
// are renamed or added. buildList must create rgFiltro, qryFornecedores and lblQuantidade before
// the initial edtBuscaChange uses them. The signals are connected before openTable so the first
// table state already drives updatePayablesTab.
TfrmCadFornecedor::TfrmCadFornecedor(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadfornec"), QStringLiteral("codfornec"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadFornecedor"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));

    auto *dados = new QWidget;
    dados->setObjectName(QStringLiteral("detailArea"));
    buildPages(Pages::DetailsThenList, dados, false);
    tabDados = tabDetalhes;
    pgcPrincipal->setTabText(pgcPrincipal->indexOf(tabDados), QStringLiteral("Dados"));
    // Index 1 and 2 put Extras and Lançamentos between Dados and the listing.
    tabExtras = addPage(QStringLiteral("Extras"), 1);
    tabLancamentos = addPage(QStringLiteral("Lançamentos"), 2);
    buildDados();
    buildExtras();
    buildLancamentos();
    buildList();

    connect(tbl, &LiveTable::currentChanged, this, &TfrmCadFornecedor::updatePayablesTab);
    connect(tbl, &LiveTable::stateChanged, this, &TfrmCadFornecedor::updatePayablesTab);

    edtBuscaChange(QString());
    openTable();
    // m_shownSupplier is still null here, so this call starts the Lançamentos tab disabled.
    updatePayablesTab();
    pgcPrincipal->setCurrentWidget(tabListagem);
}

// Does a linear, case-insensitive search of m_edits by the "column" property and returns nullptr
// when nothing matches. It only finds anything after buildDados has filled m_edits.
QLineEdit *TfrmCadFornecedor::field(const QString &column) const
{
    for (QLineEdit *edit : m_edits) {
        if (edit->property("column").toString().compare(column, Qt::CaseInsensitive) == 0)
            return edit;
    }
    return nullptr;
}

void TfrmCadFornecedor::buildDados()
{
    QWidget *area = detailArea();
    FieldFactory f(area, &binder());
    // The code display is bound to codfornec but is not part of m_edits, so it stays out of
    // field() lookups and the tab chain.
    lblCodigo = f.shown({.name = "lblCodigo", .caption = "Código:", .column = "codfornec",
                         .width = 90});
    for (const Typed &t : dadosFields()) {
        QLineEdit *edit = f.edit(t.field, t.kind);
        edit->setProperty("column", t.field.column);
        // The range 0 to 999999999 allows at most nine digits and no sign; for fields whose
        // maxLength is 5, that length limit is the tighter cap.
        if (t.kind == Kind::Integer)
            edit->setValidator(new QIntValidator(0, 999999999, edit));
        m_edits << edit;
    }
    // These lookups depend on the column names in dadosFields; renaming one there leaves the
    // matching pointer null.
    edtCnpj = field(QStringLiteral("cgc"));
    edtFantasia = field(QStringLiteral("fantasia"));
    edtRazaoSocial = field(QStringLiteral("fornecedor"));
    edtEmail = field(QStringLiteral("email"));
    // The second value of each pair is the text stored in the column: S/N for ativo, and M/S/D for
    // Classificacao below.
    rgAtivo = f.radios({.name = "rgAtivo", .caption = "Ativo:", .column = "ativo"},
                       {{QStringLiteral("Sim"), QStringLiteral("S")},
                        {QStringLiteral("Não"), QStringLiteral("N")}});
    rgClassificacao = f.radios({.name = "rgClassificacao", .caption = "Classificação:",
                                .column = "Classificacao"},
                               {{QStringLiteral("Mercadoria"), QStringLiteral("M")},
                                {QStringLiteral("Serviços"), QStringLiteral("S")},
                                {QStringLiteral("Diversos"), QStringLiteral("D")}});
    // Shown as the wider system has them, but nothing here gives them a behaviour.
    cbxTipoLogradouro = f.combo({.name = "cbxTipoLogradouro", .caption = "Tp. Logradouro:",
                                 .width = 120});
    cbxTipoBairro = f.combo({.name = "cbxTipoBairro", .caption = "Tp. de Bairro:", .width = 120});
    // Only the district-type combo gets items; the street-type combo stays empty.
    cbxTipoBairro->addItems({"BAIRRO", "CONJUNTO", "JARDIM", "LOTEAMENTO", "PARQUE", "VILA",
                             "ZONA"});
    btnTransformarCliente = new QPushButton(QStringLiteral("Tranformar em Cliente"), area);
    btnTransformarCliente->setObjectName(QStringLiteral("btnTransformarCliente"));

    // Three columns of captioned fields, filled top to bottom in the focus order.
    auto *grid = new QGridLayout(area);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    // lblCodigo leads the order, so the code sits at the top of the first column and every edit is
    // shifted down by one cell.
    QList<QWidget *> order{lblCodigo};
    for (QLineEdit *edit : m_edits)
        order << edit;
    const int perColumn = 10;
    for (int i = 0; i < order.size(); ++i) {
        // Each group of ten takes three grid columns (label, field, gap). For example, i = 13
        // (edtTel1) lands in row 3 with its label at column 3 and its field at column 4. A 31st
        // item would start at column 9, past the stretch column.
        const int column = (i / perColumn) * 3;
        grid->addWidget(f.labelOf(order[i]), i % perColumn, column);
        grid->addWidget(order[i], i % perColumn, column + 1, Qt::AlignLeft);
    }
    const int below = perColumn;
    // Row 10 lies just below the ten field rows; the two radio boxes line up under the first and
    // second field columns.
    grid->addWidget(f.boxOf(rgAtivo), below, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(f.boxOf(rgClassificacao), below, 3, 1, 2, Qt::AlignLeft);
    auto *unused = new QHBoxLayout;
    unused->addWidget(f.labelOf(cbxTipoLogradouro));
    unused->addWidget(cbxTipoLogradouro);
    unused->addWidget(f.labelOf(cbxTipoBairro));
    unused->addWidget(cbxTipoBairro);
    unused->addWidget(btnTransformarCliente);
    unused->addStretch();
    // Row 11 spans columns 0 to 7, so it stays left of stretch column 8.
    grid->addLayout(unused, below + 1, 0, 1, 8);
    // Columns 2 and 5 are the empty gap columns between the three field groups.
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnMinimumWidth(5, 16);
    grid->setColumnStretch(8, 1);

    // Chains focus through the edits in list order, then onto the first button of each radio
    // group. m_edits.first() relies on dadosFields being non-empty.
    QWidget *previous = m_edits.first();
    for (int i = 1; i < m_edits.size(); ++i) {
        setTabOrder(previous, m_edits[i]);
        previous = m_edits[i];
    }
    setTabOrder(previous, rgAtivo->button(0));
    setTabOrder(rgAtivo->button(0), rgClassificacao->button(0));
}

void TfrmCadFornecedor::buildExtras()
{
    // This area sits on its own tab outside detailArea, so it starts disabled, and
    // setDetailAreaEnabled has to switch it together with the details.
    m_extrasArea = new QWidget(tabExtras);
    FieldFactory f(m_extrasArea, &binder());
    edtContaPrestador = f.edit({.name = "edtContaPrestador",
                                .caption = "Cod. Conta Remetente/Prestador:",
                                .column = "CodContaPrestador", .width = 160, .maxLength = 15});
    edtContaTomador = f.edit({.name = "edtContaTomador",
                              .caption = "Cod. Conta Destinatário/Tomador:",
                              .column = "CodContaTomador", .width = 160, .maxLength = 15});
    f.form({edtContaPrestador, edtContaTomador}, m_extrasArea);
    auto *page = new QVBoxLayout(tabExtras);
    page->addWidget(m_extrasArea);
    page->addStretch();
    m_extrasArea->setEnabled(false);
}

void TfrmCadFornecedor::buildLancamentos()
{
    auto *summary = new QFrame(tabLancamentos);
    summary->setFrameShape(QFrame::StyledPanel);
    // The factory gets no binder, so the summary figures are not tied to any column.
    FieldFactory f(summary);
    auto *figures = new QGridLayout;
    edtTotalCompras = figure(f, figures, "edtTotalCompras", "Total em Compras:", 0, 0);
    edtTotalAberto = figure(f, figures, "edtTotalAberto", "Total em Aberto...:", 1, 0);
    edtTotalQuitado = figure(f, figures, "edtTotalQuitado", "Total Quitado.........:", 2, 0);
    edtTotalAtraso = figure(f, figures, "edtTotalAtraso", "Total em Atraso........:", 0, 1);
    edtMaxAtraso = figure(f, figures, "edtMaxAtraso", "Máximo Atraso..........:", 1, 1);
    edtQtAtrasados = figure(f, figures, "edtQtAtrasados", "Qt. Títulos Atrasados:", 2, 1);
    btnImprimirAnalise = new QPushButton(QStringLiteral("Imprimir Análise de Crédito"), summary);
    btnImprimirAnalise->setObjectName(QStringLiteral("btnImprimirAnalise"));
    connect(btnImprimirAnalise, &QPushButton::clicked, this,
            &TfrmCadFornecedor::btnImprimirAnaliseClick);
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->addLayout(figures);
    summaryRow->addStretch();
    summaryRow->addWidget(btnImprimirAnalise, 0, Qt::AlignBottom);

    using F = GridColumn::Format;
    // Both payables grids share every column except the second date column. The model is returned
    // through the reference, which sets qryEmAberto or qryQuitado.
    auto makeGrid = [this](QWidget *page, const QString &name, const QString &secondTitle,
                           const QString &secondColumn, QueryGridModel *&model) {
        model = new QueryGridModel(m_context.conexao,
                                   {{"dtvencimento", "Vencimento", 95, F::Date},
                                    {secondColumn, secondTitle, 95, F::Date},
                                    {"dias", "Atraso", 60, F::Integer},
                                    {"valor", "Valor", 100, F::Money},
                                    {"descricao", "Descrição", 220},
                                    {"historico", "Histórico", 300}},
                                   this);
        auto *grid = new QTableView(page);
        grid->setObjectName(name);
        setUpGrid(grid, model);
        (new QVBoxLayout(page))->addWidget(grid);
        return grid;
    };
    pgcLancamentos = new QTabWidget(tabLancamentos);
    pgcLancamentos->setObjectName(QStringLiteral("pgcLancamentos"));
    tabEmAberto = new QWidget;
    tabQuitado = new QWidget;
    pgcLancamentos->addTab(tabEmAberto, QStringLiteral("Em Aberto"));
    pgcLancamentos->addTab(tabQuitado, QStringLiteral("Quitado"));
    grdEmAberto = makeGrid(tabEmAberto, QStringLiteral("grdEmAberto"),
                           QStringLiteral("Lançamento"), QStringLiteral("dtlancamento"), qryEmAberto);
    grdQuitado = makeGrid(tabQuitado, QStringLiteral("grdQuitado"), QStringLiteral("Pagamento"),
                          QStringLiteral("dtpagamento"), qryQuitado);

    auto *page = new QVBoxLayout(tabLancamentos);
    page->addWidget(pgcLancamentos, 1);
    page->addWidget(summary);
}

void TfrmCadFornecedor::buildList()
{
    FieldFactory f(listHeader());
    edtBusca = f.edit({.name = "edtBusca", .caption = "Digite o Nome do Fornecedor:",
                       .width = 380, .maxLength = 90, .letterCase = upper});
    // The buttons carry no values; only their position matters, because edtBuscaChange turns the
    // checked id into a SupplierFilter.
    rgFiltro = f.radios({.name = "rgFiltro", .caption = "Filtro:"},
                        {{QStringLiteral("Fantasia"), {}},
                         {QStringLiteral("Razão Social"), {}},
                         {QStringLiteral("CNPJ"), {}},
                         {QStringLiteral("CPF"), {}}},
                        {QStringLiteral("rbFantasia"), QStringLiteral("rbRazaoSocial"),
                         QStringLiteral("rbCnpj"), QStringLiteral("rbCpf")});
    // Fantasia is checked from the start, so the first search has a defined filter.
    rgFiltro->button(0)->setChecked(true);
    lblQuantidade = f.shown({.name = "lblQuantidade", .caption = "Quantidade:", .width = 60});

    using F = GridColumn::Format;
    qryFornecedores = new QueryGridModel(m_context.conexao,
                                         {{"codfornec", "Código", 60, F::Integer},
                                          {"fornecedor", "Fornecedor", 260},
                                          {"endereco", "Endereço", 220},
                                          {"bairro", "Bairro", 140},
                                          {"uf", "UF", 35},
                                          {"cep", "Cep", 85},
                                          {"cgc", "Cnpj", 130},
                                          {"ie", "Inscrição", 110},
                                          {"cpf", "Cpf", 110}},
                                         this);
    setListModel(qryFornecedores);

    auto *row = new QHBoxLayout(listHeader());
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(f.labelOf(edtBusca));
    row->addWidget(edtBusca);
    row->addSpacing(16);
    row->addWidget(f.boxOf(rgFiltro));
    row->addSpacing(16);
    row->addWidget(f.labelOf(lblQuantidade));
    row->addWidget(lblQuantidade);
    row->addStretch();
    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadFornecedor::edtBuscaChange);
    setTabOrder(edtBusca, rgFiltro->button(0));
    // The tab path runs from the search box to the filter radios and then into the list grid.
    setTabOrder(rgFiltro->button(0), DBGrid1);
}

void TfrmCadFornecedor::edtBuscaChange(const QString &text)
{
    // The button index is cast straight to SupplierFilter, so the radio order and that enum's
    // order must agree. If nothing is checked, checkedId's -1 is clamped to 0, the first filter.
    const auto filter = SupplierFilter(std::max(0, rgFiltro->checkedId()));
    guard([&] {
        m_store.showSuppliers(*qryFornecedores, filter, text);
        // The count is taken after the requery, so it shows the filtered number of rows.
        lblQuantidade->setText(QString::number(qryFornecedores->rowCount()));
        selectCurrentInGrid();
    });
}

void TfrmCadFornecedor::refreshList()
{
    // Restates the count after the base refresh so the label matches the reloaded model.
    RegistryScreen::refreshList();
    lblQuantidade->setText(QString::number(qryFornecedores->rowCount()));
}

void TfrmCadFornecedor::setDetailAreaEnabled(bool enabled)
{
    RegistryScreen::setDetailAreaEnabled(enabled);
    // The Extras fields follow the same edit state as the detail area.
    m_extrasArea->setEnabled(enabled);
    // Nothing stores these, so they are shown and never offered.
    btnTransformarCliente->setEnabled(false);
    cbxTipoLogradouro->setEnabled(false);
    cbxTipoBairro->setEnabled(false);
}

void TfrmCadFornecedor::rowOpened()
{
    // The payables and summary below are all read for the current row's key.
    const QVariant code = tbl->key();
    pgcLancamentos->setCurrentWidget(tabEmAberto);
    pgcPrincipal->setCurrentWidget(tabDados);
    m_store.showOpenPayables(*qryEmAberto, code);
    m_store.showPaidPayables(*qryQuitado, code);
    const report::PayablesSummary s = m_store.summary(code);
    // When the supplier has no payables, every figure is blank rather than showing zeros.
    auto money = [&](double value) { return s.hasPayables ? formatMoney(value) : QString(); };
    edtTotalCompras->setText(money(s.purchases));
    edtTotalAberto->setText(money(s.open));
    edtTotalQuitado->setText(money(s.paid));
    edtTotalAtraso->setText(money(s.overdue));
    edtMaxAtraso->setText(s.hasPayables ? QString::number(s.maxDelay) : QString());
    // Pads the count to two digits: 3 shows as "03" and 12 as "12".
    edtQtAtrasados->setText(
        s.hasPayables ? QStringLiteral("%1").arg(s.overdueCount, 2, 10, QLatin1Char('0'))
                      : QString());
    // Recording the opened supplier is what later lets updatePayablesTab enable the tab.
    m_shownSupplier = code;
    updatePayablesTab();
}

void TfrmCadFornecedor::updatePayablesTab()
{
    // All four conditions must hold. For example, after supplier 7 is opened and the list moves to
    // supplier 9, the keys differ and the tab is disabled until 9 is opened. Inserting or editing
    // also disables it.
    const bool usable = !m_shownSupplier.isNull() && !tbl->isEditing()
                        && !tbl->isEmpty() && tbl->key() == m_shownSupplier;
    pgcPrincipal->setTabEnabled(pgcPrincipal->indexOf(tabLancamentos), usable);
}

void TfrmCadFornecedor::confirmDelete()
{
    // A row being inserted, or an empty table, has no payables to warn about.
    if (tbl->state() == LiveTable::State::Insert || tbl->isEmpty())
        return;
    const int count = m_store.payableCount(tbl->key());
    // With no payables, no prompt is shown and the delete sequence goes on unasked.
    if (count == 0)
        return;
    // The message uses the singular wording for exactly one payable and the plural, with the
    // count, otherwise.
    const QString text =
        count == 1 ? QStringLiteral("Este fornecedor tem 1 título a pagar. "
                                    "Deseja excluí-lo mesmo assim?")
                   : QStringLiteral("Este fornecedor tem %1 títulos a pagar. "
                                    "Deseja excluí-lo mesmo assim?")
                         .arg(count);
    // No is the default button, so anything but an explicit Yes aborts the delete.
    if (m_context.dialogs.message(QStringLiteral("Atenção"), text, Dialogs::Icon::Question,
                                  Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        abortSilently();
}

void TfrmCadFornecedor::btnImprimirAnaliseClick()
{
    guard([this] {
        // The report uses the last opened supplier, not necessarily the row now selected in the
        // list.
        if (m_shownSupplier.isNull()) {
            m_context.dialogs.warn(QStringLiteral("Atenção"),
                                   QStringLiteral("Abra um fornecedor da lista antes de "
                                                  "imprimir a análise de crédito."));
            abortSilently();
        }
        const report::SupplierPayables payables = m_store.payables(m_shownSupplier);
        // The default answer No prints all payables; Yes limits the statement to open ones.
        const bool onlyOpen =
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("Imprimir somente os títulos em aberto?"),
                                      Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                                      Dialogs::No)
            == Dialogs::Yes;
        report::showReportPreview(report::supplierStatement(payables, onlyOpen), m_context,
                                  this);
    });
}

} // namespace kav
