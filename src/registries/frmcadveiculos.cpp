/*
 * Builds the vehicle registry screen on the cadveiculo table keyed by codveiculo, with a details
 * page and a list that searches by description, plate or representative. Most fields follow their
 * column, but cbxRepresentante does not. mostraRepresentante moves it to the stored code while
 * browsing and when editing starts, and beforePost writes its choice into codrepresentante. The
 * insurance period is checked when a date box's editing ends, letting a missing date pass, and
 * again on Salvar through checkSave, which reports missing dates as well. m_checkedPeriod holds
 * the last pair checked or loaded, so one pair never raises its message twice.
 */
#include "registries/frmcadveiculos.h"

#include "app/fieldfactory.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "registries/peopleregistrylogic.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace kav {

namespace {

// One caption shared by every warning on this screen.
const QString atencao = QStringLiteral("Atenção");

// Choices whose captions are also the texts stored.
QList<RadioChoice> storedAsShown(const QStringList &texts)
{
    // For example, "Flex" becomes a choice whose caption and stored text are both "Flex".
    QList<RadioChoice> choices;
    for (const QString &text : texts)
        choices.append({text, text});
    return choices;
}

} // namespace

RegistryScreen::EditingCycle TfrmCadVeiculos::editingCycle()
{
    EditingCycle c;
    c.novo = {Step::State, Step::ShowDetails, Step::Area, Step::Insert};
    // Once editing, "Representante:" moves to the vehicle's representative.
    c.editar = {Step::State, Step::ShowDetails, Step::Area, Step::Edit, Step::AfterEdit};
    // The insurance period is checked first; nothing is written when it stops.
    c.salvar = {Step::CheckSave, Step::State, Step::Post, Step::Area, Step::List};
    c.cancelar = {Step::Cancel, Step::State, Step::Area};
    // Unlike Salvar, Excluir switches the state and area before deleting, then rebuilds the list.
    c.excluir = {Step::State, Step::Area, Step::Delete, Step::List};
    c.keys = Keys::BaseThenOwn;
    return c;
}

TfrmCadVeiculos::TfrmCadVeiculos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadveiculo"), QStringLiteral("codveiculo"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadVeiculos"));
    setWindowTitle(QStringLiteral("Cadastro de Veículos"));

    buildPages();
    buildDetails();
    buildList();

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadVeiculos::edtBuscaChange);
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
        // The row's own period is what the user starts from, not a change to check.
        m_checkedPeriod = insurancePeriodShown();
    });

    // Fills the grid with no search text before the table opens. If no "Pesquisar por:" button is
    // checked, edtBuscaChange searches with VehicleSearchBy::None.
    edtBuscaChange(QString());
    // The combo is filled before openTable, so that when the first row is shown, findData has
    // items to match the stored code against.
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

