#include "registries/frmcadveiculos.h"

#include "app/casevalidator.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "registries/peopleregistrylogic.h"
#include "registries/registryfields.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

QLineEdit *textField(QWidget *parent, const char *name, int maxLength, int width, bool upper)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setFixedWidth(width);
    if (upper)
        edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
    return edit;
}

QLineEdit *yearField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(4);
    edit->setFixedWidth(60);
    edit->setValidator(new QIntValidator(0, 9999, edit));
    return edit;
}

// Radio buttons whose captions are also the texts stored, laid out in columns filled top to
// bottom.
QGroupBox *textChoice(QWidget *parent, QButtonGroup *&group, const QString &caption,
                      const QStringList &texts, int rows, QMap<int, QString> &stored)
{
    auto *box = new QGroupBox(caption, parent);
    group = new QButtonGroup(box);
    auto *layout = new QGridLayout(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QRadioButton(texts[i], box);
        group->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
        stored.insert(i, texts[i]);
    }
    return box;
}

const QString atencao = QStringLiteral("Atenção");

} // namespace

RegistryScreen::Variant TfrmCadVeiculos::variant()
{
    Variant v;
    v.novo = {Step::State, Step::ShowDetails, Step::Area, Step::Insert};
    // The extra step moves "Representante:" to the vehicle's representative.
    v.editar = {Step::State, Step::ShowDetails, Step::Area, Step::Edit, Step::Extra};
    // The extra step is the insurance period check; nothing is written when it stops.
    v.salvar = {Step::Extra, Step::State, Step::Post, Step::Area, Step::List};
    v.cancelar = {Step::Cancel, Step::State, Step::Area};
    v.excluir = {Step::State, Step::Area, Step::Delete, Step::List};
    v.keys = Keys::BaseThenOwn;
    return v;
}

TfrmCadVeiculos::TfrmCadVeiculos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadveiculo"), QStringLiteral("codveiculo"),
                     variant(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadVeiculos"));
    setWindowTitle(QStringLiteral("Cadastro de Veículos"));

    pgcPrincipal = addDetailAndListPages(tabDetalhes, tabListagem);

    m_detailArea = buildDetails();
    placeAtTop(tabDetalhes, m_detailArea);
    buildList();

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadVeiculos::edtBuscaChange);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadVeiculos::DBGrid1DblClick);
    // The period is checked once the user is done with a date: a day picked in the calendar,
    // or the box left. Every step of the arrows or digit typed also changes the date, and
    // checking those would pop the message over half-typed dates.
    for (QDateEdit *picker : {dtSeguroInicio, dtSeguroFim}) {
        connect(picker, &QDateEdit::editingFinished, this, &TfrmCadVeiculos::dtSeguroChange);
        connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
                &TfrmCadVeiculos::dtSeguroChange);
        connect(picker->calendarWidget(), &QCalendarWidget::activated, this,
                &TfrmCadVeiculos::dtSeguroChange);
    }
    // While browsing, "Representante:" shows the vehicle on screen.
    connect(tbl, &LiveTable::currentChanged, this, [this] {
        if (!tbl->isEditing())
            mostraRepresentante();
        selectCurrentInGrid();
        // The row's own period is what the user starts from, not a change to check.
        m_checkedPeriod = insurancePeriodShown();
    });

    edtBuscaChange(QString());
    loadRepresentatives();
    openTable();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

TfrmCadVeiculos::~TfrmCadVeiculos()
{
    // Closing the window takes the focus from a date box, which then reports the end of its
    // editing to a screen that is already half gone.
    for (QDateEdit *picker : {dtSeguroInicio, dtSeguroFim})
        disconnect(picker, &QDateEdit::editingFinished, this, &TfrmCadVeiculos::dtSeguroChange);
}

