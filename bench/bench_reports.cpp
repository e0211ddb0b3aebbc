// Measures the report frame on the client list of 200,000 clients (about 10,000 pages):
// producing the report as the screen does and writing it to PDF, against a bare loop that
// draws the same texts at the same places on a QPdfWriter directly; and the memory of the
// finished report and of opening it in the preview.
//
//   bench_reports [ROUNDS] [ROWS]
//
// The rows are generated in memory, one at a time; no database is needed.

#include "benchsupport.h"
#include "core/conexao.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "reports/reportoutput.h"
#include "reports/reportpreview.h"
#include "reports/ruler.h"
#include "core/dialogs.h"
#include "core/programlauncher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <cmath>

using namespace kav;
using namespace kav::report;
using kav::bench::median;

namespace {

QTextStream out(stdout);

const QString kMask = QStringLiteral("##,##0.00");
const QString kCaption = QStringLiteral("Relação de Clientes");

// One generated client; codcli is the row number and also ends the name, so no two names are
// alike.
struct ClientRow
{
    int codcli;
    QString cliente;
    QString cpf;
    double value;
};

// A client made up from its number, the same every run.
ClientRow clientRow(int i)
{
    static const std::array<const char16_t *, 8> first{u"Maria", u"José", u"Ana", u"João",
                                                         u"Conceição", u"Antônio", u"Luíza",
                                                         u"Sebastião"};
    static const std::array<const char16_t *, 6> last{u"da Silva", u"Gonçalves", u"Araújo",
                                                        u"de Souza", u"Pereira Lima",
                                                        u"Magalhães"};
    // The product wraps modulo 2^32 and every other field is picked from h; for example, i=1 gives
    // h=2654435761, which gives first[1] and last[1] ("José Gonçalves 1") and a value of
    // 1902235/100 = 19022.35.
    const quint32 h = quint32(i) * 2654435761u;
    // The sum always lies between 10000000000 and 99999999998, so the number always has 11 digits,
    // and right(11) keeps them all before they are cut as 3.3.3-2.
    const qint64 digits = 10000000000LL + (qint64(h) * 7919) % 89999999999LL;
    const QString d = QString::number(digits).right(11);
    return {i,
            QString::fromUtf16(first[h % first.size()]) + u' ' +
                QString::fromUtf16(last[(h >> 8) % last.size()]) + u' ' + QString::number(i),
            d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2),
            double((h >> 4) % 2000000) / 100.0};
}

// The login and time are fixed, so every run prints the same heading, and bareLoop can write the
// same texts as literals.
PageHeadingText heading()
{
    return {kCaption, std::nullopt, QStringLiteral("MARIA"),
            QDateTime(QDate(2025, 3, 14), QTime(10, 20, 30))};
}

// The client list as its screen prints it.
ReportDocument produceClientList(int rows)
{
    DotMatrixReport report(kCaption);
    // With accents removed, the frame prints plain letters; bareLoop matches this by calling
    // withoutAccents and by writing "Cod. Cliente" itself.
    report.setRemoveAccents(true);
    const PageHeadingText h = heading();
    // The heading callback is called with each page's number; h stays alive until end() has run
    // inside this function.
    report.setPageHeading([&](DotMatrixReport &r, int page) { printPageHeading(r, h, page); });
    Listing lines(report);
    report.begin();
    report.text(4, 1, QStringLiteral("Cód. Cliente"));
    report.text(4, 10, QStringLiteral("Cliente"));
    report.text(4, 70, QStringLiteral("CPF"));
    report.text(4, 85, QStringLiteral("Valor"));
    const QString ruler = linhatracejada();
    // Each client takes three lines: the data, a dashed ruler, and a blank line.
    for (int i = 1; i <= rows; ++i) {
        const ClientRow row = clientRow(i);
        report.text(lines.line(), 1, QString::number(row.codcli));
        report.text(lines.line(), 10, row.cliente);
        report.text(lines.line(), 70, row.cpf);
        report.number(lines.line(), 85, row.value, kMask);
        lines.advance();
        report.text(lines.line(), 1, ruler);
        lines.advance();
        lines.advance();
    }
    return report.end();
}

