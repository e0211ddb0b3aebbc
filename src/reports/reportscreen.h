#pragma once

#include "app/frmmodelo.h"
#include "reports/reportframe.h"
#include "reports/reportpreview.h"
#include "stores/reportstore.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class QButtonGroup;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kav {

class GridModel;
struct RadioChoice;

// The skeleton of the report screens: "Imprimir [F1]" and "Fecha&r [ESC]" on the toolbar, a
// criteria panel, the list with its total under it, and the printed listing (heading, column
// titles, each row followed by the ruler and a blank line, the total, then the preview). A
// screen states its criteria, its list and the places of its printed columns.
class ReportScreen : public TfrmModelo
{
    Q_OBJECT
public:
    QPushButton *btnImprimir;
    QPushButton *btnSair;
    QWidget *pnlCriterios;
    QLineEdit *edtPesquisa = nullptr;
    // The period, on the screens that have one.
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QButtonGroup *rgData = nullptr;
    QTableView *DBGrid1;
    QLabel *lblTotal;

    ~ReportScreen() override;

    bool FormKeyDown(QKeyEvent *event) override;
    // The preview opened by the last print, while it is open.
    report::ReportPreview *preview() const { return m_preview; }

public slots:
    void btnImprimirClick();
    void btnSairClick();
    // Runs the list again with the criteria on the screen.
    void atualizaLista();

protected:
    // A printed text at a column of the listing; a money value goes through the mask.
    struct PrintedCell
    {
        int column = 1;
        QString text;
        std::optional<double> money;
    };
    using PrintedRow = QList<PrintedCell>;
    using RowSink = std::function<bool(const PrintedRow &)>;
    struct PrintedColumn
    {
        int column = 1;
        QString title;
    };

    ReportScreen(AppContext context, const QString &caption, const QString &reportTitle,
                 QWidget *parent = nullptr);

    // Criteria, laid out left to right in the order they are added.
    void addSearch(const QString &caption, bool upperCase);
    // The two date boxes (today − 120 days and today) under `caption`, and the choice of the
    // date, titled `choiceCaption`, its two choices in `choiceRows` rows.
    void addPeriod(const QString &caption, const QString &choiceCaption, int choiceRows);
    QButtonGroup *addChoice(const QString &name, const QString &caption,
                            const QList<RadioChoice> &choices, const QStringList &buttonNames,
                            int rows);
    // The list shows the model; its second column (the name) takes the spare width.
    void setListModel(GridModel *model);

    // The period typed, or nothing after telling the user which box holds no date.
    std::optional<report::Period> periodTyped();
    report::DateColumn dateColumn() const;
    // "dd/mm/yyyy a dd/mm/yyyy" as the boxes show it.
    QString periodText() const;

    // What the list is built from; the list is run again when this changes.
    virtual QVariantList criteria() const;
    // Fills the list; throws DbError. Runs with the criteria() it was asked for.
    virtual void buildList() = 0;
    // The total under the list, once the list is filled.
    virtual QString totalText() const = 0;
    virtual QList<PrintedColumn> printedColumns() const = 0;
    // How many rows printing will read, for the progress.
    virtual int printedRowCount() const;
    // Hands each printed row to the sink, in the list's order, until it returns false.
    virtual void readPrintedRows(const RowSink &sink) = 0;

    // The listing's heading on every page.
    report::PageHeadingText pageHeading() const;
    // A report of this screen's title and heading, begun: page 1 has its heading.
    report::DotMatrixReport beginReport() const;
    // Produces the listing: the rows are read before the document is handed over, so a failed
    // read leaves no half report.
    report::ReportDocument produceListing();
    void showPreview(report::ReportDocument document);
    // The sum of a money column of the list.
    static double columnTotal(const GridModel &model, const QString &column);

    ReportStore m_store;

private:
    void addCriteriaWidget(QWidget *widget);
    // The list built from criteria that have changed since the last build.
    void atualizaListaSeMudou();
    void showTotal();

    QString m_reportTitle;
    bool m_hasPeriod = false;
    QHBoxLayout *m_criteriaRow;
    GridModel *m_model = nullptr;
    std::optional<QVariantList> m_listed;  // the criteria of the list shown
    bool m_building = false;
    QPointer<report::ReportPreview> m_preview;
};

} // namespace kav
