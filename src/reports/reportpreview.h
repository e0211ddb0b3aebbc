#pragma once

// Showing a finished report: the preview window at 100 % with printer set-up, print, save,
// load, search, PDF and e-mail, and the progress shown while a long report is produced.

#include "core/appcontext.h"
#include "reports/pagesource.h"
#include "reports/reportframe.h"

#include <QWidget>

#include <memory>

class QPrinter;

namespace kav::report {

// The preview window. Its pages are drawn from the document's records only when shown. It shows
// a text-grid listing (which it can also save, load and search) or any other page source, such
// as a banded form.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    ReportPreview(ReportDocument document, AppContext context, QWidget *parent = nullptr);
    ReportPreview(std::shared_ptr<const PageSource> pages, AppContext context,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The text-grid listing shown; empty when the preview shows another page source.
    const ReportDocument &document() const;
    const PageSource &pages() const;
    // The page shown (0-based).
    int currentPage() const;
    void showPage(int index);

private:
    void build();
    void documentChanged();
    QPrinter &printer();
    void configurePrinter();
    void print();
    void saveReport();
    void loadReport();
    void search();
    void savePdf();
    void sendByEmail();
    bool writePdfWithProgress(const QString &path);

    struct Data;
    std::unique_ptr<Data> d;
};

// Opens the preview of a finished report as its own window (not modal, deleted when closed)
// titled with the report's title, and returns it.
ReportPreview *showReportPreview(ReportDocument document, AppContext context,
                                 QWidget *parent = nullptr);
ReportPreview *showReportPreview(std::shared_ptr<const PageSource> pages, AppContext context,
                                 QWidget *parent = nullptr);

// Shown while a report is produced row by row; appears only when producing takes a while.
class ReportProgress
{
public:
    ReportProgress(QWidget *parent, const QString &title, int total);
    ~ReportProgress();
    // Reports how many rows are done; false once the user cancelled.
    bool step(int done);
    bool cancelled() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace kav::report
