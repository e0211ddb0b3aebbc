/*
 * Runs the employee registry, titled "Cadastro de Representantes". It has a "Detalhes" page of
 * fields bound to columns of the "cadfunc" table, keyed by "codfunc", and a "Listagem" page whose
 * search and status filter refill a query grid through the employee store. The constructor builds
 * the pages, then connects the signals that reference the widgets those builders create. It fills
 * the list with an empty search, opens the table and shows "Detalhes". The editing cycle runs its
 * named steps in order, and the screen takes part through beforeEdit, confirmDelete and
 * beforePost. Every refill of the list puts the selection on its first row, so Editar from the
 * list always acts on a row the user can see.
 */
#include "registries/frmcadfunc.h"

#include "app/fieldfactory.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "registries/peopleregistrylogic.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

// Edit masks shared by the address, document, date and contact fields below; each is passed
// unchanged as a field's .mask option.
const QString cepMask = QStringLiteral("99.999-999;1;_");
const QString cpfMask = QStringLiteral("999.999.999-99;1;_");
const QString phoneMask = QStringLiteral("!\\(99\\)0000-0000;1;_");
const QString dateMask = QStringLiteral("!99/99/0000;1;_");
// Shorthand for the letterCase option that most text fields in this screen use.
const auto upper = CaseValidator::Case::Upper;
using Kind = FieldBinder::Kind;

// Each choice pairs the caption shown with the short code stored for it, here "S" and "N".
const QList<RadioChoice> simNao{{QStringLiteral("Sim"), QStringLiteral("S")},
                                {QStringLiteral("Não"), QStringLiteral("N")}};

// Fields laid out in a grid, `perLine` of them on each line, each after its caption.
void placeInGrid(QGridLayout *grid, const FieldFactory &fields, const QList<QWidget *> &list,
                 int perLine, int firstRow = 0)
{
    for (int i = 0; i < list.size(); ++i) {
        grid->addWidget(fields.labelOf(list[i]), firstRow + i / perLine, (i % perLine) * 2);
        grid->addWidget(list[i], firstRow + i / perLine, (i % perLine) * 2 + 1);
    }
}

} // namespace

// Each action is the ordered list of steps the base screen runs. The order decides which hook runs
// before which change.
RegistryScreen::EditingCycle TfrmCadFunc::editingCycle()
{
    EditingCycle c;
    c.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails};
    // Before editing from "Listagem", the table moves to the list's row.
    c.editar = {Step::State, Step::Area, Step::BeforeEdit, Step::Edit, Step::ShowDetails};
    c.salvar = {Step::State, Step::Post, Step::Area};
    c.cancelar = {Step::State, Step::Cancel, Step::Area};
    // ConfirmDelete comes first, so the question is asked before any state change or deletion.
    // List comes last, so the grid is refilled only after the row is gone.
    c.excluir = {Step::ConfirmDelete, Step::State, Step::Delete, Step::Area, Step::List};
    c.keys = Keys::BaseThenOwn;
    return c;
}

// The base screen is given the table name, its key column and this screen's editing cycle. The
// store shares the same connection as the list model.
TfrmCadFunc::TfrmCadFunc(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadfunc"), QStringLiteral("codfunc"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadFunc"));
    setWindowTitle(QStringLiteral("Cadastro de Representantes"));

    // The builders must run before the connects below, because those connects use widgets the
    // builders create.
    buildPages();
    buildDetails();
    buildList();

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadFunc::edtBuscaChange);
    // The age follows whatever the birth date field shows; a bad date is reported on leaving.
    connect(edtDtNascimento, &QLineEdit::textChanged, this, &TfrmCadFunc::mostraIdade);
    // The filter lets eventFilter see the field losing focus, which is where edtDtNascimentoExit
    // warns about a bad date.
    edtDtNascimento->installEventFilter(this);
    // Whenever "Detalhes" becomes the current page, the age is recomputed from the birth date the
    // page shows.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tabDetalhes)
            mostraIdade();
    });
    // Each time the table moves to another record, the two count fields are padded again.
    connect(tbl, &LiveTable::currentChanged, this, &TfrmCadFunc::showTwoDigits);

    edtBuscaChange(QString());
    openTable();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