QWidget *TfrmCadVeiculos::buildDetails()
{
    auto *area = new QWidget(tabDetalhes);
    lblCodigo = new QLabel(area);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    edtDescricao = textField(area, "edtDescricao", 100, 450, true);
    edtMarca = textField(area, "edtMarca", 50, 250, true);
    edtModelo = textField(area, "edtModelo", 50, 250, true);
    edtPlaca = textField(area, "edtPlaca", 10, 110, true);
    edtAno = yearField(area, "edtAno");
    edtAnoFab = yearField(area, "edtAnoFab");
    edtCor = textField(area, "edtCor", 20, 160, true);
    edtChassi = textField(area, "edtChassi", 100, 300, true);
    edtRenavan = textField(area, "edtRenavan", 10, 120, false);
    cbxRepresentante = new QComboBox(area);
    cbxRepresentante->setObjectName(QStringLiteral("cbxRepresentante"));
    cbxRepresentante->setFixedWidth(350);

    QMap<int, QString> fuels;
    QGroupBox *fuelBox = textChoice(area, rgCombustivel, QStringLiteral("Combustível usado"),
                                    {QStringLiteral("Gasolina"), QStringLiteral("Gás"),
                                     QStringLiteral("Alcool"), QStringLiteral("Flex")},
                                    2, fuels);
    QMap<int, QString> places;
    QGroupBox *placeBox = textChoice(area, rgSituacao, QStringLiteral("Situação"),
                                     {QStringLiteral("Em casa"), QStringLiteral("Em Viajem"),
                                      QStringLiteral("Na Empresa")},
                                     3, places);

    edtKilometragem = textField(area, "edtKilometragem", 20, 120, false);
    edtKilometragem->setAlignment(Qt::AlignRight);
    edtProprietario = textField(area, "edtProprietario", 100, 450, false);
    edtCpfProprietario =
        makeMaskedEdit(area, QStringLiteral("edtCpfProprietario"),
                       QStringLiteral("000\\.000\\.000\\-99;1;_"));
    edtCpfProprietario->setFixedWidth(130);
    dtSeguroInicio = makeDatePicker(area, QStringLiteral("dtSeguroInicio"));
    dtSeguroFim = makeDatePicker(area, QStringLiteral("dtSeguroFim"));
    dtVencimentoDoc = makeDatePicker(area, QStringLiteral("dtVencimentoDoc"));

    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(edtAno);
    yearRow->addSpacing(20);
    yearRow->addWidget(new QLabel(QStringLiteral("Ano de Fabricação"), area));
    yearRow->addWidget(edtAnoFab);
    yearRow->addStretch();
    auto *vehicle = new QFormLayout;
    vehicle->addRow(QStringLiteral("Código"), lblCodigo);
    vehicle->addRow(QStringLiteral("Descrição do Veículo:"), edtDescricao);
    vehicle->addRow(QStringLiteral("Marca:"), edtMarca);
    vehicle->addRow(QStringLiteral("Modelo:"), edtModelo);
    vehicle->addRow(QStringLiteral("Placa:"), edtPlaca);
    vehicle->addRow(QStringLiteral("Ano:"), yearRow);
    vehicle->addRow(QStringLiteral("Cor:"), edtCor);
    vehicle->addRow(QStringLiteral("Chassi:"), edtChassi);
    vehicle->addRow(QStringLiteral("Renavan"), edtRenavan);
    vehicle->addRow(QStringLiteral("Representante:"), cbxRepresentante);
    vehicle->addRow(QStringLiteral("Kilometragem:"), edtKilometragem);

    auto *papers = new QFormLayout;
    papers->addRow(QStringLiteral("Proprietário do Veículo:"), edtProprietario);
    papers->addRow(QStringLiteral("CPF do Proprietario"), edtCpfProprietario);
    papers->addRow(QStringLiteral("Data de Inicio do Seguro:"), dtSeguroInicio);
    papers->addRow(QStringLiteral("Dt. Vencimento do Seguro"), dtSeguroFim);
    papers->addRow(QStringLiteral("Dt. Vencimento do Documento"), dtVencimentoDoc);
    auto *choices = new QHBoxLayout;
    choices->addWidget(fuelBox);
    choices->addWidget(placeBox);
    choices->addStretch();
    papers->addRow(choices);

    auto *columns = new QHBoxLayout(area);
    columns->addLayout(vehicle);
    columns->addSpacing(30);
    columns->addLayout(papers);
    columns->addStretch();

    // The focus runs down the vehicle's fields, then the owner's and the choices.
    QWidget::setTabOrder(edtDescricao, edtMarca);
    QWidget::setTabOrder(edtMarca, edtModelo);
    QWidget::setTabOrder(edtModelo, edtPlaca);
    QWidget::setTabOrder(edtPlaca, edtAno);
    QWidget::setTabOrder(edtAno, edtAnoFab);
    QWidget::setTabOrder(edtAnoFab, edtCor);
    QWidget::setTabOrder(edtCor, edtChassi);
    QWidget::setTabOrder(edtChassi, edtRenavan);
    QWidget::setTabOrder(edtRenavan, cbxRepresentante);
    QWidget::setTabOrder(cbxRepresentante, edtKilometragem);
    QWidget::setTabOrder(edtKilometragem, edtProprietario);
    QWidget::setTabOrder(edtProprietario, edtCpfProprietario);
    QWidget::setTabOrder(edtCpfProprietario, dtSeguroInicio);
    QWidget::setTabOrder(dtSeguroInicio, dtSeguroFim);
    QWidget::setTabOrder(dtSeguroFim, dtVencimentoDoc);
    QWidget::setTabOrder(dtVencimentoDoc, rgCombustivel->button(0));
    QWidget::setTabOrder(rgCombustivel->button(0), rgSituacao->button(0));

    FieldBinder &b = binder();
    using Kind = FieldBinder::Kind;
    b.bind(lblCodigo, QStringLiteral("codveiculo"));
    b.bind(edtDescricao, QStringLiteral("descricao"));
    b.bind(edtMarca, QStringLiteral("marca"));
    b.bind(edtModelo, QStringLiteral("modelo"));
    b.bind(edtPlaca, QStringLiteral("placa"));
    b.bind(edtAno, QStringLiteral("ano"), Kind::Integer);
    b.bind(edtAnoFab, QStringLiteral("anofab"), Kind::Integer);
    b.bind(edtCor, QStringLiteral("cor"));
    b.bind(edtChassi, QStringLiteral("chassi"));
    b.bind(edtRenavan, QStringLiteral("renavan"));
    b.bind(rgCombustivel, QStringLiteral("combustivel"), fuels);
    b.bind(rgSituacao, QStringLiteral("situacaotanque"), places);
    b.bind(edtKilometragem, QStringLiteral("kilometragem"), Kind::Money);
    b.bind(edtProprietario, QStringLiteral("proprietario"));
    b.bind(edtCpfProprietario, QStringLiteral("cpfproprietario"));
    b.bind(dtSeguroInicio, QStringLiteral("dtseguroinicio"));
    b.bind(dtSeguroFim, QStringLiteral("dtsegurofim"));
    b.bind(dtVencimentoDoc, QStringLiteral("dtvencimentodoc"));
    return area;
}

