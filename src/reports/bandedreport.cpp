/*
 * Turns a banded layout into paged drawing and writes any page source to PDF. writePdf asks a
 * PageSource for its page count, paper sizes and painting, one page at a time. It deletes the file
 * when painting stops early or fails. BandedDocument is such a source: it holds the layout, named
 * row views, named pictures and one parameter set per copy, and each copy repeats every layout
 * page. placeBands stacks each region's bands, repeating a data band once per row. The document
 * caches that placement per layout page until a view changes, and paint draws each placed band's
 * elements in units of 1/7200 inch.
 */
#include "reports/bandedreport.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <zint.h>

#include <map>
#include <tuple>

namespace kav::report {

namespace {
// Dots per inch of the PDF. paint scales by logical dpi over 7200, so here one layout unit is 1200
// / 7200 = 1/6 of a device unit.
constexpr int kPdfResolution = 1200;
}

bool writePdf(const PageSource &source, const QString &path,
              const std::function<bool(int)> &keepGoing)
{
    // The writer lives in the inner block, so the file is closed before it may be removed below.
    bool written = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(kPdfResolution);
        auto layoutFor = [&](int page) {
            // With no pages there is no size to ask for, so a fixed default paper is used.
            const QSizeF paper = source.pageCount() > 0 ? source.paperInches(page)
                                                        : QSizeF(8.27, 11.69);
            // QPageSize takes portrait dimensions and the orientation is set apart. Example: 11 x
            // 8.5 becomes an 8.5 x 11 page, landscape.
            const bool landscape = paper.width() > paper.height();
            const QSizeF portrait = landscape ? paper.transposed() : paper;
            return QPageLayout(QPageSize(portrait, QPageSize::Inch),
                               landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        };
        writer.setPageLayout(layoutFor(0));
        writer.setTitle(source.title());
        writer.setCreator(QStringLiteral("Kavelor"));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        written = true;
        for (int p = 0; p < source.pageCount(); ++p) {
            if (p > 0) {
                // The layout is replaced only when the size differs from the previous page, and
                // before newPage, so the new page takes it.
                if (source.paperInches(p) != source.paperInches(p - 1))
                    writer.setPageLayout(layoutFor(p));
                writer.newPage();
            }
            source.paint(painter, p);
            // keepGoing receives the count of pages done. A false answer marks the output
            // unwritten, so the partial file is removed.
            if (keepGoing && !keepGoing(p + 1)) {
                written = false;
                break;
            }
        }
        // A failing end also counts as unwritten, even after every page was painted.
        written = painter.end() && written;
    }
    if (!written)
        QFile::remove(path);
    return written;
}

} // namespace kav::report

