/*
 * Shows a finished report in its own scrollable window and runs printing, printer set-up, saving,
 * loading, searching, PDF export and e-mail from it. ReportPreview keeps its state in Data, which
 * holds either a text-grid ReportDocument wrapped by TextGridPages or another PageSource that
 * replaces it; pages() picks one, and every action paints through that single interface. PageView
 * lays the pages out one under another, paints only those in sight, and reports the page nearest
 * its top through a callback that keeps the page spin box in step. After the document is replaced,
 * documentChanged must run so that the view, spin box, title and search state agree.
 * ReportProgress limits how often progress is redrawn during long jobs and records a cancel.
 */
#include "reports/reportpreview.h"

#include "core/dialogs.h"
#include "core/programlauncher.h"
#include "core/settings.h"
#include "reports/reportoutput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>

namespace kav::report {

namespace {

// Pixel gap above the first page and between pages, and the least side margin; it also pads the
// scroll ranges so the last page and the right edge are not flush with the viewport.
constexpr int kPageGap = 16;
const QString kWarningTitle = QStringLiteral("Atenção");
const QString kSavedFilter = QStringLiteral("Relatório salvo (*.kvr)");
const QString kPdfFilter = QStringLiteral("Arquivo PDF (*.pdf)");

// A file name made of the report's title, without the characters file systems refuse.
QString fileNameFor(const QString &title, const QString &suffix)
{
    QString name = title.trimmed();
    for (QChar &c : name) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    // A title that is empty or all blanks still gives a usable name.
    if (name.isEmpty())
        name = QStringLiteral("relatorio");
    return name + suffix;
}

// The suffix is added only when it is missing, ignoring case: "a.PDF" stays as it is, while "a"
// becomes "a.pdf".
QString withSuffix(QString path, const QString &suffix)
{
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

// A text-grid listing as pages: A4 portrait, painted from its records.
class TextGridPages : public PageSource
{
public:
    // The reference is bound to Data::document, which is declared before grid; loadReport
    // move-assigns into that same member, so the reference stays valid across loads.
    explicit TextGridPages(const ReportDocument &document) : m_document(document) {}
    QString title() const override { return m_document.title(); }
    int pageCount() const override { return m_document.pageCount(); }
    // Every page has the same paper, whatever its index, converted from millimetres at 25.4 mm to
    // the inch.
    QSizeF paperInches(int) const override
    {
        return {kPaperWidthMm / 25.4, kPaperHeightMm / 25.4};
    }
    void paint(QPainter &painter, int page) const override
    {
        paintPage(painter, m_document, page);
    }

private:
    const ReportDocument &m_document;
};

// The pages one under the other at 100 %. Only the pages in sight are painted, each from its
// records when it comes into sight, so a report of any length opens at once.
class PageView : public QAbstractScrollArea
{
public:
    explicit PageView(QWidget *parent) : QAbstractScrollArea(parent)
    {
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Set by ReportPreview::build; it is called only when the current page really changes.
    std::function<void(int)> currentPageChanged;

    // Any highlight belongs to the old document and is dropped. The scroll ranges are recomputed
    // because the page count and paper size may differ. m_current is reset directly, without the
    // callback, because the caller sets the spin box itself.
    void setDocument(const PageSource *document)
    {
        m_document = document;
        m_highlight.reset();
        m_current = 0;
        updateScrollBars();
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }

    // All pages are laid out with the first page's paper, in pixels at the viewport's logical DPI:
    // an A4 width of 8.27 in at 96 dpi gives lround(793.7) = 794 px, and its 11.69 in height gives
    // 1123 px.
    QSize paperSize() const
    {
        const QSizeF paper = m_document && m_document->pageCount() > 0
                                 ? m_document->paperInches(0)
                                 : QSizeF(kPaperWidthMm / 25.4, kPaperHeightMm / 25.4);
        const double inchesWide = paper.width();
        const double inchesHigh = paper.height();
        return {int(std::lround(inchesWide * viewport()->logicalDpiX())),
                int(std::lround(inchesHigh * viewport()->logicalDpiY()))};
    }

    // The distance from one page's top to the next page's top, for example 1123 + 16 = 1139 px at
    // 96 dpi.
    int stride() const { return paperSize().height() + kPageGap; }
    int currentPage() const { return m_current; }

    void showPage(int index)
    {
        if (!m_document || m_document->pageCount() == 0)
            return;
        index = std::clamp(index, 0, m_document->pageCount() - 1);
        // While the bar moves, scrollContentsBy must not guess the page from the scroll value.
        // Near the end the bar is capped at its maximum, so the guess could name an earlier page
        // than the one asked for.
        m_showing = true;
        // A value of index * stride puts the page's top kPageGap pixels below the viewport's top
        // edge.
        verticalScrollBar()->setValue(index * stride());
        m_showing = false;
        setCurrent(index);
    }

    // Marks a text found on a page (its box in inches on the paper).
    void highlight(int page, const QRectF &boxInches)
    {
        // Only one mark is kept: a new one replaces the old, and setDocument clears it.
        m_highlight = std::pair{page, boxInches};
        viewport()->update();
    }

protected:
    // Nothing is cached: each exposed area is refilled grey and the pages that cross it are
    // painted again from the source, in coordinates worked out from the current scroll values.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        if (!m_document || m_document->pageCount() == 0)
            return;
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QSize paper = paperSize();
        const int top = verticalScrollBar()->value();
        // A viewport wider than the paper centres the page; a narrower one keeps kPageGap on the
        // left and lets the horizontal bar shift the page.
        const int left = std::max(kPageGap, (viewport()->width() - paper.width()) / 2) -
                         horizontalScrollBar()->value();
        // The range of pages that can reach the visible band. With top 2300, stride 1139 and a
        // viewport 800 high, first = 2284 / 1139 = 2 and last = 3100 / 1139 = 2, so only page 2 is
        // painted, from y = -6 down to y = 1117.
        const int first = std::max(0, (top - kPageGap) / stride());
        const int last = std::min(m_document->pageCount() - 1,
                                  (top + viewport()->height()) / stride());
        for (int p = first; p <= last; ++p) {
            const QRect sheet(QPoint(left, kPageGap + p * stride() - top), paper);
            if (!sheet.intersects(event->rect()))
                continue;
            painter.fillRect(sheet, Qt::white);
            painter.save();
            // From here the source paints in the page's own pixel coordinates, and the clip keeps
            // its drawing inside the sheet.
            painter.translate(sheet.topLeft());
            painter.setClipRect(QRect(QPoint(0, 0), paper));
            // The mark is filled before the page is painted so the found text appears on top of
            // the yellow box. Its box is converted from inches to pixels at the same DPI used for
            // the paper.
            if (m_highlight && m_highlight->first == p) {
                const QRectF &b = m_highlight->second;
                const double dx = viewport()->logicalDpiX(), dy = viewport()->logicalDpiY();
                painter.fillRect(QRectF(b.x() * dx, b.y() * dy, b.width() * dx, b.height() * dy),
                                 QColor(0xFF, 0xE0, 0x40));
            }
            m_document->paint(painter, p);
            painter.restore();
        }
    }

    // The scroll ranges depend on the viewport's size, so they are recomputed after each resize.
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBars();
    }

    // Rather than shifting pixels, the whole viewport is repainted, because paintEvent places
    // pages from the scroll values. The current page is the one whose top is nearest the top edge.
    void scrollContentsBy(int, int) override
    {
        viewport()->update();
        if (!m_showing && m_document && m_document->pageCount() > 0) {
            // Adding half a stride rounds to the nearest page top: with stride 1139, a value of
            // 600 gives (600 + 569) / 1139 = 1.
            const int atTop = (verticalScrollBar()->value() + stride() / 2) / stride();
            setCurrent(std::min(atTop, m_document->pageCount() - 1));
        }
    }

private:
    void updateScrollBars()
    {
        const int pages = m_document ? m_document->pageCount() : 0;
        const QSize paper = paperSize();
        // The content height is one stride for each page plus the gap above the first page. It is
        // computed in 64 bits and clamped into int range before it is given to the scroll bar.
        const qint64 height = qint64(pages) * stride() + kPageGap;
        QScrollBar *v = verticalScrollBar();
        v->setRange(0, int(std::clamp<qint64>(height - viewport()->height(), 0, INT_MAX)));
        v->setPageStep(viewport()->height());
        // One arrow step moves by one printed line's height vertically and one column's width
        // horizontally, and always by at least one pixel.
        v->setSingleStep(std::max(1, viewport()->logicalDpiY() / kLinesPerInch));
        QScrollBar *h = horizontalScrollBar();
        h->setRange(0, std::max(0, paper.width() + 2 * kPageGap - viewport()->width()));
        h->setPageStep(viewport()->width());
        h->setSingleStep(std::max(1, viewport()->logicalDpiX() / kColumnsPerInch));
    }

    void setCurrent(int index)
    {
        if (index == m_current)
            return;
        m_current = index;
        if (currentPageChanged)
            currentPageChanged(index);
    }

    // A pointer to pages owned by ReportPreview::Data; the view does not own them.
    const PageSource *m_document = nullptr;
    std::optional<std::pair<int, QRectF>> m_highlight;
    int m_current = 0;
    // True only while showPage moves the scroll bar.
    bool m_showing = false;
};

} // namespace

// The member order matters: grid is built from document in the constructor's initializer list, so
// document must come first.
struct ReportPreview::Data
{
    Data(ReportDocument doc, AppContext ctx)
        : document(std::move(doc)), grid(document), context(ctx)
    {
    }

