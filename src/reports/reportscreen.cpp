/*
 * A base screen for listing reports. It has a toolbar with print and close, a criteria panel that
 * derived screens fill through addSearch, addPeriod, addChoice and addCriteriaWidget, a grid bound
 * to the GridModel given to setListModel, and a bold total label. Any change to the criteria
 * rebuilds the list through atualizaLista, which clears the model, calls buildList and then shows
 * totalText. Date boxes and printing rebuild only when criteria() differs from the criteria last
 * listed. Printing writes a dot-matrix listing from printedColumns and readPrintedRows, then opens
 * it in a preview owned by the main window. setListModel must come before any rebuild, because
 * m_model is used unchecked.
 */
#include "reports/reportscreen.h"

#include "app/fieldfactory.h"
#include "app/registryscreen.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/gridmodel.h"
#include "core/signedinuser.h"
#include "reports/reportpreview.h"
#include "reports/ruler.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace kav {

namespace {

// Used for every money cell and for the report's total.
const QString moneyMask = QStringLiteral("##,##0.00");
// The period a report screen opens with: the last 120 days, today included.
constexpr int openingPeriodDays = 120;

QPushButton *toolbarButton(QWidget *panel, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, panel);
    button->setObjectName(name);
    button->setMinimumWidth(110);
    // Tab-only focus keeps a click on the button from pulling the focus out of the criteria field.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A caption over its field (or fields), as the criteria panels show them.
QWidget *captionOver(QWidget *parent, QLabel *label, const QList<QWidget *> &fields)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (label)
        column->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    for (QWidget *field : fields)
        row->addWidget(field);
    column->addLayout(row);
    column->addStretch();
    // Each group is kept no wider than its contents, so the row's closing stretch takes the spare
    // width.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return box;
}

// A printed text stops a blank short of the next column (or at the page's edge when there is
// none) instead of running into it.
QString fitted(const QString &text, int column, int nextColumn)
{
    // With a next column, the room runs from column up to two columns short of it: column 10 with
    // the next at 25 leaves 14 characters and column 24 blank. With no next column (0), the text
    // may run up to column kColumns inclusive. Negative room gives an empty text.
    const int room = nextColumn > 0 ? nextColumn - column - 1 : report::kColumns - column + 1;
    return text.left(std::max(0, room));
}

} // namespace

ReportScreen::ReportScreen(AppContext context, const QString &caption,
                           const QString &reportTitle, QWidget *parent)
    : TfrmModelo(context, parent)
    , m_store(context.conexao)
    , m_reportTitle(reportTitle)
{
    setWindowTitle(caption);

    btnImprimir = toolbarButton(Panel1(), QStringLiteral("btnImprimir"),
                                QStringLiteral("Imprimir [F1]"));
    // The & makes Alt+R a keyboard shortcut for the button.
    btnSair = toolbarButton(Panel1(), QStringLiteral("btnSair"), QStringLiteral("Fecha&r [ESC]"));
    auto *bar = new QHBoxLayout(Panel1());
    bar->setContentsMargins(4, 3, 4, 3);
    bar->addWidget(btnImprimir);
    bar->addStretch();
    bar->addWidget(btnSair);
    connect(btnImprimir, &QPushButton::clicked, this, &ReportScreen::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &ReportScreen::btnSairClick);

    pnlCriterios = new QFrame(Panel2());
    pnlCriterios->setObjectName(QStringLiteral("pnlCriterios"));
    // The row ends with a stretch, which addCriteriaWidget always keeps last.
    m_criteriaRow = new QHBoxLayout(pnlCriterios);
    m_criteriaRow->setContentsMargins(6, 6, 6, 6);
    m_criteriaRow->setSpacing(16);
    m_criteriaRow->addStretch();

    DBGrid1 = new QTableView(Panel2());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lblTotal = new QLabel(Panel2());
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);

    auto *content = new QVBoxLayout(Panel2());
    content->setContentsMargins(4, 4, 4, 4);
    content->addWidget(pnlCriterios);
    content->addWidget(DBGrid1, 1);
    content->addWidget(lblTotal);
}