// Each group box gets its own FieldFactory, and all of them share the screen's binder, so every
// field made with a column stays bound to that column. Widgets made with shown() only display
// their value.
void TfrmCadFunc::buildDetails()
{
    QWidget *area = detailArea();
    FieldBinder *b = &binder();

    // Identity.
    auto *identity = new QGroupBox(area);
    FieldFactory id(identity, b);
    lblCodigo = id.shown({.name = "lblCodigo", .caption = "Código:", .column = "codfunc",
                          .width = 80});
    lblDtCadastro = id.shown({.name = "lblDtCadastro", .caption = "Data Cadastro:",
                              .column = "dtcadastro", .width = 80},
                             Kind::Date);
    edtNome = id.edit({.name = "edtNome", .caption = "Nome:", .column = "nome", .width = 380,
                       .maxLength = 50, .letterCase = upper});
    edtApelido = id.edit({.name = "edtApelido", .caption = "Apelido (Conhecido por...):",
                          .column = "Apelido", .width = 380, .maxLength = 50,
                          .letterCase = upper});
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(lblCodigo);
    codeRow->addSpacing(20);
    codeRow->addWidget(id.labelOf(lblDtCadastro));
    codeRow->addWidget(lblDtCadastro);
    codeRow->addStretch();
    // The code and the registration date share one form line, under the caption of the code.
    auto *identityForm = new QFormLayout(identity);
    identityForm->addRow(id.labelOf(lblCodigo), codeRow);
    identityForm->addRow(id.labelOf(edtNome), edtNome);
    identityForm->addRow(id.labelOf(edtApelido), edtApelido);

    // Address.
    auto *address = new QGroupBox(area);
    FieldFactory ad(address, b);
    edtEndereco = ad.edit({.name = "edtEndereco", .caption = "Endereço:", .column = "endereco",
                           .width = 380, .maxLength = 50, .letterCase = upper});
    edtNumero = ad.edit({.name = "edtNumero", .caption = "Número:", .column = "Numero",
                         .width = 80, .maxLength = 7, .letterCase = upper});
    edtBairro = ad.edit({.name = "edtBairro", .caption = "Bairro:", .column = "bairro",
                         .width = 240, .maxLength = 30, .letterCase = upper});
    edtCidade = ad.edit({.name = "edtCidade", .caption = "Cidade:", .column = "cidade",
                         .width = 240, .maxLength = 30, .letterCase = upper});
    edtUf = ad.edit({.name = "edtUf", .caption = "UF:", .column = "Uf", .width = 40,
                     .maxLength = 2, .letterCase = upper});
    edtCep = ad.edit({.name = "edtCep", .caption = "Cep:", .column = "cep", .width = 100,
                      .mask = cepMask});
    auto *cityRow = new QHBoxLayout;
    cityRow->addWidget(edtCidade);
    cityRow->addWidget(ad.labelOf(edtUf));
    cityRow->addWidget(edtUf);
    cityRow->addWidget(ad.labelOf(edtCep));
    cityRow->addWidget(edtCep);
    cityRow->addStretch();
    // form() lays out the three single fields; the city line, which also holds UF and CEP, is
    // added after them.
    QFormLayout *addressForm = ad.form({edtEndereco, edtNumero, edtBairro}, address);
    addressForm->addRow(ad.labelOf(edtCidade), cityRow);

    // Documents.
    auto *documents = new QGroupBox(area);
    FieldFactory doc(documents, b);
    edtCpf = doc.edit({.name = "edtCpf", .caption = "CPF:", .column = "cpf", .width = 130,
                       .mask = cpfMask});
    edtIdentidade = doc.edit({.name = "edtIdentidade", .caption = "Identidade:",
                              .column = "identidade", .width = 160, .maxLength = 20,
                              .letterCase = upper});
    edtCtps = doc.edit({.name = "edtCtps", .caption = "CTPS:", .column = "ctps", .width = 160,
                        .maxLength = 15, .letterCase = upper});
    edtPis = doc.edit({.name = "edtPis", .caption = "PIS:", .column = "pis", .width = 160,
                       .maxLength = 20, .letterCase = upper});
    edtTitulo = doc.edit({.name = "edtTitulo", .caption = "Título Eleitor:", .column = "titulo",
                          .width = 160, .maxLength = 20, .letterCase = upper});
    edtReservista = doc.edit({.name = "edtReservista", .caption = "Reservista:",
                              .column = "reservista", .width = 160, .maxLength = 20,
                              .letterCase = upper});
    edtSro = doc.edit({.name = "edtSro", .caption = "SRO:", .column = "sro", .width = 100,
                       .maxLength = 10, .letterCase = upper});
    edtCBO = doc.edit({.name = "edtCBO", .caption = "CBO:", .column = "CBO", .width = 100,
                       .maxLength = 9},
                      Kind::Integer);
    placeInGrid(new QGridLayout(documents), doc,
                {edtCpf, edtIdentidade, edtCtps, edtPis, edtTitulo, edtReservista, edtSro,
                 edtCBO},
                2);

    // Dates.
    auto *dates = new QGroupBox(area);
    FieldFactory dt(dates, b);
    edtDtNascimento = dt.edit({.name = "edtDtNascimento", .caption = "Data Nascimento:",
                               .column = "dtnascimento", .width = 100, .mask = dateMask},
                              Kind::Date);
    // lblIdade has no column, so it is not bound. mostraIdade alone sets its text.
    lblIdade = dt.shown({.name = "lblIdade", .caption = "Idade: ", .width = 30});
    edtDtAdmissao = dt.edit({.name = "edtDtAdmissao", .caption = "Data Admissão:",
                             .column = "dtadmissao", .width = 100, .mask = dateMask},
                            Kind::Date);
    edtDtDemissao = dt.edit({.name = "edtDtDemissao", .caption = "Data Demissão:",
                             .column = "dtdemissao", .width = 100, .mask = dateMask},
                            Kind::Date);
    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(edtDtNascimento);
    birthRow->addWidget(dt.labelOf(lblIdade));
    birthRow->addWidget(lblIdade);
    birthRow->addStretch();
    auto *datesForm = new QFormLayout(dates);
    datesForm->addRow(dt.labelOf(edtDtNascimento), birthRow);
    datesForm->addRow(dt.labelOf(edtDtAdmissao), edtDtAdmissao);
    datesForm->addRow(dt.labelOf(edtDtDemissao), edtDtDemissao);

    // Contact.
    auto *contact = new QGroupBox(area);
    FieldFactory co(contact, b);
    edtTel1 = co.edit({.name = "edtTel1", .caption = "Fone 1", .column = "tel1", .width = 120,
                       .mask = phoneMask});
    edtTel2 = co.edit({.name = "edtTel2", .caption = "Fone 2", .column = "tel2", .width = 120,
                       .mask = phoneMask});
    edtTel3 = co.edit({.name = "edtTel3", .caption = "Fone3", .column = "tel3", .width = 120,
                       .mask = phoneMask});
    edtTelRota1 = co.edit({.name = "edtTelRota1", .caption = "Fone Rota1", .column = "telrota1",
                           .width = 120, .mask = phoneMask});
    edtTelRota2 = co.edit({.name = "edtTelRota2", .caption = "Fone Rota2", .column = "telrota2",
                           .width = 120, .mask = phoneMask});
    edtIMEI = co.edit({.name = "edtIMEI", .caption = "IMEI", .column = "IMEI", .width = 180,
                       .maxLength = 20});
    edtEmail = co.edit({.name = "edtEmail", .caption = "E-mail:", .column = "Email",
                        .width = 300, .maxLength = 80,
                        .letterCase = CaseValidator::Case::Lower});
    // The grid holds five phones and the IMEI in two columns of three rows, with the e-mail on row
    // 3.
    auto *contactGrid = new QGridLayout(contact);
    // Two columns filled top to bottom, in the order the focus takes.
    const QList<QLineEdit *> phones{edtTel1, edtTel2, edtTel3, edtTelRota1, edtTelRota2, edtIMEI};
    // Index i goes to row i % 3 and column pair i / 3. For example, edtTelRota1 (i = 3) goes to
    // row 0, caption in column 2 and field in column 3.
    for (int i = 0; i < phones.size(); ++i) {
        contactGrid->addWidget(co.labelOf(phones[i]), i % 3, (i / 3) * 2);
        contactGrid->addWidget(phones[i], i % 3, (i / 3) * 2 + 1);
    }
    contactGrid->addWidget(co.labelOf(edtEmail), 3, 0);
    // The e-mail spans columns 1 to 3, so it can be wider than one phone column.
    contactGrid->addWidget(edtEmail, 3, 1, 1, 3);

    // Work.
    auto *work = new QGroupBox(area);
    FieldFactory wk(work, b);
    edtFuncao = wk.edit({.name = "edtFuncao", .caption = "Função:", .column = "funcao",
                         .width = 300, .maxLength = 50, .letterCase = upper});
    edtNumDependente = wk.edit({.name = "edtNumDependente", .caption = "Nº Dependente:",
                                .column = "NumDependente", .width = 50, .maxLength = 2},
                               Kind::Integer);
    edtQtSalario = wk.edit({.name = "edtQtSalario", .caption = "Qt. Salário:",
                            .column = "QtSalario", .width = 50, .maxLength = 2},
                           Kind::Integer);
    edtPremio = wk.money({.name = "edtPremio", .caption = "Prêmio:", .column = "Premio",
                          .width = 110, .maxLength = 20});
    edtCodMatricula = wk.edit({.name = "edtCodMatricula", .caption = "Cód. Matrícula:",
                               .column = "codmatricula", .width = 100, .maxLength = 9},
                              Kind::Integer);
    edtNumPedAtual = wk.edit({.name = "edtNumPedAtual", .caption = "NumPedAtual",
                              .column = "NumPedAtual", .width = 100, .maxLength = 9},
                             Kind::Integer);
    edtNumPedInicial = wk.edit({.name = "edtNumPedInicial", .caption = "NumPedInicial",
                                .column = "NumPedInicial", .width = 100, .maxLength = 9},
                               Kind::Integer);
    // Codes and counts take digits only.
    for (QLineEdit *count : {edtCBO, edtNumDependente, edtQtSalario, edtCodMatricula,
                             edtNumPedAtual, edtNumPedInicial})
        count->setValidator(new QIntValidator(0, 999999999, count));
    mmoObs = wk.memo({.name = "mmoObs", .caption = "Observações:", .column = "obs"}, 60);
    auto *workGrid = new QGridLayout(work);
    workGrid->addWidget(wk.labelOf(edtFuncao), 0, 0);
    workGrid->addWidget(edtFuncao, 0, 1, 1, 3);
    // Función takes row 0, so the six fields start at row 1 and fill rows 1 to 3 at two per line.
    // That leaves row 4 for the notes.
    placeInGrid(workGrid, wk,
                {edtNumDependente, edtQtSalario, edtPremio, edtCodMatricula, edtNumPedAtual,
                 edtNumPedInicial},
                2, 1);
    workGrid->addWidget(wk.labelOf(mmoObs), 4, 0, Qt::AlignTop);
    workGrid->addWidget(mmoObs, 4, 1, 1, 3);

    // Choices.
    auto *choices = new QWidget(area);
    FieldFactory ch(choices, b);
    rgAtivo = ch.radios({.name = "rgAtivo", .caption = "Ativo:", .column = "ativo"}, simNao);
    rgComissionado = ch.radios({.name = "rgComissionado", .caption = "Comissionado:",
                                .column = "recebecomissao"},
                               simNao);
    rgSupervisor = ch.radios({.name = "rgSupervisor", .caption = "Supervisor:",
                              .column = "supervisor"},
                             simNao);
    rgRevenda = ch.radios({.name = "rgRevenda", .caption = "Revenda:", .column = "Revenda"},
                          simNao);
    rgMotorista = ch.radios({.name = "rgMotorista", .caption = "Motorista:",
                             .column = "Motorista"},
                            simNao);
    rgSexo = ch.radios({.name = "rgSexo", .caption = "Sexo:", .column = "sexo"},
                       {{QStringLiteral("Masculino"), QStringLiteral("M")},
                        {QStringLiteral("Feminino"), QStringLiteral("F")}});
    rgTipoVendedor = ch.radios({.name = "rgTipoVendedor", .caption = "Tipo de Vendedor:",
                                .column = "tipovendedor"},
                               {{QStringLiteral("Interno "), QStringLiteral("I")},
                                {QStringLiteral("Externo"), QStringLiteral("E")}});
    // The zero margins let the radio boxes line up with the group boxes next to them.
    auto *choicesGrid = new QGridLayout(choices);
    choicesGrid->setContentsMargins(0, 0, 0, 0);
    const QList<QButtonGroup *> pairs{rgAtivo, rgComissionado, rgSupervisor, rgRevenda,
                                      rgMotorista, rgSexo};
    // Six yes/no style groups, two per row, fill rows 0 to 2. Tipo de Vendedor then takes row 3
    // across both columns.
    for (int i = 0; i < pairs.size(); ++i)
        choicesGrid->addWidget(ch.boxOf(pairs[i]), i / 2, i % 2);
    choicesGrid->addWidget(ch.boxOf(rgTipoVendedor), 3, 0, 1, 2);

    // Commission: six rates in two columns, filled column by column. Each button's id is its
    // rate, so it stays a group of its own.
    auto *commission = new QGroupBox(QStringLiteral("Percentual de Comissão (%)"), area);
    rgPercComiss = new QButtonGroup(commission);
    auto *commissionGrid = new QGridLayout(commission);
    QMap<int, QString> rates;
    // Button i has id and caption 10 + i and sits at row i % 3, column i / 3. For example, i = 4
    // gives rate 14 at row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        const QString rate = QString::number(10 + i);
        auto *button = new QRadioButton(rate, commission);
        rgPercComiss->addButton(button, 10 + i);
        commissionGrid->addWidget(button, i % 3, i / 3);
        rates.insert(10 + i, rate);
    }
    // The map from button id to text lets the binder match the column's value to a button.
    b->bind(rgPercComiss, QStringLiteral("perccomiss"), rates);

    // Driver.
    gbMotorista = new QGroupBox(QStringLiteral("Dados do Motorista"), area);
    FieldFactory dr(gbMotorista, b);
    edtCnh = dr.edit({.name = "edtCnh", .caption = "CNH:", .column = "cnh", .width = 200,
                      .maxLength = 50, .letterCase = upper});
    edtCategoriaCnh = dr.edit({.name = "edtCategoriaCnh", .caption = "Categoria:",
                               .column = "categoriacnh", .width = 40, .maxLength = 2,
                               .letterCase = upper});
    dtVencimentoCnh = dr.datePicker({.name = "dtVencimentoCnh", .caption = "Vencimento CNH",
                                     .column = "dtvencimentocnh"});
    dtMudancaDoc = dr.datePicker({.name = "dtMudancaDoc", .caption = "Mudança de Documentação",
                                  .column = "dtmudancadoc"});
    // The driver's licence fields get their own group box, kept in gbMotorista.
    dr.form({edtCnh, edtCategoriaCnh, dtVencimentoCnh, dtMudancaDoc}, gbMotorista);

    auto *left = new QVBoxLayout;
    left->addWidget(identity);
    left->addWidget(address);
    left->addWidget(documents);
    auto *middle = new QVBoxLayout;
    middle->addWidget(dates);
    middle->addWidget(contact);
    middle->addWidget(work);
    auto *right = new QVBoxLayout;
    right->addWidget(choices);
    right->addWidget(commission);
    right->addWidget(gbMotorista);
    // The three columns sit side by side. The trailing stretches keep the groups at their natural
    // size, packed to the top and left.
    auto *columns = new QHBoxLayout(area);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    columns->addStretch();
    left->addStretch();
    middle->addStretch();
    right->addStretch();
}