// The baseline: the same texts at the same places, straight onto a QPdfWriter, with the page
// breaks and heading worked out inline and nothing kept.
void bareLoop(int rows, const QString &path)
{
    // A resolution of 1200 and a scale of 1200/7200 give 7200 drawing units per inch, so all
    // positions below are in units.
    constexpr double units = 7200.0;
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&writer);
    painter.scale(1200 / units, 1200 / units);
    const std::array<QFont, 4> fonts{reportFont(Font::Cpi17, units), reportFont(Font::Cpi12, units),
                                     reportFont(Font::Bold12, units),
                                     reportFont(Font::Cpi20, units)};
    const std::array<QFontMetricsF, 4> metrics{QFontMetricsF(fonts[0]), QFontMetricsF(fonts[1]),
                                               QFontMetricsF(fonts[2]), QFontMetricsF(fonts[3])};
    // A 10 mm margin is 2834.6 units, a column is 1/17 inch (423.5 units, 17 characters per inch),
    // and a line is 1/6 inch (1200 units).
    const double margin = 10 / 25.4 * units;
    const double column = units / 17;
    const double lineHeight = units / 6;
    // fonts.size() is an index that no font has, so the first draw always sets a font; after that,
    // setFont is called only when the font changes.
    size_t current = fonts.size();
    auto draw = [&](int line, int col, const QString &text, Font font, Anchor anchor) {
        const auto f = size_t(font);
        if (f != current) {
            painter.setFont(fonts[f]);
            current = f;
        }
        // Columns are counted from 1: column 1 starts at the margin. Centre puts the text's middle
        // at the middle of the column, and End makes the text finish at the column's right edge,
        // which is how the heading reaches the right side at column 96.
        double x = margin + (col - 1) * column;
        if (anchor == Anchor::Centre)
            x += column / 2 - metrics[f].horizontalAdvance(text) / 2;
        else if (anchor == Anchor::End)
            x += column - metrics[f].horizontalAdvance(text);
        painter.drawText(QPointF(x, margin + (line - 1 + 0.75) * lineHeight), text);
    };
    const PageHeadingText h = heading();
    const QString ruler = linhatracejada();
    int page = 1;
    int totalPages = 0;
    // The page count is known before drawing here: the same line counting, done twice.
    {
        int line = 6;
        totalPages = 1;
        for (int i = 0; i < rows * 3; ++i) {
            if (++line > 63) {
                line = 6;
                ++totalPages;
            }
        }
    }
    // Redraws the heading of the current page, using page and totalPages as they stand when it is
    // called.
    auto pageHeading = [&] {
        draw(1, 48, withoutAccents(h.caption), Font::Bold12, Anchor::Centre);
        draw(1, 96, QStringLiteral("Pagina: %1 de %2").arg(page).arg(totalPages), Font::Cpi20,
             Anchor::End);
        draw(2, 96, QStringLiteral("Impresso em: 14/03/2025 10:20:30"), Font::Cpi20, Anchor::End);
        draw(3, 96, QStringLiteral("Impresso por: ") + h.userLogin, Font::Cpi20, Anchor::End);
        draw(5, 1, ruler, Font::Cpi17, Anchor::Start);
    };
    int line = 6;
    auto advance = [&] {
        if (++line > 63) {
            writer.newPage();
            ++page;
            pageHeading();
            line = 6;
        }
    };
    pageHeading();
    draw(4, 1, QStringLiteral("Cod. Cliente"), Font::Cpi17, Anchor::Start);
    draw(4, 10, QStringLiteral("Cliente"), Font::Cpi17, Anchor::Start);
    draw(4, 70, QStringLiteral("CPF"), Font::Cpi17, Anchor::Start);
    draw(4, 85, QStringLiteral("Valor"), Font::Cpi17, Anchor::Start);
    for (int i = 1; i <= rows; ++i) {
        const ClientRow row = clientRow(i);
        draw(line, 1, QString::number(row.codcli), Font::Cpi17, Anchor::Start);
        draw(line, 10, withoutAccents(row.cliente), Font::Cpi17, Anchor::Start);
        draw(line, 70, row.cpf, Font::Cpi17, Anchor::Start);
        draw(line, 85, formatWithMask(row.value, kMask), Font::Cpi17, Anchor::Start);
        advance();
        draw(line, 1, ruler, Font::Cpi17, Anchor::Start);
        advance();
        advance();
    }
}