ReportScreen::~ReportScreen()
{
    // Closing the window takes the focus from a date box, which then reports the end of its
    // editing to a screen that is already half gone.
    for (QDateEdit *picker : {dtInicial, dtFinal}) {
        if (picker)
            picker->disconnect(this);
    }
}

void ReportScreen::addCriteriaWidget(QWidget *widget)
{
    // Before the closing stretch.
    m_criteriaRow->insertWidget(m_criteriaRow->count() - 1, widget);
}

// Every keystroke in the search box rebuilds the list through textChanged.
void ReportScreen::addSearch(const QString &caption, bool upperCase)
{
    FieldFactory fields(pnlCriterios);
    FieldDeclaration field{.name = QStringLiteral("edtPesquisa"), .caption = caption,
                           .width = 320, .maxLength = 100};
    if (upperCase)
        field.letterCase = CaseValidator::Case::Upper;
    edtPesquisa = fields.edit(field);
    addCriteriaWidget(captionOver(pnlCriterios, fields.labelOf(edtPesquisa), {edtPesquisa}));
    connect(edtPesquisa, &QLineEdit::textChanged, this, &ReportScreen::atualizaLista);
}

void ReportScreen::addPeriod(const QString &caption, const QString &choiceCaption,
                             int choiceRows)
{
    // m_hasPeriod adds the dates and the choice to criteria() and the period to each page heading.
    m_hasPeriod = true;
    FieldFactory fields(pnlCriterios);
    dtInicial = fields.datePicker({.name = QStringLiteral("dtInicial")});
    dtFinal = fields.datePicker({.name = QStringLiteral("dtFinal")});
    dtInicial->setAccessibleName(QStringLiteral("Data inicial"));
    dtFinal->setAccessibleName(QStringLiteral("Data final"));
    const QDate today = QDate::currentDate();
    // With a 120-day period the start is today minus 120 days, so the range spans 121 calendar
    // days including today.
    dtInicial->setDate(today.addDays(-openingPeriodDays));
    dtFinal->setDate(today);
    QLabel *label = caption.isEmpty() ? nullptr : new QLabel(caption, pnlCriterios);
    if (label)
        label->setBuddy(dtInicial);
    addCriteriaWidget(captionOver(pnlCriterios, label, {dtInicial, dtFinal}));

    // The buttons get ids 0 and 1 in this order; dateColumn maps id 1 to Retorno. The first choice
    // is checked so that a date column is always chosen, and a click on a choice rebuilds the list
    // at once.
    rgData = addChoice(QStringLiteral("rgData"), choiceCaption,
                       {{QStringLiteral("Data de Saída"), QStringLiteral("S")},
                        {QStringLiteral("Data de Retorno"), QStringLiteral("R")}},
                       {QStringLiteral("rbSaida"), QStringLiteral("rbRetorno")}, choiceRows);
    rgData->button(0)->setChecked(true);
    connect(rgData, &QButtonGroup::idClicked, this, &ReportScreen::atualizaLista);

    // A date counts once the user is done with it: a day picked in the calendar, or the box
    // left. Each digit typed also changes the date, and a list built from those would report
    // half-typed dates.
    for (QDateEdit *picker : {dtInicial, dtFinal}) {
        // editingFinished also fires when the focus leaves without a change; atualizaListaSeMudou
        // then finds the same criteria and does nothing.
        connect(picker, &QDateEdit::editingFinished, this, &ReportScreen::atualizaListaSeMudou);
        connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
                &ReportScreen::atualizaListaSeMudou);
        connect(picker->calendarWidget(), &QCalendarWidget::activated, this,
                &ReportScreen::atualizaListaSeMudou);
    }
}