void TfrmCadVeiculos::buildList()
{
    auto *searchBox = new QGroupBox(QStringLiteral("Pesquisar por:"), tabListagem);
    rgPesquisa = new QButtonGroup(searchBox);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(6, 2, 6, 2);
    int id = PorDescricao;
    for (const char *caption : {"Descrição", "Placa", "Representante"}) {
        auto *button = new QRadioButton(QString::fromUtf8(caption), searchBox);
        rgPesquisa->addButton(button, id++);
        searchLayout->addWidget(button);
    }
    edtBusca = new QLineEdit(tabListagem);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setFixedWidth(400);

    const int chars = fontMetrics().averageCharWidth();
    using F = GridColumn::Format;
    qryVeiculos = new QueryGridModel(m_context.conexao,
                                     {{"codveiculo", "Código", 60, F::Integer},
                                      {"descricao", "Descrição", 40 * chars},
                                      {"marca", "Marca", 30 * chars},
                                      {"modelo", "Modelo", 30 * chars},
                                      {"placa", "Placa", 80},
                                      {"situacao", "Situação", 80},
                                      {"combustivel", "Combustível", 90},
                                      {"situacaotanque", "Tanque", 90},
                                      {"ano", "Ano", 50, F::Integer},
                                      {"cor", "Cor", 90},
                                      {"chassi", "Chassi", 150},
                                      {"codrepresentante", "Código", 60, F::Integer},
                                      {"nome", "Representante", 200},
                                      {"kilometragem", "kilometragem", 100, F::Money}},
                                     this);
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryVeiculos);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchBox);
    searchRow->addWidget(edtBusca, 0, Qt::AlignBottom);
    searchRow->addStretch();
    auto *listLayout = new QVBoxLayout(tabListagem);
    listLayout->addLayout(searchRow);
    listLayout->addWidget(DBGrid1, 1);
}

