#include "registries/frmcadfunc.h"

#include "app/casevalidator.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "registries/peopleregistrylogic.h"
#include "registries/registryfields.h"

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

const QString cepMask = QStringLiteral("99.999-999;1;_");
const QString cpfMask = QStringLiteral("999.999.999-99;1;_");
const QString phoneMask = QStringLiteral("!\\(99\\)0000-0000;1;_");
const QString dateMask = QStringLiteral("!99/99/0000;1;_");

enum class Letters { Any, Upper, Lower, Digits };

QLineEdit *textField(QWidget *parent, const char *name, int maxLength, int width,
                     Letters letters = Letters::Upper)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setFixedWidth(width);
    switch (letters) {
    case Letters::Upper:
        edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
        break;
    case Letters::Lower:
        edit->setValidator(new CaseValidator(CaseValidator::Case::Lower, edit));
        break;
    case Letters::Digits:
        edit->setValidator(new QIntValidator(0, 999999999, edit));
        break;
    case Letters::Any: break;
    }
    return edit;
}

QLineEdit *maskedField(QWidget *parent, const char *name, const QString &mask, int width)
{
    QLineEdit *edit = makeMaskedEdit(parent, QLatin1String(name), mask);
    edit->setFixedWidth(width);
    return edit;
}

// A choice of two buttons side by side.
QGroupBox *pairChoice(QWidget *parent, QButtonGroup *&group, const QString &caption,
                      const QString &first, const QString &second)
{
    auto *box = new QGroupBox(caption, parent);
    group = new QButtonGroup(box);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    int id = 0;
    for (const QString &text : {first, second}) {
        auto *button = new QRadioButton(text, box);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return box;
}

const QMap<int, QString> simNao{{TfrmCadFunc::Sim, QStringLiteral("S")},
                                {TfrmCadFunc::Nao, QStringLiteral("N")}};

} // namespace

RegistryScreen::Variant TfrmCadFunc::variant()
{
    Variant v;
    v.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails};
    // The extra step positions the table on the list's row when editing from "Listagem".
    v.editar = {Step::State, Step::Area, Step::Extra, Step::Edit, Step::ShowDetails};
    v.salvar = {Step::State, Step::Post, Step::Area};
    v.cancelar = {Step::State, Step::Cancel, Step::Area};
    // The extra step is the question.
    v.excluir = {Step::Extra, Step::State, Step::Delete, Step::Area, Step::List};
    v.keys = Keys::BaseThenOwn;
    return v;
}

TfrmCadFunc::TfrmCadFunc(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadfunc"), QStringLiteral("codfunc"), variant(),
                     parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadFunc"));
    setWindowTitle(QStringLiteral("Cadastro de Representantes"));

    pgcPrincipal = addDetailAndListPages(tabDetalhes, tabListagem);

    m_detailArea = buildDetails();
    placeAtTop(tabDetalhes, m_detailArea);
    buildList();

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadFunc::edtBuscaChange);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadFunc::DBGrid1DblClick);
    // The age follows whatever the birth date field shows; a bad date is reported on leaving.
    connect(edtDtNascimento, &QLineEdit::textChanged, this, &TfrmCadFunc::mostraIdade);
    edtDtNascimento->installEventFilter(this);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tabDetalhes)
            mostraIdade();
    });
    connect(tbl, &LiveTable::currentChanged, this, &TfrmCadFunc::showTwoDigits);

    edtBuscaChange(QString());
    openTable();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

