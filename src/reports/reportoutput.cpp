#include "reports/reportoutput.h"

#include "core/programlauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace kav::report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMarginInches = kMarginMm / kMmPerInch;
// Painting works in 1/7200 inch: fine enough that whole-pixel font sizes keep the advance
// within a small fraction of a percent of 1/cpi.
constexpr double kUnitsPerInch = 7200.0;
constexpr int kPdfResolution = 1200;
// How long a spool file is kept after lp was started; lp reads it at once.
constexpr int kSpoolFileLifetimeMs = 10 * 60 * 1000;

const QString kFontFamily = QStringLiteral("DejaVu Sans Mono");

// The four fonts at painting units, with their metrics, made once.
struct PaintFonts
{
    std::array<QFont, 4> fonts;
    std::array<QFontMetricsF, 4> metrics;

    PaintFonts()
        : fonts{reportFont(Font::Cpi17, kUnitsPerInch), reportFont(Font::Cpi12, kUnitsPerInch),
                reportFont(Font::Bold12, kUnitsPerInch), reportFont(Font::Cpi20, kUnitsPerInch)}
        , metrics{QFontMetricsF(fonts[0]), QFontMetricsF(fonts[1]), QFontMetricsF(fonts[2]),
                  QFontMetricsF(fonts[3])}
    {
    }
};

const PaintFonts &paintFonts()
{
    static const PaintFonts fonts;
    return fonts;
}

double widthInches(const TextRecord &text)
{
    return paintFonts().metrics[size_t(text.font)].horizontalAdvance(text.text) / kUnitsPerInch;
}

QFont baseFont(Font font)
{
    QFont f(kFontFamily);
    f.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    f.setFixedPitch(true);
    f.setKerning(false);
    // Unhinted glyphs keep their true advance at small screen sizes too.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(font == Font::Bold12);
    return f;
}

} // namespace

int charactersPerInch(Font font)
{
    switch (font) {
    case Font::Cpi17:
        return 17;
    case Font::Cpi12:
    case Font::Bold12:
        return 12;
    case Font::Cpi20:
        return 20;
    }
    return kColumnsPerInch;
}

QFont reportFont(Font font, double unitsPerInch)
{
    // The advance is measured on the face actually found, at a large size where rounding
    // does not matter, and the size scaled to give the wanted advance.
    constexpr int reference = 1000;
    QFont f = baseFont(font);
    f.setPixelSize(reference);
    const double advance = QFontMetricsF(f).horizontalAdvance(u'M');
    const double wanted = unitsPerInch / charactersPerInch(font);
    f.setPixelSize(std::max(1, int(std::lround(reference * wanted / advance))));
    return f;
}

double textLeftInches(const TextRecord &text, double widthInches)
{
    const double columnLeft = double(text.column - 1) / kColumnsPerInch;
    switch (text.anchor) {
    case Anchor::Start:
        return columnLeft;
    case Anchor::Centre:
        // Centred on the middle of the column, so one character centred there fills it.
        return columnLeft + 0.5 / kColumnsPerInch - widthInches / 2;
    case Anchor::End:
        return columnLeft + 1.0 / kColumnsPerInch - widthInches;
    }
    return columnLeft;
}

QRectF textBoxInches(const TextRecord &text)
{
    const double width = widthInches(text);
    return {kMarginInches + textLeftInches(text, width),
            kMarginInches + double(text.line - 1) / kLinesPerInch, width, 1.0 / kLinesPerInch};
}

void paintPage(QPainter &painter, const ReportDocument &document, int page)
{
    const QPaintDevice *device = painter.device();
    const PaintFonts &fonts = paintFonts();
    const double lineHeight = kUnitsPerInch / kLinesPerInch;
    const double margin = kMarginInches * kUnitsPerInch;

    painter.save();
    painter.scale(device->logicalDpiX() / kUnitsPerInch, device->logicalDpiY() / kUnitsPerInch);
    painter.setPen(Qt::black);
    int currentFont = -1;
    for (const TextRecord &text : document.page(page)) {
        const auto f = size_t(text.font);
        if (int(f) != currentFont) {
            painter.setFont(fonts.fonts[f]);
            currentFont = int(f);
        }
        painter.setPen(text.colour == Colour::Red ? QColor(Qt::red) : QColor(Qt::black));
        const QFontMetricsF &m = fonts.metrics[f];
        const double width = text.anchor == Anchor::Start ? 0.0 : m.horizontalAdvance(text.text);
        const double x = margin + textLeftInches(text, width / kUnitsPerInch) * kUnitsPerInch;
        // Every font of a line shares one baseline, as on the printer; three quarters down
        // the line leaves room for the tallest (12 cpi) letters above and below it.
        const double baseline = margin + (text.line - 1 + 0.75) * lineHeight;
        painter.drawText(QPointF(x, baseline), text.text);
    }
    painter.restore();
}

bool writePdf(const ReportDocument &document, const QString &path,
              const std::function<bool(int)> &keepGoing)
{
    bool written = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(document.title());
        writer.setCreator(QStringLiteral("Kavelor"));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        written = true;
        // A report without pages still makes a valid file of one blank page.
        for (int p = 0; p < document.pageCount(); ++p) {
            if (p > 0)
                writer.newPage();
            paintPage(painter, document, p);
            if (keepGoing && !keepGoing(p + 1)) {
                written = false;
                break;
            }
        }
        written = painter.end() && written;
    }
    if (!written)
        QFile::remove(path);
    return written;
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;    // condensed on
constexpr char DC2 = 0x12;   // condensed off
constexpr int kEscpUnitsPerInch = 60;   // ESC $ positions in 1/60 inch

