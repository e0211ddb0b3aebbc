// Measures the kit sheets: 150 numbered sheets (300 landscape pages) of a 31-item kit with a
// photo, produced and written to PDF through the banded layer, against a bare QPainter loop in
// the same process that draws the same texts, lines, boxes and photo at the same places on a
// QPdfWriter. Also reports the file sizes and how many image objects each PDF holds.
//
//   bench_sheets [ROUNDS] [SHEETS]
//
// No database is needed: the kit is made up in memory.

#include "reports/bandedreport.h"
#include "reports/kitsheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <variant>

using namespace kav::report;
using namespace kav::report::banded;

namespace {

// The stream main writes its report lines to.
QTextStream out(stdout);
// Element positions are in inches and are multiplied by this; writeBare scales the painter so one
// unit is 1/7200 inch. An element at 0.5 in lands at 3600 units.
constexpr double kUnits = 7200.0;

// The function takes a copy, so sorting leaves the caller's vector alone. For an even count it
// returns the upper middle value (four values give index 2), and for an empty list it returns 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Builds the kit in memory: 31 items whose second value cycles 2, 3, 1 (i % 3 + 1), third is 10 +
// i, fourth is their product and fifth is 25 + i. Item 5 gives 3, 15, 45, 30. The totals are fixed
// constants and are not summed from the items.
kitsheet::SheetData kit(const QString &photo)
{
    kitsheet::SheetData data;
    for (int i = 1; i <= 31; ++i)
        data.items.push_back({QStringLiteral("Anel %1").arg(i), double(i % 3 + 1), 10.0 + i,
                              (10.0 + i) * (i % 3 + 1), 25.0 + i});
    data.totals = kitsheet::Totals{900, 62, 1234.5, 1550};
    data.foto = photo;
    data.rota = QStringLiteral("Norte 2");
    data.representante = QStringLiteral("Marta Souza");
    return data;
}

// One drawing of the bare loop, in 1/7200 inch.
struct TextOp { int font; QPointF at; QString text; bool isNumber; };
// font is an index into BarePages::fonts; the text wraps inside box.
struct MemoOp { int font; QRectF box; QString text; };
// A line always runs from the element box's top-left corner to its bottom-right corner.
struct LineOp { QPointF from, to; };
// An invalid fill colour means the box is not filled.
struct BoxOp { QRectF box; QColor fill; bool framed; bool dashed; };
// The box has already been fitted to the photo's aspect ratio and centred in the element.
struct PictureOp { QRectF box; };
using Op = std::variant<TextOp, MemoOp, LineOp, BoxOp, PictureOp>;

// The sheet's pages as flat lists of drawings, read once from the layout (not timed).
struct BarePages
{
    // One list of drawings per layout page; writeBare replays the same lists for every sheet.
    std::vector<std::vector<Op>> pages;
    // The list is indexed by the font field of TextOp and MemoOp, and ascents holds each font's
    // ascent at the same index.
    std::vector<QFont> fonts;
    std::vector<double> ascents;
};

// Walks every page of the kit sheet layout and places its bands against the item and total rows.
// Each element becomes a drawing in 1/7200 inch, with fonts shared by look. When the photo is
// null, picture elements produce nothing.
BarePages flatten(const kitsheet::SheetData &data, const QImage &photo)
{
    BarePages bare;
    // Keyed by point size, bold and italic, so all elements with the same look reuse one QFont and
    // one index.
    std::map<std::tuple<double, bool, bool>, int> fontIndex;
    auto fontOf = [&](const Element &e) {
        const auto key = std::make_tuple(e.points, e.bold, e.italic);
        auto it = fontIndex.find(key);
        if (it == fontIndex.end()) {
            QFont f(QStringLiteral("Liberation Sans"));
            // Points divided by 72 give inches, and times 7200 give units: 10 pt becomes a pixel
            // size of 1000.
            f.setPixelSize(int(std::lround(e.points * kUnits / 72)));
            f.setBold(e.bold);
            f.setItalic(e.italic);
            f.setKerning(false);
            f.setHintingPreference(QFont::PreferNoHinting);
            bare.fonts.push_back(f);
            // The ascent is pushed at the same index as its font, so TextOp can move from a
            // top-left point to the baseline.
            bare.ascents.push_back(QFontMetricsF(f).ascent());
            it = fontIndex.emplace(key, int(bare.fonts.size() - 1)).first;
        }
        return it->second;
    };
    // Row sources by view name; placeBands and the row lookup below both go by each band's
    // dataView.
    const QHash<QString, std::vector<Row>> views{
        {QStringLiteral("itens"), kitsheet::itemRows(data.items)},
        {QStringLiteral("totais"), kitsheet::totalRows(data.totals)}};
    // Values that elements marked fromParameter look up by their content.
    const QHash<QString, QString> values{{QStringLiteral("rota"), data.rota},
                                         {QStringLiteral("representante"), data.representante},
                                         {QStringLiteral("imagem"), data.foto}};
    for (const PageLayout &page : kitsheet::layout()->pages) {
        std::vector<Op> ops;
        // A negative row marks a band that has no data row; Field and Barcode elements in such a
        // band get an empty value.
        for (const PlacedBand &placed : placeBands(page, views)) {
            const Row *row = placed.row >= 0
                                 ? &views.constFind(placed.band->dataView)->at(size_t(placed.row))
                                 : nullptr;
            for (const Element &e : placed.band->elements) {
                // The band's offset plus the element's offset, in inches, scaled to units. A band
                // top of 1.0 with an element top of 0.25 gives y 9000.
                const QRectF box((placed.left + e.left) * kUnits, (placed.top + e.top) * kUnits,
                                 e.width * kUnits, e.height * kUnits);
                switch (e.kind) {
                case Kind::Box:
                    // Fill::None becomes an invalid QColor, which writeBare reads as no fill; the
                    // two other fills map to fixed greys.
                    ops.push_back(BoxOp{box, e.fill == Fill::None ? QColor()
                                             : e.fill == Fill::Silver ? QColor(0xC0, 0xC0, 0xC0)
                                                                      : QColor(0xE4, 0xE4, 0xE4),
                                        e.framed, e.dashed});
                    break;
                case Kind::Line:
                    // A zero-height box gives a horizontal line.
                    ops.push_back(LineOp{box.topLeft(), box.bottomRight()});
                    break;
                case Kind::Picture:
                    if (e.fromParameter && !photo.isNull()) {
                        // Fits the photo inside the box keeping its shape, then centres it. A
                        // 2400x1800 photo in a 4000x2000 box scales by 1.111 to 2667x2000 and is
                        // shifted right by about 667.
                        const QSizeF s = QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatio);
                        ops.push_back(PictureOp{QRectF(box.x() + (box.width() - s.width()) / 2,
                                                       box.y() + (box.height() - s.height()) / 2,
                                                       s.width(), s.height())});
                    }
                    break;
                case Kind::Memo:
                    ops.push_back(MemoOp{fontOf(e), box, e.content});
                    break;
                case Kind::Barcode: {
                    // The bars worked out here, once: the bare loop only fills rectangles.
                    const QString value = e.fromParameter ? values.value(e.content)
                                                          : (row ? row->value(e.content) : QString());
                    const std::vector<QRectF> bars = barcodeBars(e.symbology, value);
                    // A value with no bars produces no drawing at all, not even the white
                    // background.
                    if (bars.empty())
                        break;
                    // Bars come as fractions of the box and are scaled into it: a bar at x 0.1
                    // with width 0.02 in a 7200-wide box starts at 720 and is 144 wide.
                    ops.push_back(BoxOp{box, Qt::white, false, false});
                    for (const QRectF &bar : bars)
                        ops.push_back(BoxOp{QRectF(box.x() + bar.x() * box.width(),
                                                   box.y() + bar.y() * box.height(),
                                                   bar.width() * box.width(),
                                                   bar.height() * box.height()),
                                            Qt::black, false, false});
                    break;
                }
                case Kind::Text:
                case Kind::Field: {
                    // The "ficha" parameter is the only text that changes per sheet. It is kept
                    // even when empty, and writeBare puts the sheet's number in its place.
                    const bool number = e.fromParameter && e.content == QLatin1String("ficha");
                    QString text = e.kind == Kind::Field ? (row ? row->value(e.content) : QString())
                                   : e.fromParameter     ? values.value(e.content)
                                                         : e.content;
                    // Other empty texts are dropped, since they would draw nothing.
                    if (text.isEmpty() && !number)
                        break;
                    // Only the box's top-left corner is kept; writeBare adds the font's ascent to
                    // reach the baseline.
                    ops.push_back(TextOp{fontOf(e), box.topLeft(), text, number});
                    break;
                }
                }
            }
        }
        // Pages keep the layout's order, so page p of every sheet draws bare.pages[p].
        bare.pages.push_back(std::move(ops));
    }
    return bare;
}