namespace kav::report::banded {

namespace {

// Painting works in 1/7200 inch, so a size in points is a whole number of units.
constexpr double kUnitsPerInch = 7200.0;
// Pen width in inches; in painting units that is 0.008 * 7200 = 57.6.
constexpr double kPenInches = 0.008;
const QString kFamily = QStringLiteral("Liberation Sans");

struct FontEntry
{
    QFont font;
    QFontMetricsF metrics;
};

FontEntry makeFont(double points, bool bold, bool italic)
{
    QFont f(kFamily);
    f.setStyleHint(QFont::SansSerif);
    // Points become painting units: 10 pt gives 10 * 7200 / 72 = 1000 units. The size never falls
    // below 1.
    f.setPixelSize(std::max(1, int(std::lround(points * kUnitsPerInch / 72.0))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    // The metrics come from the same font and are later used for ascent, width and elision.
    return {f, QFontMetricsF(f)};
}

Element textElement(Kind kind, double left, double top, double width, double points,
                    QString content)
{
    Element e;
    e.kind = kind;
    e.left = left;
    e.top = top;
    e.width = width;
    e.points = points;
    e.content = std::move(content);
    return e;
}

} // namespace

Element text(double left, double top, double points, QString words, double width)
{
    return textElement(Kind::Text, left, top, width, points, std::move(words));
}

Element boldText(double left, double top, double points, QString words, double width)
{
    Element e = text(left, top, points, std::move(words), width);
    e.bold = true;
    return e;
}

Element parameter(double left, double top, double points, QString name, double width)
{
    Element e = text(left, top, points, std::move(name), width);
    e.fromParameter = true;
    return e;
}

Element field(double left, double top, double points, QString column, double width)
{
    return textElement(Kind::Field, left, top, width, points, std::move(column));
}

Element memo(double left, double top, double width, double height, double points, QString words)
{
    Element e = textElement(Kind::Memo, left, top, width, points, std::move(words));
    e.height = height;
    return e;
}

Element box(double left, double top, double width, double height, Fill fill)
{
    Element e;
    e.kind = Kind::Box;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.fill = fill;
    return e;
}

Element dashedBox(double left, double top, double width, double height)
{
    Element e = box(left, top, width, height);
    e.dashed = true;
    return e;
}

// A line with zero height; paint draws from (x, y) to (x + w, y + h), so this is horizontal.
Element hline(double left, double top, double width)
{
    Element e;
    e.kind = Kind::Line;
    e.left = left;
    e.top = top;
    e.width = width;
    return e;
}

// A zero width makes the same line vertical.
Element vline(double left, double top, double height)
{
    Element e;
    e.kind = Kind::Line;
    e.left = left;
    e.top = top;
    e.height = height;
    return e;
}

Element picture(double left, double top, double width, double height, QString name,
                bool fromParameter)
{
    Element e;
    e.kind = Kind::Picture;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.content = std::move(name);
    e.fromParameter = fromParameter;
    return e;
}

Element barcode(double left, double top, double width, double height, Symbology symbology,
                QString name, bool fromParameter)
{
    Element e;
    e.kind = Kind::Barcode;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.symbology = symbology;
    e.content = std::move(name);
    e.fromParameter = fromParameter;
    return e;
}

std::vector<QRectF> barcodeBars(Symbology symbology, const QString &value)
{
    if (value.isEmpty())
        return {};
    // The deleter frees the symbol on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                  ZBarcode_Delete);
    if (!symbol)
        return {};
    // Any symbology other than Ean13 is encoded as Code 128.
    symbol->symbology = symbology == Symbology::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    symbol->show_hrt = 0;
    // Quiet zones are part of the symbol, so the bar fractions below include the margins.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray bytes = value.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
        int(bytes.size()), 0);
    // A warning still gives a symbol, but one whose content differs from what was asked.
    if (status != 0 || !symbol->vector || symbol->vector->width <= 0
        || symbol->vector->height <= 0)
        return {};
    // Bars are returned as fractions of the symbol. Example: a bar at x = 10, 2 wide, in a
    // 100-wide symbol gives 0.10 and 0.02.
    const double wide = symbol->vector->width;
    const double high = symbol->vector->height;
    std::vector<QRectF> bars;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        // Only rectangles whose colour is -1 are kept as bars.
        if (r->colour != -1)
            continue;
        bars.emplace_back(r->x / wide, r->y / high, r->width / wide, r->height / high);
    }
    return bars;
}

std::vector<PlacedBand> placeBands(const PageLayout &page,
                                   const QHash<QString, std::vector<Row>> &views)
{
    std::vector<PlacedBand> placed;
    for (const Region &region : page.regions) {
        // Each region stacks from its own top. A band with a top of its own moves the cursor
        // there, and later bands follow it.
        double cursor = 0;
        for (const Band &band : region.bands) {
            if (band.top)
                cursor = *band.top;
            const double left = region.left + band.left;
            if (band.dataView.isEmpty()) {
                // Row -1 marks a band drawn without a data row.
                placed.push_back({&band, left, region.top + cursor, -1});
                cursor += band.height;
                continue;
            }
            const auto view = views.constFind(band.dataView);
            // A view that was never set counts as zero rows, so its repeating band places nothing.
            const int rows = view == views.cend() ? 0 : int(view->size());
            if (band.firstRowOnly) {
                // Placed even with no rows, then with row -1, so its row fields draw empty.
                placed.push_back({&band, left, region.top + cursor, rows > 0 ? 0 : -1});
                cursor += band.height;
                continue;
            }
            // One copy per row, stacked by the band's height. Example: height 0.25 from cursor 1
            // puts three rows at 1, 1.25 and 1.5 below the region's top.
            for (int r = 0; r < rows; ++r) {
                placed.push_back({&band, left, region.top + cursor, r});
                cursor += band.height;
            }
        }
    }
    return placed;
}

struct BandedDocument::Data
{
    std::shared_ptr<const Layout> layout;
    QString title;
    QHash<QString, std::vector<Row>> views;
    QHash<QString, QImage> pictures;
    std::vector<QHash<QString, QString>> copies;
    // Where the bands of each layout page land; the same for every copy.
    mutable std::vector<std::optional<std::vector<PlacedBand>>> placed;
    // Fonts are shared by every element of the same size, weight and slant.
    mutable std::map<std::tuple<double, bool, bool>, FontEntry> fonts;