void TfrmCadFunc::buildList()
{
    // The factory gets no binder here, and edtBusca has no column, so the search field is never
    // written to the table.
    FieldFactory fields(listHeader());
    edtBusca = fields.edit({.name = "edtBusca", .caption = "Digite um nome de funcionário: ",
                            .width = 400, .maxLength = 50, .letterCase = upper});
    // The filter choices carry no stored value. edtBuscaChange reads the checked button's id
    // instead.
    rgTipo = fields.radios({.name = "rgTipo", .caption = "Tipo:"},
                           {{QStringLiteral("Ativo"), {}},
                            {QStringLiteral("Inativo"), {}},
                            {QStringLiteral("Todos"), {}}});
    rgTipo->button(TipoTodos)->setChecked(true);

    using F = GridColumn::Format;
    // The key column codfunc must stay in this model, because beforeEdit reads it to find the
    // chosen employee in the table.
    qryFunc = new QueryGridModel(m_context.conexao,
                                 {{"codfunc", "Código", 60, F::Integer},
                                  {"nome", "Nome", 260},
                                  {"tel1", "Tel. Pessoal 1", 105},
                                  {"tel2", "Tel. Pessoal 2", 105},
                                  {"tel3", "Tel. Pessoal 3", 105},
                                  {"telrota1", "Tel. Rota 1", 105},
                                  {"telrota2", "Tel. Rota 2", 105},
                                  {"endereco", "Endereço", 220},
                                  {"bairro", "Bairro", 150},
                                  {"cidade", "Cidade", 150},
                                  {"cnh", "CNH", 110},
                                  {"cep", "CEP", 85},
                                  {"cpf", "CPF", 110},
                                  {"identidade", "RG", 100},
                                  {"ctps", "ctps", 90},
                                  {"pis", "pis", 100},
                                  {"titulo", "titulo", 100},
                                  {"reservista", "reservista", 100},
                                  {"sro", "sro", 70},
                                  {"dtnascimento", "dtnascimento", 90, F::Date},
                                  {"dtadmissao", "dtadmissao", 90, F::Date},
                                  {"dtcadastro", "dtcadastro", 90, F::Date},
                                  {"dtdemissao", "dtdemissao", 90, F::Date},
                                  {"sexo", "sexo", 40},
                                  {"funcao", "funcao", 150},
                                  {"comissaoespecial", "comissaoespecial", 110, F::Money},
                                  {"especial", "especial", 60},
                                  {"recebecomissao", "recebecomissao", 100}},
                                 this);
    setListModel(qryFunc);

    // The search caption, the field and the filter box share one line at the top of the list page.
    auto *searchRow = new QHBoxLayout(listHeader());
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(fields.labelOf(edtBusca));
    searchRow->addWidget(edtBusca);
    searchRow->addSpacing(20);
    searchRow->addWidget(fields.boxOf(rgTipo));
    searchRow->addStretch();
    // The focus reads the page from the search down to the list.
    setTabOrder(rgTipo->button(TipoTodos), DBGrid1);
}