QWidget *TfrmCadFunc::buildDetails()
{
    auto *area = new QWidget(tabDetalhes);

    // Identity.
    auto *identity = new QGroupBox(area);
    lblCodigo = new QLabel(identity);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setMinimumWidth(80);
    lblDtCadastro = new QLabel(identity);
    lblDtCadastro->setObjectName(QStringLiteral("lblDtCadastro"));
    lblDtCadastro->setMinimumWidth(80);
    edtNome = textField(identity, "edtNome", 50, 380);
    edtApelido = textField(identity, "edtApelido", 50, 380);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(lblCodigo);
    codeRow->addSpacing(20);
    codeRow->addWidget(new QLabel(QStringLiteral("Data Cadastro:"), identity));
    codeRow->addWidget(lblDtCadastro);
    codeRow->addStretch();
    auto *identityForm = new QFormLayout(identity);
    identityForm->addRow(QStringLiteral("Código:"), codeRow);
    identityForm->addRow(QStringLiteral("Nome:"), edtNome);
    identityForm->addRow(QStringLiteral("Apelido (Conhecido por...):"), edtApelido);

    // Address.
    auto *address = new QGroupBox(area);
    edtEndereco = textField(address, "edtEndereco", 50, 380);
    edtNumero = textField(address, "edtNumero", 7, 80);
    edtBairro = textField(address, "edtBairro", 30, 240);
    edtCidade = textField(address, "edtCidade", 30, 240);
    edtUf = textField(address, "edtUf", 2, 40);
    edtCep = maskedField(address, "edtCep", cepMask, 100);
    auto *cityRow = new QHBoxLayout;
    cityRow->addWidget(edtCidade);
    cityRow->addWidget(new QLabel(QStringLiteral("UF:"), address));
    cityRow->addWidget(edtUf);
    cityRow->addWidget(new QLabel(QStringLiteral("Cep:"), address));
    cityRow->addWidget(edtCep);
    cityRow->addStretch();
    auto *addressForm = new QFormLayout(address);
    addressForm->addRow(QStringLiteral("Endereço:"), edtEndereco);
    addressForm->addRow(QStringLiteral("Número:"), edtNumero);
    addressForm->addRow(QStringLiteral("Bairro:"), edtBairro);
    addressForm->addRow(QStringLiteral("Cidade:"), cityRow);

    // Documents.
    auto *documents = new QGroupBox(area);
    edtCpf = maskedField(documents, "edtCpf", cpfMask, 130);
    edtIdentidade = textField(documents, "edtIdentidade", 20, 160);
    edtCtps = textField(documents, "edtCtps", 15, 160);
    edtPis = textField(documents, "edtPis", 20, 160);
    edtTitulo = textField(documents, "edtTitulo", 20, 160);
    edtReservista = textField(documents, "edtReservista", 20, 160);
    edtSro = textField(documents, "edtSro", 10, 100);
    edtCBO = textField(documents, "edtCBO", 9, 100, Letters::Digits);
    auto *documentsGrid = new QGridLayout(documents);
    const QList<QPair<QString, QLineEdit *>> documentFields{
        {QStringLiteral("CPF:"), edtCpf},
        {QStringLiteral("Identidade:"), edtIdentidade},
        {QStringLiteral("CTPS:"), edtCtps},
        {QStringLiteral("PIS:"), edtPis},
        {QStringLiteral("Título Eleitor:"), edtTitulo},
        {QStringLiteral("Reservista:"), edtReservista},
        {QStringLiteral("SRO:"), edtSro},
        {QStringLiteral("CBO:"), edtCBO}};
    for (int i = 0; i < documentFields.size(); ++i) {
        documentsGrid->addWidget(new QLabel(documentFields[i].first, documents), i / 2,
                                 (i % 2) * 2);
        documentsGrid->addWidget(documentFields[i].second, i / 2, (i % 2) * 2 + 1);
    }

    // Dates.
    auto *dates = new QGroupBox(area);
    edtDtNascimento = maskedField(dates, "edtDtNascimento", dateMask, 100);
    lblIdade = new QLabel(dates);
    lblIdade->setObjectName(QStringLiteral("lblIdade"));
    lblIdade->setMinimumWidth(30);
    edtDtAdmissao = maskedField(dates, "edtDtAdmissao", dateMask, 100);
    edtDtDemissao = maskedField(dates, "edtDtDemissao", dateMask, 100);
    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(edtDtNascimento);
    birthRow->addWidget(new QLabel(QStringLiteral("Idade: "), dates));
    birthRow->addWidget(lblIdade);
    birthRow->addStretch();
    auto *datesForm = new QFormLayout(dates);
    datesForm->addRow(QStringLiteral("Data Nascimento:"), birthRow);
    datesForm->addRow(QStringLiteral("Data Admissão:"), edtDtAdmissao);
    datesForm->addRow(QStringLiteral("Data Demissão:"), edtDtDemissao);

    // Contact.
    auto *contact = new QGroupBox(area);
    edtTel1 = maskedField(contact, "edtTel1", phoneMask, 120);
    edtTel2 = maskedField(contact, "edtTel2", phoneMask, 120);
    edtTel3 = maskedField(contact, "edtTel3", phoneMask, 120);
    edtTelRota1 = maskedField(contact, "edtTelRota1", phoneMask, 120);
    edtTelRota2 = maskedField(contact, "edtTelRota2", phoneMask, 120);
    edtIMEI = textField(contact, "edtIMEI", 20, 180, Letters::Any);
    edtEmail = textField(contact, "edtEmail", 80, 300, Letters::Lower);
    auto *contactGrid = new QGridLayout(contact);
    // Two columns filled top to bottom, in the order the focus takes.
    const QList<QPair<QString, QLineEdit *>> phones{
        {QStringLiteral("Fone 1"), edtTel1},          {QStringLiteral("Fone 2"), edtTel2},
        {QStringLiteral("Fone3"), edtTel3},           {QStringLiteral("Fone Rota1"), edtTelRota1},
        {QStringLiteral("Fone Rota2"), edtTelRota2},  {QStringLiteral("IMEI"), edtIMEI}};
    for (int i = 0; i < phones.size(); ++i) {
        contactGrid->addWidget(new QLabel(phones[i].first, contact), i % 3, (i / 3) * 2);
        contactGrid->addWidget(phones[i].second, i % 3, (i / 3) * 2 + 1);
    }
    contactGrid->addWidget(new QLabel(QStringLiteral("E-mail:"), contact), 3, 0);
    contactGrid->addWidget(edtEmail, 3, 1, 1, 3);

    // Work.
    auto *work = new QGroupBox(area);
    edtFuncao = textField(work, "edtFuncao", 50, 300);
    edtNumDependente = textField(work, "edtNumDependente", 2, 50, Letters::Digits);
    edtQtSalario = textField(work, "edtQtSalario", 2, 50, Letters::Digits);
    edtPremio = textField(work, "edtPremio", 20, 110, Letters::Any);
    edtPremio->setAlignment(Qt::AlignRight);
    edtCodMatricula = textField(work, "edtCodMatricula", 9, 100, Letters::Digits);
    edtNumPedAtual = textField(work, "edtNumPedAtual", 9, 100, Letters::Digits);
    edtNumPedInicial = textField(work, "edtNumPedInicial", 9, 100, Letters::Digits);
    mmoObs = new QPlainTextEdit(work);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setFixedHeight(60);
    mmoObs->setTabChangesFocus(true);
    auto *workGrid = new QGridLayout(work);
    workGrid->addWidget(new QLabel(QStringLiteral("Função:"), work), 0, 0);
    workGrid->addWidget(edtFuncao, 0, 1, 1, 3);
    const QList<QPair<QString, QLineEdit *>> numbers{
        {QStringLiteral("Nº Dependente:"), edtNumDependente},
        {QStringLiteral("Qt. Salário:"), edtQtSalario},
        {QStringLiteral("Prêmio:"), edtPremio},
        {QStringLiteral("Cód. Matrícula:"), edtCodMatricula},
        {QStringLiteral("NumPedAtual"), edtNumPedAtual},
        {QStringLiteral("NumPedInicial"), edtNumPedInicial}};
    for (int i = 0; i < numbers.size(); ++i) {
        workGrid->addWidget(new QLabel(numbers[i].first, work), 1 + i / 2, (i % 2) * 2);
        workGrid->addWidget(numbers[i].second, 1 + i / 2, (i % 2) * 2 + 1);
    }
    workGrid->addWidget(new QLabel(QStringLiteral("Observações:"), work), 4, 0, Qt::AlignTop);
    workGrid->addWidget(mmoObs, 4, 1, 1, 3);

    // Choices.
    auto *choices = new QWidget(area);
    auto *choicesGrid = new QGridLayout(choices);
    choicesGrid->setContentsMargins(0, 0, 0, 0);
    const QString sim = QStringLiteral("Sim");
    const QString nao = QStringLiteral("Não");
    choicesGrid->addWidget(pairChoice(choices, rgAtivo, QStringLiteral("Ativo:"), sim, nao), 0, 0);
    choicesGrid->addWidget(
        pairChoice(choices, rgComissionado, QStringLiteral("Comissionado:"), sim, nao), 0, 1);
    choicesGrid->addWidget(
        pairChoice(choices, rgSupervisor, QStringLiteral("Supervisor:"), sim, nao), 1, 0);
    choicesGrid->addWidget(pairChoice(choices, rgRevenda, QStringLiteral("Revenda:"), sim, nao),
                           1, 1);
    choicesGrid->addWidget(
        pairChoice(choices, rgMotorista, QStringLiteral("Motorista:"), sim, nao), 2, 0);
    choicesGrid->addWidget(pairChoice(choices, rgSexo, QStringLiteral("Sexo:"),
                                      QStringLiteral("Masculino"), QStringLiteral("Feminino")),
                           2, 1);
    choicesGrid->addWidget(pairChoice(choices, rgTipoVendedor, QStringLiteral("Tipo de Vendedor:"),
                                      QStringLiteral("Interno "), QStringLiteral("Externo")),
                           3, 0, 1, 2);

    // Commission: six rates in two columns, filled column by column.
    auto *commission = new QGroupBox(QStringLiteral("Percentual de Comissão (%)"), area);
    rgPercComiss = new QButtonGroup(commission);
    auto *commissionGrid = new QGridLayout(commission);
    QMap<int, QString> rates;
    for (int i = 0; i < 6; ++i) {
        const QString rate = QString::number(10 + i);
        auto *button = new QRadioButton(rate, commission);
        rgPercComiss->addButton(button, 10 + i);
        commissionGrid->addWidget(button, i % 3, i / 3);
        rates.insert(10 + i, rate);
    }

    // Driver.
    gbMotorista = new QGroupBox(QStringLiteral("Dados do Motorista"), area);
    edtCnh = textField(gbMotorista, "edtCnh", 50, 200);
    edtCategoriaCnh = textField(gbMotorista, "edtCategoriaCnh", 2, 40);
    dtVencimentoCnh = makeDatePicker(gbMotorista, QStringLiteral("dtVencimentoCnh"));
    dtMudancaDoc = makeDatePicker(gbMotorista, QStringLiteral("dtMudancaDoc"));
    auto *driverForm = new QFormLayout(gbMotorista);
    driverForm->addRow(QStringLiteral("CNH:"), edtCnh);
    driverForm->addRow(QStringLiteral("Categoria:"), edtCategoriaCnh);
    driverForm->addRow(QStringLiteral("Vencimento CNH"), dtVencimentoCnh);
    driverForm->addRow(QStringLiteral("Mudança de Documentação"), dtMudancaDoc);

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
    auto *columns = new QHBoxLayout(area);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    columns->addStretch();
    left->addStretch();
    middle->addStretch();
    right->addStretch();

    FieldBinder &b = binder();
    using Kind = FieldBinder::Kind;
    b.bind(lblCodigo, QStringLiteral("codfunc"));
    b.bind(lblDtCadastro, QStringLiteral("dtcadastro"), Kind::Date);
    const QList<QPair<QLineEdit *, QString>> texts{
        {edtNome, "nome"},          {edtApelido, "Apelido"},    {edtEndereco, "endereco"},
        {edtNumero, "Numero"},      {edtBairro, "bairro"},      {edtCidade, "cidade"},
        {edtUf, "Uf"},              {edtCep, "cep"},            {edtCpf, "cpf"},
        {edtIdentidade, "identidade"}, {edtCtps, "ctps"},       {edtPis, "pis"},
        {edtTitulo, "titulo"},      {edtReservista, "reservista"}, {edtSro, "sro"},
        {edtTel1, "tel1"},          {edtTel2, "tel2"},          {edtTel3, "tel3"},
        {edtTelRota1, "telrota1"},  {edtTelRota2, "telrota2"},  {edtEmail, "Email"},
        {edtIMEI, "IMEI"},          {edtFuncao, "funcao"},      {edtCnh, "cnh"},
        {edtCategoriaCnh, "categoriacnh"}};
    for (const auto &[edit, column] : texts)
        b.bind(edit, column);
    const QList<QPair<QLineEdit *, QString>> integers{
        {edtCBO, "CBO"},
        {edtNumDependente, "NumDependente"},
        {edtQtSalario, "QtSalario"},
        {edtCodMatricula, "codmatricula"},
        {edtNumPedAtual, "NumPedAtual"},
        {edtNumPedInicial, "NumPedInicial"}};
    for (const auto &[edit, column] : integers)
        b.bind(edit, column, Kind::Integer);
    b.bind(edtDtNascimento, QStringLiteral("dtnascimento"), Kind::Date);
    b.bind(edtDtAdmissao, QStringLiteral("dtadmissao"), Kind::Date);
    b.bind(edtDtDemissao, QStringLiteral("dtdemissao"), Kind::Date);
    b.bind(edtPremio, QStringLiteral("Premio"), Kind::Money);
    b.bind(mmoObs, QStringLiteral("obs"));
    b.bind(rgAtivo, QStringLiteral("ativo"), simNao);
    b.bind(rgComissionado, QStringLiteral("recebecomissao"), simNao);
    b.bind(rgSupervisor, QStringLiteral("supervisor"), simNao);
    b.bind(rgRevenda, QStringLiteral("Revenda"), simNao);
    b.bind(rgMotorista, QStringLiteral("Motorista"), simNao);
    b.bind(rgSexo, QStringLiteral("sexo"), {{0, QStringLiteral("M")}, {1, QStringLiteral("F")}});
    b.bind(rgTipoVendedor, QStringLiteral("tipovendedor"),
           {{0, QStringLiteral("I")}, {1, QStringLiteral("E")}});
    b.bind(rgPercComiss, QStringLiteral("perccomiss"), rates);
    b.bind(dtVencimentoCnh, QStringLiteral("dtvencimentocnh"));
    b.bind(dtMudancaDoc, QStringLiteral("dtmudancadoc"));
    return area;
}