void TfrmCadVeiculos::buildDetails()
{
    const auto upper = CaseValidator::Case::Upper;
    using Kind = FieldBinder::Kind;
    FieldFactory fields(detailArea(), &binder());
    lblCodigo = fields.shown({.name = "lblCodigo", .caption = "Código", .column = "codveiculo"});
    edtDescricao = fields.edit({.name = "edtDescricao", .caption = "Descrição do Veículo:",
                                .column = "descricao", .width = 450, .maxLength = 100,
                                .letterCase = upper});
    edtMarca = fields.edit({.name = "edtMarca", .caption = "Marca:", .column = "marca",
                            .width = 250, .maxLength = 50, .letterCase = upper});
    edtModelo = fields.edit({.name = "edtModelo", .caption = "Modelo:", .column = "modelo",
                             .width = 250, .maxLength = 50, .letterCase = upper});
    edtPlaca = fields.edit({.name = "edtPlaca", .caption = "Placa:", .column = "placa",
                            .width = 110, .maxLength = 10, .letterCase = upper});
    edtAno = fields.edit({.name = "edtAno", .caption = "Ano:", .column = "ano", .width = 60,
                          .maxLength = 4},
                         Kind::Integer);
    edtAnoFab = fields.edit({.name = "edtAnoFab", .caption = "Ano de Fabricação",
                             .column = "anofab", .width = 60, .maxLength = 4},
                            Kind::Integer);
    // The bounds match the maxLength of 4, so a year stays a number of at most four digits.
    for (QLineEdit *year : {edtAno, edtAnoFab})
        year->setValidator(new QIntValidator(0, 9999, year));
    edtCor = fields.edit({.name = "edtCor", .caption = "Cor:", .column = "cor", .width = 160,
                          .maxLength = 20, .letterCase = upper});
    edtChassi = fields.edit({.name = "edtChassi", .caption = "Chassi:", .column = "chassi",
                             .width = 300, .maxLength = 100, .letterCase = upper});
    edtRenavan = fields.edit({.name = "edtRenavan", .caption = "Renavan", .column = "renavan",
                              .width = 120, .maxLength = 10});
    // Not bound: saving writes the chosen code, and a representative who is gone keeps his.
    cbxRepresentante = fields.combo({.name = "cbxRepresentante", .caption = "Representante:",
                                     .width = 350});
    edtKilometragem = fields.money({.name = "edtKilometragem", .caption = "Kilometragem:",
                                    .column = "kilometragem", .width = 120, .maxLength = 20});

    edtProprietario = fields.edit({.name = "edtProprietario",
                                   .caption = "Proprietário do Veículo:",
                                   .column = "proprietario", .width = 450, .maxLength = 100});
    edtCpfProprietario = fields.edit({.name = "edtCpfProprietario",
                                      .caption = "CPF do Proprietario",
                                      .column = "cpfproprietario", .width = 130,
                                      .mask = "000\\.000\\.000\\-99;1;_"});
    dtSeguroInicio = fields.datePicker({.name = "dtSeguroInicio",
                                        .caption = "Data de Inicio do Seguro:",
                                        .column = "dtseguroinicio"});
    dtSeguroFim = fields.datePicker({.name = "dtSeguroFim", .caption = "Dt. Vencimento do Seguro",
                                     .column = "dtsegurofim"});
    dtVencimentoDoc = fields.datePicker({.name = "dtVencimentoDoc",
                                         .caption = "Dt. Vencimento do Documento",
                                         .column = "dtvencimentodoc"});
    // storedAsShown makes the caption of the checked button the text written to combustivel.
    rgCombustivel = fields.radios({.name = "rgCombustivel", .caption = "Combustível usado",
                                   .column = "combustivel"},
                                  storedAsShown({QStringLiteral("Gasolina"), QStringLiteral("Gás"),
                                                 QStringLiteral("Alcool"),
                                                 QStringLiteral("Flex")}));
    rgSituacao = fields.radios({.name = "rgSituacao", .caption = "Situação",
                                .column = "situacaotanque"},
                               storedAsShown({QStringLiteral("Em casa"),
                                              QStringLiteral("Em Viajem"),
                                              QStringLiteral("Na Empresa")}));

    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(edtAno);
    yearRow->addSpacing(20);
    yearRow->addWidget(fields.labelOf(edtAnoFab));
    yearRow->addWidget(edtAnoFab);
    yearRow->addStretch();
    QFormLayout *vehicle = fields.form({lblCodigo, edtDescricao, edtMarca, edtModelo, edtPlaca});
    vehicle->addRow(fields.labelOf(edtAno), yearRow);
    // Every row here is a caption label beside its field.
    for (QWidget *field : QList<QWidget *>{edtCor, edtChassi, edtRenavan, cbxRepresentante,
                                           edtKilometragem})
        vehicle->addRow(fields.labelOf(field), field);

    QFormLayout *papers = fields.form({edtProprietario, edtCpfProprietario, dtSeguroInicio,
                                       dtSeguroFim, dtVencimentoDoc});
    auto *choices = new QHBoxLayout;
    choices->addWidget(fields.boxOf(rgCombustivel));
    choices->addWidget(fields.boxOf(rgSituacao));
    choices->addStretch();
    papers->addRow(choices);

    auto *columns = new QHBoxLayout(detailArea());
    columns->addLayout(vehicle);
    columns->addSpacing(30);
    columns->addLayout(papers);
    columns->addStretch();

    // The focus runs down the vehicle's fields, then the owner's and the choices.
    const QList<QWidget *> path = {edtDescricao, edtMarca, edtModelo, edtPlaca, edtAno,
                                   edtAnoFab, edtCor, edtChassi, edtRenavan, cbxRepresentante,
                                   edtKilometragem, edtProprietario, edtCpfProprietario,
                                   dtSeguroInicio, dtSeguroFim, dtVencimentoDoc,
                                   rgCombustivel->button(0), rgSituacao->button(0)};
    // The loop starts at 1 and links each widget to the one before it, so the 18 widgets in the
    // path make 17 links.
    for (int i = 1; i < path.size(); ++i)
        setTabOrder(path.at(i - 1), path.at(i));
}

