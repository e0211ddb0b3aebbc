#pragma once

// Putting a finished report on paper: the page geometry shared by screen, PDF and printer,
// the one painting function, the PDF file and the raw bytes for an Epson dot-matrix queue.

#include "reports/reportframe.h"

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace kav {
class ProgramLauncher;
}

namespace kav::report {

// A4 portrait with the grid's first column and first line 10 mm from the paper's edges.
inline constexpr double kPaperWidthMm = 210.0;
inline constexpr double kPaperHeightMm = 297.0;
inline constexpr double kMarginMm = 10.0;

int charactersPerInch(Font font);

// The monospaced face of a report font, sized so one character advances 1/cpi inch when one
// inch is unitsPerInch pixels of the painter.
QFont reportFont(Font font, double unitsPerInch);

// Where a text of the given width (inches) starts, in inches right of the grid's first column.
double textLeftInches(const TextRecord &text, double widthInches);

// The box a text occupies on the paper, in inches from the paper's top left corner, measured
// in its own font.
QRectF textBoxInches(const TextRecord &text);

// Paints one page (0-based) with the painter's origin at the paper's top left corner, at the
// painter device's own resolution. The preview, the PDF and the printer all paint through it.
void paintPage(QPainter &painter, const ReportDocument &document, int page);

// Writes the report as a PDF file, page by page. keepGoing, when given, is asked after each
// page (with the pages done) and stops the writing when it answers false; a file stopped or
// failed half-way is removed. False when the file could not be written or was stopped.
bool writePdf(const ReportDocument &document, const QString &path,
              const std::function<bool(int pagesDone)> &keepGoing = {});

// The report as Epson ESC/P commands for a dot-matrix printer: texts without accents in the
// printer's PC437 table, each placed by absolute position, a form feed after every page.
QByteArray escpBytes(const ReportDocument &document);
// One text as the printer's single-byte code page holds it.
QByteArray escpText(const QString &text);

// Sends the report raw to a print queue: "lp -d QUEUE -o raw FILE" through the launcher, the
// file kept until lp has surely read it. An empty text when sent, else what went wrong.
QString printRaw(const ReportDocument &document, const QString &queue, ProgramLauncher &launcher);

} // namespace kav::report