void TfrmCadFunc::buildList()
{
    auto *prompt = new QLabel(QStringLiteral("Digite um nome de funcionário: "), tabListagem);
    edtBusca = textField(tabListagem, "edtBusca", 50, 400);
    auto *tipoBox = new QGroupBox(QStringLiteral("Tipo:"), tabListagem);
    rgTipo = new QButtonGroup(tipoBox);
    auto *tipoLayout = new QHBoxLayout(tipoBox);
    tipoLayout->setContentsMargins(6, 2, 6, 2);
    int id = TipoAtivo;
    for (const char *caption : {"Ativo", "Inativo", "Todos"}) {
        auto *button = new QRadioButton(QString::fromUtf8(caption), tipoBox);
        rgTipo->addButton(button, id++);
        tipoLayout->addWidget(button);
    }
    rgTipo->button(TipoTodos)->setChecked(true);

    using F = GridColumn::Format;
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
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryFunc);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(prompt);
    searchRow->addWidget(edtBusca);
    searchRow->addSpacing(20);
    searchRow->addWidget(tipoBox);
    searchRow->addStretch();
    auto *listLayout = new QVBoxLayout(tabListagem);
    listLayout->addLayout(searchRow);
    listLayout->addWidget(DBGrid1, 1);
}

void TfrmCadFunc::setDetailAreaEnabled(bool enabled)
{
    m_detailArea->setEnabled(enabled);
}