QByteArray command(std::initializer_list<char> bytes)
{
    return QByteArray(bytes.begin(), qsizetype(bytes.size()));
}

// The printer's pitch, condensed and bold switches; only changes are sent.
struct PrinterStyle
{
    bool elite = false;
    bool condensed = false;
    bool bold = false;

    static PrinterStyle of(Font font)
    {
        switch (font) {
        case Font::Cpi17:
            return {false, true, false};   // pica condensed
        case Font::Cpi12:
            return {true, false, false};   // elite
        case Font::Bold12:
            return {true, false, true};
        case Font::Cpi20:
            return {true, true, false};    // elite condensed
        }
        return {};
    }
};

void switchStyle(QByteArray &out, PrinterStyle &current, PrinterStyle wanted)
{
    if (wanted.elite != current.elite)
        out += command({ESC, wanted.elite ? 'M' : 'P'});
    if (wanted.condensed != current.condensed)
        out += wanted.condensed ? SI : DC2;
    if (wanted.bold != current.bold)
        out += command({ESC, wanted.bold ? 'E' : 'F'});
    current = wanted;
}

struct PlacedText
{
    int line;
    int position;   // 1/60 inch from the grid's first column
    Font font;
    QByteArray bytes;
};

} // namespace

QByteArray escpText(const QString &text)
{
    QByteArray bytes;
    const QString plain = withoutAccents(text);
    bytes.reserve(plain.size());
    for (const QChar c : plain) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            bytes += char(u);
            continue;
        }
        // The few signs left once accents are gone that the PC437 table has.
        switch (u) {
        case u'ª': bytes += char(0xA6); break;
        case u'º': bytes += char(0xA7); break;
        case u'°': bytes += char(0xF8); break;
        case u'£': bytes += char(0x9C); break;
        case u'¢': bytes += char(0x9B); break;
        case u'½': bytes += char(0xAB); break;
        case u'¼': bytes += char(0xAC); break;
        case u'«': bytes += char(0xAE); break;
        case u'»': bytes += char(0xAF); break;
        case u'±': bytes += char(0xF1); break;
        case u'²': bytes += char(0xFD); break;
        case u'·': bytes += char(0xFA); break;
        case u'ß': bytes += char(0xE1); break;
        case u'µ': bytes += char(0xE6); break;
        default:
            // Control characters would command the printer; anything else it cannot print.
            bytes += u < 0x20 ? ' ' : '?';
        }
    }
    return bytes;
}

QByteArray escpBytes(const ReportDocument &document)
{
    QByteArray out;
    out += command({ESC, '@'});             // reset
    out += command({ESC, 't', char(1)});    // PC437 character table
    out += command({ESC, '2'});             // 1/6 inch line spacing
    out += command({ESC, 'C', char(kLines)});   // form length in lines
    PrinterStyle style;

    for (int p = 0; p < document.pageCount(); ++p) {
        std::vector<PlacedText> texts;
        for (const TextRecord &t : document.page(p)) {
            QByteArray bytes = escpText(t.text);
            const double width = double(bytes.size()) / charactersPerInch(t.font);
            const double left = std::max(0.0, textLeftInches(t, width));
            texts.push_back({std::clamp(t.line, 1, kLines),
                             int(std::lround(left * kEscpUnitsPerInch)), t.font,
                             std::move(bytes)});
        }
        std::stable_sort(texts.begin(), texts.end(), [](const PlacedText &a, const PlacedText &b) {
            return a.line != b.line ? a.line < b.line : a.position < b.position;
        });
        int line = 1;   // the head starts every page at the top of the form
        for (const PlacedText &t : texts) {
            if (t.line > line) {
                out += '\r';
                out += QByteArray(t.line - line, '\n');
                line = t.line;
            }
            switchStyle(out, style, PrinterStyle::of(t.font));
            out += command({ESC, '$', char(t.position & 0xFF), char((t.position >> 8) & 0xFF)});
            out += t.bytes;
        }
        out += "\r\f";
    }
    return out;
}

QString printRaw(const ReportDocument &document, const QString &queue, ProgramLauncher &launcher)
{
    const QString lp = QStringLiteral("lp");
    if (!launcher.isInstalled(lp))
        return QStringLiteral("O comando lp não está instalado; instale o CUPS (pacote "
                              "cups-client) para imprimir na impressora matricial.");
    // Parented to the application so it goes at exit at the latest.
    auto *file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/kavelor-XXXXXX.prn"),
                                    QCoreApplication::instance());
    if (!file->open()) {
        const QString reason = file->errorString();
        delete file;
        return QStringLiteral("Não foi possível criar o arquivo de impressão: %1").arg(reason);
    }
    const QByteArray bytes = escpBytes(document);
    if (file->write(bytes) != bytes.size() || !file->flush()) {
        const QString reason = file->errorString();
        delete file;
        return QStringLiteral("Não foi possível gravar o arquivo de impressão: %1").arg(reason);
    }
    file->close();
    if (!launcher.startDetached(lp, {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                     QStringLiteral("raw"), file->fileName()})) {
        delete file;
        return QStringLiteral("Não foi possível iniciar o comando lp para a fila %1.").arg(queue);
    }
    QTimer::singleShot(kSpoolFileLifetimeMs, file, [file] { file->deleteLater(); });
    return {};
}

} // namespace kav::report