// Peak resident memory since the last reset, and the reset itself (Linux: clear_refs 5).
qint64 statusKb(const char *key)
{
    // A line such as "VmHWM:   12345 kB" gives 12345: the key is cut off, spaces are trimmed, and
    // the first word is read. A file that cannot be read, or a missing key, gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets the process's peak resident size; this returns true only if
    // the one byte was written.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

QString mb(double kb)
{
    // Takes kilobytes and gives one decimal, so 2048 becomes "2.0 MB".
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

// The preview's services, answering nothing: the bench never clicks a button.
class SilentDialogs : public Dialogs
{
public:
    // Every message is answered Ok, and every input or file prompt comes back empty, as if
    // cancelled.
    Button message(const QString &, const QString &, Icon, Buttons, Button) override
    {
        return Ok;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        return {};
    }
};

class IdleLauncher : public ProgramLauncher
{
public:
    // Every launch request fails, so nothing outside the process is started.
    bool startDetached(const QString &, const QStringList &) override { return false; }
    bool openWithDesktop(const QString &) override { return false; }
    bool openWebPage(const QUrl &) override { return false; }
    bool isInstalled(const QString &) const override { return false; }
};

QString seconds(double ms)
{
    return QString::number(ms / 1000.0, 'f', 2) + QStringLiteral(" s");
}

} // namespace

int main(int argc, char **argv)
{
    // A platform set from outside is kept; otherwise the offscreen one runs the preview with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing, zero or non-numeric round count becomes 1.
    const int rounds = std::max(1, args.size() > 1 ? args.at(1).toInt() : 3);
    const int rows = args.size() > 2 ? args.at(2).toInt() : 200000;
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const QString framePdf = dir.filePath(QStringLiteral("frame.pdf"));
    const QString barePdf = dir.filePath(QStringLiteral("bare.pdf"));

    // Warm up fonts and the PDF engine once, outside the measures.
    writePdf(produceClientList(40), framePdf);
    // The warm-up pass writes the same files that the timed rounds later overwrite.
    bareLoop(40, barePdf);

    // Memory first, while the process is still small: the peak while producing, the records
    // kept, the peak while writing the PDF, and the peak while the preview opens and is
    // scrolled through.
    const bool canReset = resetPeak();
    const qint64 before = statusKb("VmRSS:");
    std::optional<ReportDocument> doc = produceClientList(rows);
    const qint64 producePeak = statusKb("VmHWM:");
    const qint64 afterProduce = statusKb("VmRSS:");
    // Storage and page count are read here, because the document is moved into the preview below.
    const qint64 storage = doc->storageBytes();
    const int pages = doc->pageCount();

    resetPeak();
    const qint64 beforePdf = statusKb("VmRSS:");
    writePdf(*doc, framePdf);
    const qint64 pdfPeak = statusKb("VmHWM:");

    resetPeak();
    const qint64 beforePreview = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    InstallationSettings installation;
    TConexao conexao(installation, QStringLiteral("bench"));
    SilentDialogs dialogs;
    SignedInUser user;
    IdleLauncher launcher;
    // The preview takes over the report's records, and the optional is emptied straight after, so
    // the peak measured next counts the preview's own copy only.
    ReportPreview *preview = showReportPreview(std::move(*doc),
                                               {conexao, dialogs, user, installation, launcher});
    doc.reset();
    // grab() paints the widget now, so openMs covers the first paint as well as building the
    // preview.
    preview->grab();
    const double openMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    // Jumps across the whole report, each page painted as it comes into sight.
    const int jumps = 200;
    for (int j = 0; j < jumps; ++j) {
        // Steps of 7919 pages, wrapped by the page count, spread the jumps over the whole report:
        // with 10,345 pages, j=1 shows page 7919 and j=2 shows 15838 − 10345 = 5493.
        preview->showPage(int((qint64(j) * 7919) % preview->document().pageCount()));
        preview->grab();
    }
    // The time per jump, the average over the 200 jumps.
    const double jumpMs = double(timer.nsecsElapsed()) / 1e6 / jumps;
    const qint64 previewPeak = statusKb("VmHWM:");

    preview->close();
    // Lets the close be handled before the timed rounds start.
    app.processEvents();

    out << QStringLiteral("\n== Memória (%1)\n")
               .arg(canReset ? QStringLiteral("pico medido a partir de cada etapa")
                             : QStringLiteral("pico do processo; clear_refs indisponível"));
    // storage is in bytes, so it is divided by 1024 to get the kilobytes mb expects; max(1, pages)
    // stops a report with no pages from dividing by zero.
    out << QStringLiteral("  registros do relatório      %1  (%2 bytes por página)\n")
               .arg(mb(storage / 1024.0))
               .arg(storage / std::max(1, pages));
    out << QStringLiteral("  produzir: pico acima do início  %1, residente depois %2\n")
               .arg(mb(double(producePeak - before)), mb(double(afterProduce - before)));
    out << QStringLiteral("  gravar o PDF: pico acima do relatório %1\n")
               .arg(mb(double(pdfPeak - beforePdf)));
    out << QStringLiteral("  prévia: abrir %1 ms, pular de página %2 ms; pico acima do "
                          "relatório %3\n")
               .arg(openMs, 0, 'f', 1)
               .arg(jumpMs, 0, 'f', 2)
               .arg(mb(double(previewPeak - beforePreview)));
    out.flush();

    std::vector<double> produceMs, pdfMs, frameMs, bareMs;
    int listedPages = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        // One timer covers both steps: the time to write the PDF is the total minus the time to
        // produce, so the two parts add up to the frame's time.
        timer.start();
        const ReportDocument doc = produceClientList(rows);
        const double produced = double(timer.nsecsElapsed()) / 1e6;
        if (!writePdf(doc, framePdf))
            qFatal("cannot write %s", qPrintable(framePdf));
        const double total = double(timer.nsecsElapsed()) / 1e6;
        produceMs.push_back(produced);
        pdfMs.push_back(total - produced);
        frameMs.push_back(total);
        // Every round makes the same report, so the last round's page count stands for all of
        // them.
        listedPages = doc.pageCount();

        timer.restart();
        bareLoop(rows, barePdf);
        bareMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    out << QStringLiteral("\n== Relação de Clientes: %1 linhas, %2 páginas; medianas de %3 "
                          "rodadas\n")
               .arg(rows)
               .arg(listedPages)
               .arg(rounds);
    const double frame = median(frameMs);
    const double bare = median(bareMs);
    out << QStringLiteral("  produzir o relatório        %1\n").arg(seconds(median(produceMs)));
    out << QStringLiteral("  gravar o PDF                %1\n").arg(seconds(median(pdfMs)));
    out << QStringLiteral("  moldura (produzir + PDF)    %1   (PDF %2)\n")
               .arg(seconds(frame), mb(QFileInfo(framePdf).size() / 1024.0));
    out << QStringLiteral("  laço direto no QPdfWriter   %1   (PDF %2)\n")
               .arg(seconds(bare), mb(QFileInfo(barePdf).size() / 1024.0));
    // The median of the frame over the median of the bare loop; for example, 9 s against 6 s
    // prints 1.50.
    out << QStringLiteral("  razão moldura / laço        %1×  (meta: até 1,5×)\n")
               .arg(frame / bare, 0, 'f', 2);
    out.flush();

    return 0;
}