void TfrmCadVeiculos::buildList()
{
    // The factory has no binder, so the search controls never follow a table column.
    FieldFactory fields(listHeader());
    rgPesquisa = fields.radios({.name = "rgPesquisa", .caption = "Pesquisar por:"},
                               {{QStringLiteral("Descrição"), {}},
                                {QStringLiteral("Placa"), {}},
                                {QStringLiteral("Representante"), {}}});
    edtBusca = fields.edit({.name = "edtBusca", .width = 400});

    // Widths scale with the font: with an average character 7 pixels wide, "Descrição" gets 280
    // pixels and "Marca" 210.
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
    setListModel(qryVeiculos, {}, true);

    auto *searchRow = new QHBoxLayout(listHeader());
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(fields.boxOf(rgPesquisa));
    searchRow->addWidget(edtBusca, 0, Qt::AlignBottom);
    searchRow->addStretch();
    // The focus reads the page from the search down to the list.
    setTabOrder(edtBusca, DBGrid1);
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
    // An empty table has no row to read, so the combo is left as it is.
    if (tbl->isEmpty())
        return;
    const QVariant code = tbl->value(QStringLiteral("codrepresentante"));
    if (code.isNull()) {
        // Index 0 is the empty entry made by loadRepresentatives.
        cbxRepresentante->setCurrentIndex(0);
        return;
    }
    // A representative who is gone shows nothing, and saving keeps the stored code.
    cbxRepresentante->setCurrentIndex(cbxRepresentante->findData(code.toInt()));
}

void TfrmCadVeiculos::afterEdit()
{
    mostraRepresentante();
}

void TfrmCadVeiculos::checkSave()
{
    // Saving passes true, so blank insurance dates are reported here as well.
    verificaDatasSeguro(true);
}

void TfrmCadVeiculos::beforePost()
{
    // The odometer field is checked before the representative is written.
    requireNumberOrBlank(m_context.dialogs, edtKilometragem, QStringLiteral("Kilometragem"));
    const int index = cbxRepresentante->currentIndex();
    // When the stored representative is gone, the index is -1 and nothing is written, so
    // codrepresentante keeps its value. Index 0 writes a null value and removes the
    // representative.
    if (index >= 0)
        tbl->setValue(QStringLiteral("codrepresentante"), cbxRepresentante->itemData(index));
}

QPair<QDate, QDate> TfrmCadVeiculos::insurancePeriodShown() const
{
    return {pickedDate(dtSeguroInicio), pickedDate(dtSeguroFim)};
}

void TfrmCadVeiculos::verificaDatasSeguro(bool saving)
{
    // The pair is recorded before it is judged, even when the check stops the save, so
    // dtSeguroChange will not raise the same message again for it.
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
        // This case is reported both while editing and on Salvar.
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
    // Runs inside guard with saving false, so an abort only ends this check.
    guard([this] { verificaDatasSeguro(false); });
}

void TfrmCadVeiculos::edtBuscaChange(const QString &text)
{
    VehicleSearchBy by = VehicleSearchBy::None;
    // checkedId is -1 when no button is checked, and that falls to the default case and stays
    // VehicleSearchBy::None.
    switch (rgPesquisa->checkedId()) {
    case PorDescricao: by = VehicleSearchBy::Descricao; break;
    case PorPlaca: by = VehicleSearchBy::Placa; break;
    case PorRepresentante: by = VehicleSearchBy::Representante; break;
    default: break;
    }
    guard([&] {
        m_store.showVehicles(*qryVeiculos, text, by);
        // After the grid is refilled, the row of the current vehicle is selected again.
        selectCurrentInGrid();
    });
}

} // namespace kav
