/*
 * Builds the promotions screen on the cadpromocoes table keyed by codpromocao: a description,
 * start and end dates, and a picture. A picture is picked with a button, copied into the
 * configured picture folder by storeJpegAsBitmap, and its path is set in nome_imagem to be stored
 * by Salvar. The list is filtered by text and by a date range on either the start or the end
 * column, starting with the last 120 days. The picture label is redrawn from nome_imagem whenever
 * a row opens, after an insert and after a cancel or delete; only a row opening or a new choice
 * reports a missing file.
 */
#include "registries/frmpromocoes.h"

#include "app/fieldfactory.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/querygridmodel.h"
#include "registries/picturefile.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

// The first listing covers the promotions of the last four months.
constexpr int openingPeriodDays = 120;
// Side in pixels of the square picture label.
constexpr int pictureSide = 260;

} // namespace

RegistryScreen::EditingCycle TfrmPromocoes::editingCycle()
{
    EditingCycle c;
    // AfterInsert runs right after Insert, so the picture is redrawn from the new row.
    c.novo = {Step::State, Step::ShowDetails, Step::Insert, Step::AfterInsert, Step::Area};
    c.editar = {Step::State, Step::ShowDetails, Step::Edit, Step::Area};
    c.salvar = {Step::State, Step::Post, Step::Area, Step::List};
    c.cancelar = {Step::State, Step::Cancel, Step::AfterCancel, Step::Area};
    // Delete reuses AfterCancel, so the picture is redrawn from whatever row the table lands on.
    c.excluir = {Step::State, Step::Delete, Step::AfterCancel, Step::Area, Step::List};
    c.keys = Keys::BaseThenOwn;
    c.exitCaption = QStringLiteral("Sair [ESC]");
    return c;
}

TfrmPromocoes::TfrmPromocoes(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadpromocoes"), QStringLiteral("codpromocao"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmPromocoes"));
    setWindowTitle(QStringLiteral("Promoções"));
    buildPages();
    buildDetails();
    buildList();

    // The grid is filled for the opening period before the table opens.
    pesquisa();
    openTable();
    showPicture(false);
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmPromocoes::buildDetails()
{
    FieldFactory fields(detailArea(), &binder());
    lblCodigo = fields.shown({.name = "lblCodigo", .caption = "Código:",
                              .column = "codpromocao", .width = 80});
    edtDescricao = fields.edit({.name = "edtDescricao", .caption = "Descrição:",
                                .column = "descricao", .width = 520, .maxLength = 200,
                                .letterCase = CaseValidator::Case::Upper});
    dtInicio = fields.datePicker({.name = "dtInicio", .caption = "Data de Início:",
                                 .column = "dtinicio"});
    dtFim = fields.datePicker({.name = "dtFim", .caption = "Data De Término",
                               .column = "dtfim"});
    btnSelecionarImagem = new QPushButton(QStringLiteral("Selecionar Imagem"), detailArea());
    btnSelecionarImagem->setObjectName(QStringLiteral("btnSelecionarImagem"));
    auto *imageCaption = new QLabel(QStringLiteral("Imagem:"), detailArea());
    imageCaption->setBuddy(btnSelecionarImagem);

    QFormLayout *form = fields.form({lblCodigo, edtDescricao, dtInicio, dtFim}, detailArea());
    form->addRow(imageCaption, btnSelecionarImagem);
    connect(btnSelecionarImagem, &QPushButton::clicked, this,
            &TfrmPromocoes::btnSelecionarImagemClick);

    // The picture stays outside the detail area: a disabled label would grey it out.
    imgImagem = new QLabel(tabDetalhes);
    imgImagem->setObjectName(QStringLiteral("imgImagem"));
    imgImagem->setFixedSize(pictureSide, pictureSide);
    imgImagem->setFrameShape(QFrame::StyledPanel);
    imgImagem->setAlignment(Qt::AlignCenter);
    auto *details = static_cast<QVBoxLayout *>(tabDetalhes->layout());
    // The cast is unchecked, so buildPages must have given tabDetalhes a QVBoxLayout; index 1 puts
    // the picture right after that layout's first item.
    details->insertWidget(1, imgImagem, 0, Qt::AlignLeft);

    setTabOrder(edtDescricao, dtInicio);
    setTabOrder(dtInicio, dtFim);
    setTabOrder(dtFim, btnSelecionarImagem);
}