// After the base refill, the selection is placed on the first row again, the same as after a
// search.
void TfrmCadFunc::refreshList()
{
    RegistryScreen::refreshList();
    selectFirstRow();
}

void TfrmCadFunc::selectFirstRow()
{
    // Refilling the list drops its selection; like a grid with a current row, the list then
    // stands on its first employee, so Editar acts on the row the user sees highlighted.
    if (qryFunc->rowCount() == 0)
        return;
    // ClearAndSelect with Rows selects the whole row, so chosenRow finds it through selectedRows
    // and not only as the current index.
    DBGrid1->selectionModel()->setCurrentIndex(
        qryFunc->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Returns the first row in the selection, or else the row of the current index, or else -1 when
// the grid has neither.
int TfrmCadFunc::chosenRow() const
{
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// On any page other than "Listagem", the table already stands on the record "Detalhes" shows, so
// nothing moves.
void TfrmCadFunc::beforeEdit()
{
    // From the list, the row to edit is the one chosen there.
    if (pgcPrincipal->currentWidget() != tabListagem)
        return;
    const int row = chosenRow();
    // The warning says whether the list is empty or only has no row chosen. The edit is then
    // aborted without a further message.
    if (row < 0) {
        // Editing the row "Detalhes" happens to hold would change someone the user never
        // chose.
        m_context.dialogs.warn(
            QStringLiteral("Atenção"),
            qryFunc->rowCount() == 0
                ? QStringLiteral("Não há funcionário na lista para editar.")
                : QStringLiteral("Selecione na lista o funcionário que deseja editar."));
        abortSilently();
    }
    // Reads the key of the chosen list row, then moves the table to it. If that employee is no
    // longer in the table, a DbError names the key, for example "O funcionário 42 não existe
    // mais."
    const QVariant key = qryFunc->value(row, QStringLiteral("codfunc"));
    if (!tbl->locate(key))
        throw DbError(QStringLiteral("O funcionário %1 não existe mais.").arg(key.toString()));
}

void TfrmCadFunc::confirmDelete()
{
    // The last argument passes Dialogs::No.
    const bool yes = m_context.dialogs.message(
                         QStringLiteral("Excluir funcionário?"),
                         QStringLiteral("Deseja realmente excluir este funcionário?"),
                         Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
                     == Dialogs::Yes;
    // Any answer other than Yes aborts the delete without a further message.
    if (!yes)
        abortSilently();
}

// Each date may be left blank, and so may the prize, but a filled value must parse. Each field is
// checked in the order it is shown on the page.
void TfrmCadFunc::beforePost()
{
    Dialogs &dialogs = m_context.dialogs;
    requireDateOrBlank(dialogs, edtDtNascimento, QStringLiteral("Data Nascimento"));
    requireDateOrBlank(dialogs, edtDtAdmissao, QStringLiteral("Data Admissão"));
    requireDateOrBlank(dialogs, edtDtDemissao, QStringLiteral("Data Demissão"));
    requireNumberOrBlank(dialogs, edtPremio, QStringLiteral("Prêmio"));
}

void TfrmCadFunc::edtBuscaChange(const QString &text)
{
    EmployeeStatus status = EmployeeStatus::Todos;
    if (rgTipo->checkedId() == TipoAtivo)
        status = EmployeeStatus::Ativo;
    else if (rgTipo->checkedId() == TipoInativo)
        status = EmployeeStatus::Inativo;
    // The refill runs inside guard, and the first row is selected again because a refill drops the
    // selection.
    guard([&] {
        m_store.showEmployees(*qryFunc, text, status);
        selectFirstRow();
    });
}

// The age is worked out from the birth date parsed out of the field text and today's date. It runs
// on each keystroke, so the label follows partial input too.
void TfrmCadFunc::mostraIdade()
{
    lblIdade->setText(
        ageText(parseDate(edtDtNascimento->text()), QDate::currentDate()));
}

// Runs when the birth date field loses focus. A blank mask gives a null value and no warning. A
// filled but impossible date, such as 31/02/2000, fails to parse and produces a warning, but focus
// is still allowed to leave.
void TfrmCadFunc::edtDtNascimentoExit()
{
    mostraIdade();
    const QVariant typed = FieldBinder::maskedValue(edtDtNascimento);
    if (!typed.isNull() && !parseDate(typed.toString()).isValid())
        m_context.dialogs.warn(QStringLiteral("Atenção"),
                               invalidDateMessage(QStringLiteral("Data Nascimento"),
                                                  edtDtNascimento->text()));
}

// Only reacts while the field is enabled and the table is being edited, so browsing never raises a
// warning. The event is always passed on to the base filter, so focus handling is not swallowed.
bool TfrmCadFunc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtDtNascimento && event->type() == QEvent::FocusOut
        && edtDtNascimento->isEnabled() && tbl->isEditing())
        edtDtNascimentoExit();
    return RegistryScreen::eventFilter(watched, event);
}

// Only text that parses as a whole number is rewritten. For example, "3" becomes "03", while "12"
// and "123" stay as they are, since the width 2 is a minimum. Empty or non-numeric text is left
// untouched.
void TfrmCadFunc::showTwoDigits()
{
    // The counts show with two digits ("00").
    for (QLineEdit *edit : {edtNumDependente, edtQtSalario}) {
        bool ok = false;
        const int value = edit->text().toInt(&ok);
        if (ok)
            edit->setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    }
}

} // namespace kav