    // The other page source, when there is one, takes the place of the text grid everywhere, and
    // isTextGrid is simply its absence.
    const PageSource &pages() const { return source ? *source : grid; }
    bool isTextGrid() const { return !source; }

    ReportDocument document;
    TextGridPages grid;
    // Another kind of pages, shown in place of the text grid.
    std::shared_ptr<const PageSource> source;
    AppContext context;
    PageView *view = nullptr;
    QSpinBox *pageBox = nullptr;
    QLabel *pagesLabel = nullptr;
    std::unique_ptr<QPrinter> printer;
    QString lastSearch;
    int lastFoundPage = -1;
};

ReportPreview::ReportPreview(ReportDocument document, AppContext context, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Data>(std::move(document), context))
{
    build();
}

// Data gets an empty ReportDocument here, so document() returns an empty listing. source is set
// before build, so build leaves out saving, loading and searching.
ReportPreview::ReportPreview(std::shared_ptr<const PageSource> pages, AppContext context,
                             QWidget *parent)
    : QWidget(parent), d(std::make_unique<Data>(ReportDocument(), context))
{
    d->source = std::move(pages);
    build();
}

void ReportPreview::build()
{
    // The Qt::Window flag makes the preview a top-level window even when it has a parent.
    setWindowFlags(windowFlags() | Qt::Window);
    setObjectName(QStringLiteral("ReportPreview"));

    auto button = [this](const char *name, const QString &caption, auto handler) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto *tools = new QHBoxLayout;
    tools->addWidget(button("btnConfigurar", QStringLiteral("Configurar Impressora"),
                            [this] { configurePrinter(); }));
    tools->addWidget(button("btnImprimir", QStringLiteral("Imprimir"), [this] { print(); }));
    // Saving, loading and searching work on a text-grid listing's records only.
    if (d->isTextGrid()) {
        tools->addWidget(button("btnSalvar", QStringLiteral("Salvar"), [this] { saveReport(); }));
        tools->addWidget(button("btnAbrir", QStringLiteral("Abrir"), [this] { loadReport(); }));
        tools->addWidget(
            button("btnPesquisar", QStringLiteral("Pesquisar"), [this] { search(); }));
    }
    tools->addWidget(button("btnPdf", QStringLiteral("PDF"), [this] { savePdf(); }));
    tools->addWidget(button("btnEmail", QStringLiteral("E-mail"), [this] { sendByEmail(); }));
    tools->addSpacing(16);
    tools->addWidget(new QLabel(QStringLiteral("Página:"), this));
    d->pageBox = new QSpinBox(this);
    d->pageBox->setObjectName(QStringLiteral("spnPagina"));
    // With keyboard tracking off, valueChanged fires only once typing ends, so typing "12" does
    // not jump to page 1 on the way.
    d->pageBox->setKeyboardTracking(false);
    tools->addWidget(d->pageBox);
    d->pagesLabel = new QLabel(this);
    d->pagesLabel->setObjectName(QStringLiteral("lblPaginas"));
    tools->addWidget(d->pagesLabel);
    tools->addStretch();
    tools->addWidget(button("btnFechar", QStringLiteral("Fechar"), [this] { close(); }));

    d->view = new PageView(this);
    d->view->setObjectName(QStringLiteral("pages"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addWidget(d->view, 1);

    // A value that is already the view's page is ignored, so the box never scrolls the view back
    // to that page's top.
    connect(d->pageBox, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != d->view->currentPage())
            showPage(value - 1);
    });
    // The signal is blocked so that updating the box while the user scrolls does not feed back
    // into showPage and snap the view to the page's top.
    d->view->currentPageChanged = [this](int index) {
        const QSignalBlocker block(d->pageBox);
        d->pageBox->setValue(index + 1);
    };
    if (d->isTextGrid())
        new QShortcut(QKeySequence::Find, this, [this] { search(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });

    // This must run before sizing, because paperSize reads the document's first page. At 96 dpi on
    // A4 the window asks for 794 + 32 + 48 = 874 px by 1243 px, capped to the screen's width and
    // to nine tenths of its height.
    documentChanged();
    const QSize paper = d->view->paperSize();
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    resize(std::min(paper.width() + 2 * kPageGap + 48, screenArea.width()),
           std::min(paper.height() + 120, screenArea.height() * 9 / 10));
}

ReportPreview::~ReportPreview() = default;

const ReportDocument &ReportPreview::document() const
{
    return d->document;
}

const PageSource &ReportPreview::pages() const
{
    return d->pages();
}

int ReportPreview::currentPage() const
{
    return d->view->currentPage();
}

void ReportPreview::showPage(int index)
{
    d->view->showPage(index);
    // The box shows the page the view settled on after clamping, with its signal blocked so the
    // valueChanged handler does not call showPage again.
    const QSignalBlocker block(d->pageBox);
    d->pageBox->setValue(d->view->currentPage() + 1);
}

// The window title, the view, the spin box, the page-count label and the search state are all
// refreshed from pages().
void ReportPreview::documentChanged()
{
    setWindowTitle(d->pages().title());
    const int pages = d->pages().pageCount();
    d->view->setDocument(&d->pages());
    {
        const QSignalBlocker block(d->pageBox);
        // An empty report gives a range and value of 0 to 0. Otherwise the box counts from 1, one
        // above the view's 0-based index.
        d->pageBox->setRange(pages > 0 ? 1 : 0, pages);
        d->pageBox->setValue(pages > 0 ? 1 : 0);
    }
    d->pagesLabel->setText(QStringLiteral("de %1").arg(pages));
    // A search repeated after a load starts from the current page again instead of skipping a
    // page.
    d->lastSearch.clear();
    d->lastFoundPage = -1;
}

// The printer is created once and kept, so settings chosen in page set-up or the print dialog
// carry over to later prints. Only the document name is updated on each call.
QPrinter &ReportPreview::printer()
{
    if (!d->printer) {
        d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Text-grid listings are always printed on A4 portrait with no margins, the same paper the
        // preview draws.
        if (d->isTextGrid()) {
            d->printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        } else {
            // Other sources get their first page's paper, or A4 in inches when they have no pages.
            // Paper that is wider than tall is given as its portrait size with a landscape
            // orientation.
            const QSizeF paper = d->pages().pageCount() > 0 ? d->pages().paperInches(0)
                                                            : QSizeF(8.27, 11.69);
            const bool landscape = paper.width() > paper.height();
            d->printer->setPageLayout(QPageLayout(
                QPageSize(landscape ? paper.transposed() : paper, QPageSize::Inch),
                landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                QPageLayout::Inch));
        }
        // With full-page mode, the painter's origin is the paper's corner, so page coordinates
        // match the preview's.
        d->printer->setFullPage(true);
    }
    d->printer->setDocName(d->pages().title());
    return *d->printer;
}

void ReportPreview::configurePrinter()
{
    // With a dot-matrix queue configured, text-grid listings are sent raw to that queue, so there
    // is no page set-up to choose; only other page sources get the dialog.
    const QString queue = d->context.installation.dotMatrixQueue;
    if (!queue.isEmpty() && d->isTextGrid()) {
        d->context.dialogs.inform(
            QStringLiteral("Configurar Impressora"),
            QStringLiteral("Os relatórios vão direto para a impressora matricial da fila %1 "
                           "(impressora_matricial em kavelor.conf).")
                .arg(queue));
        return;
    }
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void ReportPreview::print()
{
    // printRaw returns a problem text, which is empty when the print succeeded.
    const QString queue = d->context.installation.dotMatrixQueue;
    if (!queue.isEmpty() && d->isTextGrid()) {
        const QString problem = printRaw(d->document, queue, d->context.launcher);
        if (!problem.isEmpty())
            d->context.dialogs.warn(kWarningTitle, problem);
        return;
    }
    QPrinter &target = printer();
    QPrintDialog dialog(&target, this);
    // At least 1, so a report with no pages still gives the dialog a valid range.
    dialog.setMinMax(1, std::max(1, d->pages().pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = target.fromPage();
    int to = target.toPage();
    // A from-page of 0 means the user chose no range, so every page is printed.
    if (from == 0) {
        from = 1;
        to = d->pages().pageCount();
    }
    QPainter painter;
    if (!painter.begin(&target)) {
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não foi possível iniciar a impressão em %1.")
                                    .arg(target.printerName()));
        return;
    }
    ReportProgress progress(this, QStringLiteral("Imprimindo"), to - from + 1);
    // p is 0-based while from and to are 1-based. Each page after the first starts with newPage.
    // The progress counts pages done: with from = 3, the first page printed (p = 2) reports
    // step(1).
    for (int p = from - 1; p < to; ++p) {
        if (p > from - 1)
            target.newPage();
        d->pages().paint(painter, p);
        // On a cancel, the print job is aborted and no further page is sent.
        if (!progress.step(p - from + 2)) {
            target.abort();
            return;
        }
    }
    painter.end();
}

void ReportPreview::saveReport()
{
    QString path = d->context.dialogs.saveFileName(
        QStringLiteral("Salvar relatório"),
        QDir::home().filePath(fileNameFor(d->document.title(), QStringLiteral(".kvr"))),
        kSavedFilter);
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral(".kvr"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !d->document.save(file) || !file.commit()) {
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void ReportPreview::loadReport()
{
    const QString path = d->context.dialogs.openFileName(QStringLiteral("Abrir relatório"),
                                                         QDir::homePath(), kSavedFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    std::optional<ReportDocument> loaded = ReportDocument::load(file);
    if (!loaded) {
        d->context.dialogs.warn(
            kWarningTitle,
            QStringLiteral("O arquivo %1 não é um relatório salvo ou está danificado.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Only a document that loaded correctly replaces the one shown; any failure above leaves the
    // preview unchanged.
    d->document = std::move(*loaded);
    documentChanged();
}

void ReportPreview::search()
{
    const std::optional<QString> typed = d->context.dialogs.inputText(
        QStringLiteral("Pesquisar"), QStringLiteral("Texto a procurar:"), d->lastSearch);
    // A cancelled dialog (nullopt) or blank text does nothing and keeps the previous search.
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString wanted = *typed;
    // Printed texts may have lost their accents: compare both without them.
    const QString plainWanted = withoutAccents(wanted);
    // The search runs forward from the current page to the last one, with no wrap. Each page
    // yields only its first matching record, so asking again moves on to the next page that holds
    // the text.
    int from = currentPage();
    if (wanted == d->lastSearch && d->lastFoundPage == from)
        ++from;   // the same search again goes on to the next page holding it
    d->lastSearch = wanted;
    for (int p = from; p < d->document.pageCount(); ++p) {
        for (const TextRecord &text : d->document.page(p)) {
            if (withoutAccents(text.text).contains(plainWanted, Qt::CaseInsensitive)) {
                d->lastFoundPage = p;
                showPage(p);
                d->view->highlight(p, textBoxInches(text));
                return;
            }
        }
    }
    // After a miss, asking again starts from the current page instead of the one after it.
    d->lastFoundPage = -1;
    d->context.dialogs.inform(QStringLiteral("Pesquisar"),
                              QStringLiteral("O texto \"%1\" não foi encontrado a partir da "
                                             "página %2.")
                                  .arg(wanted)
                                  .arg(currentPage() + 1));
}

bool ReportPreview::writePdfWithProgress(const QString &path)
{
    ReportProgress progress(this, QStringLiteral("Gerando PDF"), d->pages().pageCount());
    const auto step = [&](int done) { return progress.step(done); };
    // The text grid goes through the overload that takes its ReportDocument; any other source goes
    // through the general PageSource overload.
    if (d->isTextGrid() ? writePdf(d->document, path, step) : writePdf(d->pages(), path, step))
        return true;
    // A cancel also ends the write with false, but the user already knows about that, so no
    // warning is shown.
    if (!progress.cancelled())
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não foi possível gravar o arquivo PDF %1.")
                                    .arg(QDir::toNativeSeparators(path)));
    return false;
}

void ReportPreview::savePdf()
{
    QString path = d->context.dialogs.saveFileName(
        QStringLiteral("Salvar como PDF"),
        QDir::home().filePath(fileNameFor(d->pages().title(), QStringLiteral(".pdf"))),
        kPdfFilter);
    if (path.isEmpty())
        return;
    writePdfWithProgress(withSuffix(path, QStringLiteral(".pdf")));
}

void ReportPreview::sendByEmail()
{
    const QString mailer = QStringLiteral("xdg-email");
    if (!d->context.launcher.isInstalled(mailer)) {
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não é possível enviar por e-mail: o programa "
                                               "xdg-email (pacote xdg-utils) não está "
                                               "instalado."));
        return;
    }
    // The mail program reads the attachment whenever the message is sent, so the folder
    // stays behind in the temporary area.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("kavelor-email-XXXXXX")));
    // QTemporaryDir removes the folder when it goes out of scope while auto-remove is on, so a
    // failure here or in writing the PDF leaves nothing behind.
    if (!folder.isValid()) {
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não foi possível criar a pasta temporária: %1")
                                    .arg(folder.errorString()));
        return;
    }
    const QString path =
        folder.filePath(fileNameFor(d->pages().title(), QStringLiteral(".pdf")));
    if (!writePdfWithProgress(path))
        return;
    // Only a PDF that was written is left in place for the mail program.
    folder.setAutoRemove(false);
    if (!d->context.launcher.startDetached(mailer, {QStringLiteral("--attach"), path}))
        d->context.dialogs.warn(kWarningTitle,
                                QStringLiteral("Não foi possível iniciar o xdg-email."));
}

ReportPreview *showReportPreview(ReportDocument document, AppContext context, QWidget *parent)
{
    auto *preview = new ReportPreview(std::move(document), context, parent);
    // Being deleted on close lets the caller drop the returned pointer once the window is shown.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Large enough to read a whole page width at 100 %, centred on the screen it opens on.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // Ninety percent of the available area replaces the size that build chose. With no screen
        // to measure, the window keeps that size.
        preview->resize(room.size() * 0.9);
        preview->move(room.center() - preview->rect().center());
    }
    preview->show();
    return preview;
}

ReportPreview *showReportPreview(std::shared_ptr<const PageSource> pages, AppContext context,
                                 QWidget *parent)
{
    // This overload keeps the size build chose from the paper.
    auto *preview = new ReportPreview(std::move(pages), context, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

// ---------------------------------------------------------------------------------------------

namespace {
// How often a long job lets the window breathe.
constexpr int kEventsEveryMs = 100;
// The progress dialog appears only when a job is still running after this many milliseconds.
constexpr int kShowAfterMs = 500;
} // namespace

struct ReportProgress::Data
{
    // A QPointer becomes null if the dialog is deleted elsewhere, which step and the destructor
    // both check.
    QPointer<QProgressDialog> dialog;
    QElapsedTimer sinceEvents;
    int total = 0;
    bool cancelled = false;
};

ReportProgress::ReportProgress(QWidget *parent, const QString &title, int total)
    : d(std::make_unique<Data>())
{
    // A negative total counts as 0. The dialog's range is at least 0 to 1, so an empty job shows a
    // normal bar rather than Qt's busy indicator for a 0 to 0 range.
    d->total = std::max(0, total);
    d->dialog = new QProgressDialog(parent);
    d->dialog->setWindowTitle(title);
    d->dialog->setLabelText(title + QStringLiteral("..."));
    d->dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    d->dialog->setRange(0, std::max(1, d->total));
    d->dialog->setWindowModality(Qt::WindowModal);
    d->dialog->setMinimumDuration(kShowAfterMs);
    // Reaching the maximum neither hides nor resets the dialog, so wasCanceled can still be read
    // at the last step.
    d->dialog->setAutoClose(false);
    d->dialog->setAutoReset(false);
    d->dialog->setValue(0);
    d->sinceEvents.start();
}

ReportProgress::~ReportProgress()
{
    // The deletion is a no-op when the dialog is already gone.
    delete d->dialog.data();
}

bool ReportProgress::step(int done)
{
    // After a cancel, or once the dialog is gone, the dialog is not touched again: the result is
    // false after a cancel and true when the dialog simply vanished.
    if (d->cancelled || !d->dialog)
        return !d->cancelled;
    // The dialog is updated at most every 100 ms, and always on the last step so the final count
    // shows. A 10 000-row job taking 2 s gets about 20 updates.
    if (d->sinceEvents.elapsed() >= kEventsEveryMs || done >= d->total) {
        d->sinceEvents.restart();
        // Once shown (modal), setValue handles the events itself, the Cancel click included.
        const bool shown = d->dialog->isVisible();
        // A count beyond the total is clamped into the dialog's range.
        d->dialog->setValue(std::min(done, d->total));
        // Until it shows, repaint and let its timer fire, but take no clicks elsewhere.
        if (!shown)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Events processed above can delete the dialog; a missing dialog counts as cancelled from
        // then on.
        d->cancelled = !d->dialog || d->dialog->wasCanceled();
    }
    return !d->cancelled;
}

bool ReportProgress::cancelled() const
{
    return d->cancelled;
}

} // namespace kav::report