void TfrmPromocoes::buildList()
{
    FieldFactory fields(listHeader());
    edtPesquisa = fields.edit({.name = "edtPesquisa", .caption = "Pesquisa", .width = 360,
                               .maxLength = 200, .letterCase = CaseValidator::Case::Upper});
    dtPesquisaInicio = fields.datePicker({.name = "dtPesquisaInicio", .caption = "Por Data:"});
    dtPesquisaFim = fields.datePicker({.name = "dtPesquisaFim", .caption = "a"});
    const QDate today = QDate::currentDate();
    // With today's date as the end, the start is 120 days back: a search on 30 June starts on 1
    // March.
    dtPesquisaInicio->setDate(today.addDays(-openingPeriodDays));
    dtPesquisaFim->setDate(today);
    rgFiltroData = fields.radios({.name = "rgFiltroData", .caption = "Filtrar por data de:"},
                                 {{QStringLiteral("Inicio"), {}}, {QStringLiteral("Fim"), {}}},
                                 {QStringLiteral("rbInicio"), QStringLiteral("rbFim")});
    // The filter starts on the start date column.
    rgFiltroData->button(FiltroInicio)->setChecked(true);

    using F = GridColumn::Format;
    qryPromocoes = new QueryGridModel(m_context.conexao,
                                      {{"codpromocao", "Código", 60, F::Integer},
                                       {"descricao", "Descrição", 420},
                                       {"dtinicio", "Dt. Início", 95, F::Date},
                                       {"dtfim", "Dt. de Término", 95, F::Date},
                                       {"aberta", "Aberta", 60}},
                                      this);
    setListModel(qryPromocoes);

    auto *row = new QHBoxLayout(listHeader());
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fields.labelOf(edtPesquisa));
    row->addWidget(edtPesquisa);
    row->addSpacing(16);
    row->addWidget(fields.labelOf(dtPesquisaInicio));
    row->addWidget(dtPesquisaInicio);
    row->addWidget(fields.labelOf(dtPesquisaFim));
    row->addWidget(dtPesquisaFim);
    row->addSpacing(16);
    row->addWidget(fields.boxOf(rgFiltroData));
    row->addStretch();

    // The search follows the text as it is typed and a day picked in a calendar; a date typed
    // by hand or a new choice of date applies at the next search.
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmPromocoes::pesquisa);
    for (QDateEdit *picker : {dtPesquisaInicio, dtPesquisaFim}) {
        connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
                &TfrmPromocoes::pesquisa);
        connect(picker->calendarWidget(), &QCalendarWidget::activated, this,
                &TfrmPromocoes::pesquisa);
    }
    setTabOrder(edtPesquisa, dtPesquisaInicio);
    setTabOrder(dtPesquisaInicio, dtPesquisaFim);
    // Only the first filter button is in the chain.
    setTabOrder(dtPesquisaFim, rgFiltroData->button(FiltroInicio));
    setTabOrder(rgFiltroData->button(FiltroInicio), DBGrid1);
}

void TfrmPromocoes::pesquisa()
{
    guard([this] {
        const QDate first = pickedDate(dtPesquisaInicio);
        const QDate last = pickedDate(dtPesquisaFim);
        // If either date is blank, the grid is emptied and the user warned, so no list is left
        // standing that no longer matches the filters.
        if (!first.isValid() || !last.isValid()) {
            qryPromocoes->clear();
            m_context.dialogs.warn(QStringLiteral("Atenção"),
                                   QStringLiteral("Informe as duas datas da pesquisa."));
            abortSilently();
        }
        // Only the Fim button selects the end date column; Inicio or no choice at all searches by
        // the start date.
        const PromotionDate column = rgFiltroData->checkedId() == FiltroFim
                                         ? PromotionDate::Fim
                                         : PromotionDate::Inicio;
        m_store.showPromotions(*qryPromocoes, column, first, last, edtPesquisa->text());
        selectCurrentInGrid();
    });
}

void TfrmPromocoes::rowOpened()
{
    // A row that opens reports a picture file it cannot find.
    showPicture(true);
}

void TfrmPromocoes::afterInsert()
{
    showPicture(false);
}

void TfrmPromocoes::afterCancel()
{
    // The picture chosen for the dropped changes goes with them.
    showPicture(false);
}

void TfrmPromocoes::showPicture(bool reportMissing)
{
    // Reads nome_imagem from the current row and passes reportMissing on to showPictureFile.
    showPictureFile(imgImagem, tbl->value(QStringLiteral("nome_imagem")).toString(),
                    m_context.dialogs, reportMissing);
}

void TfrmPromocoes::btnSelecionarImagemClick()
{
    // A picture can only be chosen while a record is being edited or inserted.
    if (!tbl->isEditing())
        return;
    guard([this] {
        const QString chosen = m_context.dialogs.openFileName(
            QStringLiteral("Selecionar Imagem"), QString(), QString());
        // An empty name means the file dialog was cancelled.
        if (chosen.isEmpty())
            return;
        const QString folder = m_store.pictureFolder();
        // A folder made only of spaces counts as not set.
        if (folder.trimmed().isEmpty()) {
            m_context.dialogs.warn(QStringLiteral("Atenção"),
                                   QStringLiteral("A pasta de fotos não está definida nos "
                                                  "parâmetros do sistema."));
            abortSilently();
        }
        if (!QDir(folder).exists()) {
            // The folder is named before it is made, so the user knows where pictures go.
            m_context.dialogs.inform(QStringLiteral("Atenção"), folder);
            QDir().mkpath(folder);
        }
        const StoredPicture stored =
            storeJpegAsBitmap(chosen, folder, QDateTime::currentDateTime());
        if (!stored.ok()) {
            m_context.dialogs.warn(QStringLiteral("Atenção"), stored.error);
            abortSilently();
        }
        // Named in the row only once written; stored by Salvar.
        tbl->setValue(QStringLiteral("nome_imagem"), stored.path);
        // The new picture is shown at once, with a missing file reported.
        showPicture(true);
    });
}

} // namespace kav