    const FontEntry &font(const Element &e) const
    {
        const auto key = std::make_tuple(e.points, e.bold, e.italic);
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.emplace(key, makeFont(e.points, e.bold, e.italic)).first;
        return it->second;
    }

    const std::vector<PlacedBand> &bandsOf(int layoutPage) const
    {
        // Indexed by layout page, so every copy reuses one placement.
        auto &slot = placed[size_t(layoutPage)];
        if (!slot)
            slot = placeBands(layout->pages[size_t(layoutPage)], views);
        return *slot;
    }
};

BandedDocument::BandedDocument(std::shared_ptr<const Layout> layout, QString title)
    : d(std::make_unique<Data>())
{
    d->layout = std::move(layout);
    d->title = std::move(title);
    // One empty slot per layout page; bandsOf relies on this size.
    d->placed.resize(d->layout->pages.size());
}

BandedDocument::~BandedDocument() = default;
BandedDocument::BandedDocument(BandedDocument &&) noexcept = default;
BandedDocument &BandedDocument::operator=(BandedDocument &&) noexcept = default;

void BandedDocument::setDataView(const QString &name, std::vector<Row> rows)
{
    d->views.insert(name, std::move(rows));
    // Placement depends on row counts, so every cached page is dropped.
    for (auto &slot : d->placed)
        slot.reset();
}

void BandedDocument::setPicture(const QString &name, const QImage &picture)
{
    d->pictures.insert(name, picture);
}

void BandedDocument::addCopy(const QHash<QString, QString> &parameters)
{
    // Each call adds one more copy of every layout page, filled from these parameters.
    d->copies.push_back(parameters);
}

int BandedDocument::copies() const
{
    return int(d->copies.size());
}

const Layout &BandedDocument::layout() const
{
    return *d->layout;
}

const QHash<QString, QString> &BandedDocument::parameters(int copy) const
{
    return d->copies.at(size_t(copy));
}

QString BandedDocument::title() const
{
    return d->title;
}

int BandedDocument::pageCount() const
{
    // Example: 2 copies of a 3-page layout give 6 pages. Page 4 is copy 4 / 3 = 1, layout page 4 %
    // 3 = 1.
    return int(d->copies.size() * d->layout->pages.size());
}

// Every page has the layout's one paper size, so writePdf never changes the page layout
// mid-document.
QSizeF BandedDocument::paperInches(int) const
{
    return d->layout->paperInches;
}

void BandedDocument::paint(QPainter &painter, int page) const
{
    // Pages out of range draw nothing.
    if (page < 0 || page >= pageCount())
        return;
    const int pagesPerCopy = int(d->layout->pages.size());
    const QHash<QString, QString> &values = d->copies[size_t(page / pagesPerCopy)];
    const QPaintDevice *device = painter.device();
    const double u = kUnitsPerInch;

    painter.save();
    // Maps painting units to device pixels: at 1200 dpi each unit is 1/6 pixel.
    painter.scale(device->logicalDpiX() / u, device->logicalDpiY() / u);
    QPen pen(Qt::black, kPenInches * u);
    QPen dashed = pen;
    dashed.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    for (const PlacedBand &placed : d->bandsOf(page % pagesPerCopy)) {
        const Row *row = nullptr;
        // The view surely exists here: placeBands gives a row of 0 or more only when the view was
        // found with rows.
        if (placed.row >= 0)
            row = &d->views.constFind(placed.band->dataView)->at(size_t(placed.row));
        for (const Element &e : placed.band->elements) {
            const double x = (placed.left + e.left) * u;
            const double y = (placed.top + e.top) * u;
            const double w = e.width * u;
            const double h = e.height * u;
            switch (e.kind) {
            case Kind::Box:
                // Silver uses its own grey, and any other fill uses the lighter one.
                if (e.fill != Fill::None)
                    painter.fillRect(QRectF(x, y, w, h), e.fill == Fill::Silver
                                                             ? QColor(0xC0, 0xC0, 0xC0)
                                                             : QColor(0xE4, 0xE4, 0xE4));
                if (e.framed) {
                    painter.setPen(e.dashed ? dashed : pen);
                    painter.drawRect(QRectF(x, y, w, h));
                    if (e.dashed)
                        painter.setPen(pen);
                }
                break;
            case Kind::Line:
                painter.drawLine(QPointF(x, y), QPointF(x + w, y + h));
                break;
            case Kind::Picture: {
                // With fromParameter, the copy's parameter gives the picture's name. An unknown or
                // null picture draws nothing.
                const QString name = e.fromParameter ? values.value(e.content) : e.content;
                const auto found = d->pictures.constFind(name);
                if (name.isEmpty() || found == d->pictures.cend() || found->isNull())
                    break;
                // The whole picture, as large as fits, centred in its frame.
                QSizeF size = QSizeF(found->size()).scaled(QSizeF(w, h), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(x + (w - size.width()) / 2, y + (h - size.height()) / 2,
                                         size.width(), size.height()),
                                  *found);
                break;
            }
            case Kind::Barcode: {
                // A field barcode without a data row gets an empty value and draws nothing.
                const QString value = e.fromParameter ? values.value(e.content)
                                                      : (row ? row->value(e.content) : QString());
                const std::vector<QRectF> bars = barcodeBars(e.symbology, value);
                if (bars.empty())
                    break;
                // White under the quiet zones, so a rule drawn before cannot cut into them.
                painter.fillRect(QRectF(x, y, w, h), Qt::white);
                for (const QRectF &bar : bars)
                    painter.fillRect(QRectF(x + bar.x() * w, y + bar.y() * h, bar.width() * w,
                                            bar.height() * h),
                                     Qt::black);
                break;
            }
            case Kind::Memo: {
                const FontEntry &f = d->font(e);
                painter.setFont(f.font);
                // Memo text is always the element's own words, wrapped inside its rectangle; it
                // never reads parameters or rows.
                painter.drawText(QRectF(x, y, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                 e.content);
                break;
            }
            case Kind::Text:
            case Kind::Field: {
                QString words;
                if (e.kind == Kind::Field)
                    words = row ? row->value(e.content) : QString();
                else
                    words = e.fromParameter ? values.value(e.content) : e.content;
                if (words.isEmpty())
                    break;
                const FontEntry &f = d->font(e);
                painter.setFont(f.font);
                double left = x;
                // A zero width means no place: the text is neither cut nor aligned.
                if (w > 0) {
                    // A value wider than its place is cut short rather than run into the next.
                    const double advance = f.metrics.horizontalAdvance(words);
                    if (advance > w) {
                        // Elided text starts at the left, since it fills the width; centring and
                        // right alignment apply only to text that fits.
                        words = f.metrics.elidedText(words, Qt::ElideRight, w);
                    } else if (e.centred) {
                        left += (w - advance) / 2;
                    } else if (e.rightAligned) {
                        left += w - advance;
                    }
                }
                // The element's top is the top of the text, so the baseline is moved down by the
                // ascent.
                painter.drawText(QPointF(left, y + f.metrics.ascent()), words);
                break;
            }
            }
        }
    }
    // Undoes the scale, pens and font, so the caller's painter is unchanged for the next page.
    painter.restore();
}

} // namespace kav::report::banded