void TfrmCadFunc::showDetails()
{
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadFunc::refreshList()
{
    qryFunc->refresh();
    selectFirstRow();
}

void TfrmCadFunc::selectFirstRow()
{
    // Refilling the list drops its selection; like a grid with a current row, the list then
    // stands on its first employee, so Editar acts on the row the user sees highlighted.
    if (qryFunc->rowCount() == 0)
        return;
    DBGrid1->selectionModel()->setCurrentIndex(
        qryFunc->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int TfrmCadFunc::chosenRow() const
{
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrmCadFunc::extraStep(Button button)
{
    if (button == Button::Editar) {
        // From the list, the row to edit is the one chosen there.
        if (pgcPrincipal->currentWidget() != tabListagem)
            return;
        const int row = chosenRow();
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
        const QVariant key = qryFunc->value(row, QStringLiteral("codfunc"));
        if (!tbl->locate(key))
            throw DbError(QStringLiteral("O funcionário %1 não existe mais.").arg(key.toString()));
        return;
    }
    if (button == Button::Excluir) {
        const bool yes = m_context.dialogs.message(
                             QStringLiteral("Excluir funcionário?"),
                             QStringLiteral("Deseja realmente excluir este funcionário?"),
                             Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
                         == Dialogs::Yes;
        if (!yes)
            abortSilently();
    }
}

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
    guard([&] {
        m_store.showEmployees(*qryFunc, text, status);
        selectFirstRow();
    });
}

void TfrmCadFunc::DBGrid1DblClick(const QModelIndex &index)
{
    // While a row is being typed, moving would drop it.
    if (!index.isValid() || tbl->isEditing())
        return;
    guard([&] {
        tbl->locate(qryFunc->value(index.row(), QStringLiteral("codfunc")));
        showDetails();
    });
}

void TfrmCadFunc::mostraIdade()
{
    lblIdade->setText(
        ageText(parseDate(edtDtNascimento->text()), QDate::currentDate()));
}

void TfrmCadFunc::edtDtNascimentoExit()
{
    mostraIdade();
    const QVariant typed = FieldBinder::maskedValue(edtDtNascimento);
    if (!typed.isNull() && !parseDate(typed.toString()).isValid())
        m_context.dialogs.warn(QStringLiteral("Atenção"),
                               invalidDateMessage(QStringLiteral("Data Nascimento"),
                                                  edtDtNascimento->text()));
}

bool TfrmCadFunc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtDtNascimento && event->type() == QEvent::FocusOut
        && edtDtNascimento->isEnabled() && tbl->isEditing())
        edtDtNascimentoExit();
    return RegistryScreen::eventFilter(watched, event);
}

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