void TfrmCadVeiculos::loadRepresentatives()
{
    // The empty entry stands for a vehicle without a representative.
    cbxRepresentante->addItem(QString(), QVariant());
    guard([this] {
        for (const QSqlRecord &row : m_store.employeeNames())
            cbxRepresentante->addItem(row.value(1).toString(), row.value(0));
    });
    // Until a vehicle says otherwise, the list stands on its first employee.
    if (cbxRepresentante->count() > 1)
        cbxRepresentante->setCurrentIndex(1);
}

void TfrmCadVeiculos::mostraRepresentante()
{
    if (tbl->isEmpty())
        return;
    const QVariant code = tbl->value(QStringLiteral("codrepresentante"));
    if (code.isNull()) {
        cbxRepresentante->setCurrentIndex(0);
        return;
    }
    // A representative who is gone shows nothing, and saving keeps the stored code.
    cbxRepresentante->setCurrentIndex(cbxRepresentante->findData(code.toInt()));
}

void TfrmCadVeiculos::setDetailAreaEnabled(bool enabled)
{
    m_detailArea->setEnabled(enabled);
}

void TfrmCadVeiculos::showDetails()
{
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadVeiculos::refreshList()
{
    qryVeiculos->refresh();
    selectCurrentInGrid();
}

void TfrmCadVeiculos::selectCurrentInGrid()
{
    selectRowOfKey(DBGrid1, qryVeiculos, QStringLiteral("codveiculo"), tbl->key());
}

void TfrmCadVeiculos::extraStep(Button button)
{
    if (button == Button::Editar)
        mostraRepresentante();
    else if (button == Button::Salvar)
        verificaDatasSeguro(true);
}

void TfrmCadVeiculos::beforePost()
{
    requireNumberOrBlank(m_context.dialogs, edtKilometragem, QStringLiteral("Kilometragem"));
    const int index = cbxRepresentante->currentIndex();
    if (index >= 0)
        tbl->setValue(QStringLiteral("codrepresentante"), cbxRepresentante->itemData(index));
}

QPair<QDate, QDate> TfrmCadVeiculos::insurancePeriodShown() const
{
    return {pickedDate(dtSeguroInicio), pickedDate(dtSeguroFim)};
}

void TfrmCadVeiculos::verificaDatasSeguro(bool saving)
{
    m_checkedPeriod = insurancePeriodShown();
    const InsurancePeriod period = checkInsurancePeriod(m_checkedPeriod.first,
                                                        m_checkedPeriod.second);
    switch (period) {
    case InsurancePeriod::Valid: return;
    case InsurancePeriod::MissingEnd:
    case InsurancePeriod::MissingStart:
        // While the user is still filling the period there is nothing to compare yet.
        if (!saving)
            return;
        m_context.dialogs.warn(
            atencao, QStringLiteral("Informe a data \"%1\" antes de salvar.")
                         .arg(period == InsurancePeriod::MissingEnd
                                  ? QStringLiteral("Dt. Vencimento do Seguro")
                                  : QStringLiteral("Data de Inicio do Seguro")));
        abortSilently();
    case InsurancePeriod::StartAfterEnd:
        m_context.dialogs.message(
            atencao,
            QStringLiteral("A data de inicio é maior que a de término, por favor corriga!"),
            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok);
        abortSilently();
    }
}

void TfrmCadVeiculos::dtSeguroChange()
{
    // Only dates the user changes are checked, not a row being shown. A pair already checked
    // is not checked again: picking a day also ends the editing of the box, and the message box
    // itself takes the focus away from it.
    if (!tbl->isEditing() || insurancePeriodShown() == m_checkedPeriod)
        return;
    guard([this] { verificaDatasSeguro(false); });
}

void TfrmCadVeiculos::edtBuscaChange(const QString &text)
{
    VehicleSearchBy by = VehicleSearchBy::None;
    switch (rgPesquisa->checkedId()) {
    case PorDescricao: by = VehicleSearchBy::Descricao; break;
    case PorPlaca: by = VehicleSearchBy::Placa; break;
    case PorRepresentante: by = VehicleSearchBy::Representante; break;
    default: break;
    }
    guard([&] {
        m_store.showVehicles(*qryVeiculos, text, by);
        selectCurrentInGrid();
    });
}

void TfrmCadVeiculos::DBGrid1DblClick(const QModelIndex &index)
{
    // While a vehicle is being typed, moving would drop it.
    if (!index.isValid() || tbl->isEditing())
        return;
    guard([&] {
        tbl->locate(qryVeiculos->value(index.row(), QStringLiteral("codveiculo")));
        showDetails();
    });
}

} // namespace kav