// An 8.5 x 11.7 inch page turned landscape with no margins, so coordinates measured from the
// paper's corner map straight onto it.
QPageLayout landscape()
{
    return QPageLayout(QPageSize(QSizeF(8.5, 11.7), QPageSize::Inch), QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

// Writes the given number of sheets into one PDF, each sheet being every flattened page in turn.
// Sheets are numbered from 41, as numberedSheets(data, 41, sheets) does in main, and the same
// QImage goes to drawImage on every page that shows the photo.
void writeBare(const BarePages &bare, const QImage &photo, int sheets, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(landscape());
    QPainter painter(&writer);
    // Makes one painter unit equal 1/7200 inch: at 1200 dpi the factor is 1200/7200 = 1/6.
    painter.scale(writer.logicalDpiX() / kUnits, writer.logicalDpiY() / kUnits);
    // A line width of 0.008 inch, which is 57.6 units.
    QPen pen(Qt::black, 0.008 * kUnits);
    QPen dashed = pen;
    dashed.setStyle(Qt::DashLine);
    for (int s = 0; s < sheets; ++s) {
        const QString number = QString::number(41 + s);
        for (size_t p = 0; p < bare.pages.size(); ++p) {
            // The writer already holds the first page once painting begins; calling newPage here
            // as well would leave that page empty.
            if (s > 0 || p > 0)
                writer.newPage();
            // The solid pen is set again at the start of each page.
            painter.setPen(pen);
            for (const Op &op : bare.pages[p]) {
                if (const auto *t = std::get_if<TextOp>(&op)) {
                    painter.setFont(bare.fonts[size_t(t->font)]);
                    // The text is drawn at its baseline, one ascent below the stored top, so the
                    // tops of the glyphs meet the element's top edge.
                    painter.drawText(QPointF(t->at.x(), t->at.y() + bare.ascents[size_t(t->font)]),
                                     t->isNumber ? number : t->text);
                } else if (const auto *m = std::get_if<MemoOp>(&op)) {
                    painter.setFont(bare.fonts[size_t(m->font)]);
                    painter.drawText(m->box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                     m->text);
                } else if (const auto *l = std::get_if<LineOp>(&op)) {
                    painter.drawLine(l->from, l->to);
                } else if (const auto *b = std::get_if<BoxOp>(&op)) {
                    // An invalid colour means the box is not filled.
                    if (b->fill.isValid())
                        painter.fillRect(b->box, b->fill);
                    painter.setPen(b->dashed ? dashed : pen);
                    painter.drawRect(b->box);
                    // The solid pen comes back after a dashed box, so the lines that follow are
                    // solid.
                    painter.setPen(pen);
                } else if (const auto *i = std::get_if<PictureOp>(&op)) {
                    painter.drawImage(i->box, photo);
                }
            }
        }
    }
}

// Counts the distinct image objects in a PDF by running pdfimages -list and collecting its
// object-number column. One image reused on many pages is listed once per page but counted once.
// Returns -1 if the tool fails, is missing or runs past 60 s.
int imageObjects(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    QSet<QString> objects;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // Skips the header line and the rule under it.
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(u' ');
        // Lines with fewer than 12 cells, such as the blank trailing line, are skipped; cell 10 is
        // the object number.
        if (cells.size() >= 12)
            objects.insert(cells[10]);
    }
    return int(objects.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and std::max then raises it to 1, as it does for
    // 0 or negative counts.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int sheets = argc > 2 ? std::max(1, atoi(argv[2])) : 150;

    // Both PDFs and the photo go in here and are removed when dir goes out of scope.
    QTemporaryDir dir;
    // A camera-sized photo, so storing it 150 times would show.
    QImage picture(2400, 1800, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        QLinearGradient g(0, 0, 2400, 1800);
        g.setColorAt(0, QColor(0xD4, 0xA3, 0x73));
        g.setColorAt(1, QColor(0x6B, 0x42, 0x26));
        p.fillRect(picture.rect(), g);
        // Sixty squares scattered by modulo: square 7 lands at x 2779 % 2400 = 379, y 1477, with
        // hue 42.
        for (int i = 0; i < 60; ++i)
            p.fillRect(QRect((i * 397) % 2400, (i * 211) % 1800, 90, 90), QColor::fromHsv(i * 6, 120, 220));
    }
    const QString photoPath = dir.filePath(QStringLiteral("kit.jpg"));
    // The photo is saved as a JPEG and read back through loadPicture, the loader the kit sheet
    // provides, and the bare loop draws the image that loader returns.
    picture.save(photoPath, "JPEG", 90);
    const kitsheet::SheetData data = kit(photoPath);
    const QImage photo = kitsheet::loadPicture(photoPath);
    // Flattening is done once here, outside the timers.
    const BarePages bare = flatten(data, photo);

    const QString sheetPdf = dir.filePath(QStringLiteral("fichas.pdf"));
    const QString barePdf = dir.filePath(QStringLiteral("bare.pdf"));
    std::vector<double> layered, looped;
    // Each round times both writers back to back, and the banded document is built afresh inside
    // the timed part.
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        auto document = kitsheet::numberedSheets(data, 41, sheets);
        writePdf(*document, sheetPdf);
        // Nanoseconds divided by 1e6 give milliseconds.
        layered.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        writeBare(bare, photo, sheets, barePdf);
        looped.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double a = median(layered);
    const double b = median(looped);
    out << "Kit sheets, " << sheets << " numbered sheets (" << 2 * sheets
        << " pages) of a 31-item kit with a 2400x1800 photo, median of " << rounds << " rounds\n";
    out << QStringLiteral("  banded layer to PDF: %1 ms   bare QPainter loop: %2 ms   ratio %3\n")
               .arg(a, 0, 'f', 0)
               .arg(b, 0, 'f', 0)
               .arg(b > 0 ? a / b : 0, 0, 'f', 2);
    out << QStringLiteral("  PDF size: banded %1 KB, bare %2 KB; image objects: banded %3, "
                          "bare %4\n")
               .arg(QFileInfo(sheetPdf).size() / 1024)
               .arg(QFileInfo(barePdf).size() / 1024)
               .arg(imageObjects(sheetPdf))
               .arg(imageObjects(barePdf));
    return 0;
}