QButtonGroup *ReportScreen::addChoice(const QString &name, const QString &caption,
                                      const QList<RadioChoice> &choices,
                                      const QStringList &buttonNames, int rows)
{
    FieldFactory fields(pnlCriterios);
    QButtonGroup *group = fields.radios({.name = name, .caption = caption}, choices, buttonNames,
                                        rows);
    addCriteriaWidget(fields.boxOf(group));
    return group;
}

// The model is only pointed to here, so it must stay alive as long as the screen.
void ReportScreen::setListModel(GridModel *model)
{
    m_model = model;
    setUpGrid(DBGrid1, model);
    // The name (the second column on every report) takes the spare width, so the values stay
    // beside their rows instead of at the far edge.
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

std::optional<report::Period> ReportScreen::periodTyped()
{
    // The first invalid date gets the only warning, and the caller receives nullopt.
    const QDate first = pickedDate(dtInicial);
    const QDate last = pickedDate(dtFinal);
    for (const auto &[date, text] : {std::pair{first, QStringLiteral("Data inicial inválida.")},
                                     std::pair{last, QStringLiteral("Data final inválida.")}}) {
        if (!date.isValid()) {
            m_context.dialogs.warn(QStringLiteral("Atenção"), text);
            return std::nullopt;
        }
    }
    return report::Period{first, last, dateColumn()};
}

report::DateColumn ReportScreen::dateColumn() const
{
    // Without a period choice, or with the first button checked, the dates refer to the Saida
    // column.
    return rgData && rgData->checkedId() == 1 ? report::DateColumn::Retorno
                                              : report::DateColumn::Saida;
}

QString ReportScreen::periodText() const
{
    // The dates the list was asked for; a box being typed over may show less than its date.
    const auto shown = [](const QDateEdit *box) {
        // A date that cannot be read is printed as the box's raw text, trimmed.
        const QDate date = pickedDate(box);
        return date.isValid() ? formatDate(date) : box->text().trimmed();
    };
    return shown(dtInicial) + QStringLiteral(" a ") + shown(dtFinal);
}

QVariantList ReportScreen::criteria() const
{
    // The search text comes first, then the two dates and the checked choice id.
    // atualizaListaSeMudou compares this list with the last one listed.
    QVariantList criteria;
    if (edtPesquisa)
        criteria << edtPesquisa->text();
    if (m_hasPeriod)
        criteria << pickedDate(dtInicial) << pickedDate(dtFinal) << rgData->checkedId();
    return criteria;
}

void ReportScreen::atualizaLista()
{
    // A message shown while the list is built moves the focus, and a date box left then
    // would build it again underneath.
    if (m_building)
        return;
    QScopedValueRollback building(m_building, true);
    // The criteria are recorded before building, so even a build that fails counts as listed, and
    // an unchanged date box does not retry it.
    m_listed = criteria();
    m_model->clear();
    guard([this] { buildList(); });
    showTotal();
}

void ReportScreen::atualizaListaSeMudou()
{
    // A rebuild happens when nothing has been listed yet or when any criterion differs.
    if (!m_listed || *m_listed != criteria())
        atualizaLista();
}

void ReportScreen::showTotal()
{
    // The label is cleared first, so an empty list or a failing totalText leaves it blank.
    lblTotal->clear();
    if (m_model->rowCount() == 0)
        return;
    guard([this] { lblTotal->setText(totalText()); });
}

double ReportScreen::columnTotal(const GridModel &model, const QString &column)
{
    // The sum is kept in whole cents so that binary rounding does not build up: 0.10 + 0.20 adds
    // 10 + 20 = 30 cents and returns 0.3.
    qint64 cents = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        cents += qRound64(model.value(row, column).toDouble() * 100);
    return double(cents) / 100;
}

int ReportScreen::printedRowCount() const
{
    return m_model->rowCount();
}

// The base screen's keys take precedence. Escape and F1 go through the buttons' click, so they run
// the same slots as the mouse does.
bool ReportScreen::FormKeyDown(QKeyEvent *event)
{
    if (baseKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Escape:
        btnSair->click();
        return true;
    case Qt::Key_F1:
        // The button's caption promises it.
        btnImprimir->click();
        return true;
    default:
        return false;
    }
}

void ReportScreen::btnSairClick()
{
    close();
}

void ReportScreen::btnImprimirClick()
{
    // A date typed without leaving its box has not built the list yet: the report must list
    // what its heading says.
    atualizaListaSeMudou();
    guard([this] { showPreview(produceListing()); });
}

report::PageHeadingText ReportScreen::pageHeading() const
{
    // The time is taken once, when the heading is built, and every page of a report repeats it.
    report::PageHeadingText heading;
    heading.caption = windowTitle();
    if (m_hasPeriod)
        heading.period = periodText();
    heading.userLogin = m_context.user.login;
    heading.printedAt = QDateTime::currentDateTime();
    return heading;
}

report::DotMatrixReport ReportScreen::beginReport() const
{
    report::DotMatrixReport report(m_reportTitle);
    // Accents are dropped from the printed text, which is why the preview's search compares texts
    // without accents.
    report.setRemoveAccents(true);
    // The heading is captured by value when the report begins, so each page's heading shows the
    // same criteria and time even if the screen changes afterwards.
    report.setPageHeading([heading = pageHeading()](report::DotMatrixReport &r, int page) {
        report::printPageHeading(r, heading, page);
    });
    report.begin();
    return report;
}

report::ReportDocument ReportScreen::produceListing()
{
    report::DotMatrixReport report = beginReport();
    const QList<PrintedColumn> titles = printedColumns();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const int next = i + 1 < titles.size() ? titles.at(i + 1).column : 0;
        report.text(4, titles.at(i).column, fitted(titles.at(i).title, titles.at(i).column, next));
    }

    report::Listing listing(report);
    report::ReportProgress progress(this, m_reportTitle, printedRowCount());
    int rows = 0;
    qint64 totalCents = 0;
    int totalColumn = 0;
    bool cancelled = false;
    readPrintedRows([&](const PrintedRow &row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            const PrintedCell &cell = row.at(i);
            // Money cells are printed with the mask and never fitted. Each one is added to the
            // total in cents, and the last money column seen becomes the column where the total is
            // printed.
            if (cell.money) {
                report.number(listing.line(), cell.column, *cell.money, moneyMask);
                totalCents += qRound64(*cell.money * 100);
                totalColumn = cell.column;
                continue;
            }
            const int next = i + 1 < row.size() ? row.at(i + 1).column : 0;
            report.text(listing.line(), cell.column, fitted(cell.text, cell.column, next));
        }
        // Each row takes three lines: its cells, then a dashed line, then a blank line. A row
        // written on line L therefore puts the next row on line L + 3.
        listing.advance();
        report.text(listing.line(), 1, linhatracejada());
        listing.advance();
        listing.advance();
        ++rows;
        // Returning false stops readPrintedRows; the cancel is then turned into a silent abort
        // below, so no preview is shown.
        cancelled = !progress.step(rows);
        return !cancelled;
    });
    if (cancelled)
        abortSilently();
    // The total line appears only when some row was printed and at least one cell was money.
    if (rows > 0 && totalColumn > 0) {
        report.text(listing.line(), 1, QStringLiteral("Total:"));
        report.number(listing.line(), totalColumn, double(totalCents) / 100, moneyMask);
    }
    return report.end();
}

// Each print opens a new preview, and m_preview keeps only the latest one.
void ReportScreen::showPreview(report::ReportDocument document)
{
    // The preview belongs to the main window: it may stay open after this screen closes.
    m_preview = report::showReportPreview(std::move(document), m_context, window());
}

} // namespace kav
