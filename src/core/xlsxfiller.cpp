/*
 * Produces a filled copy of an .xlsx template without a spreadsheet library: it finds the active
 * sheet through the workbook and its relationships, streams that sheet's XML through a reader and
 * writer pair while splicing in the requested cells, and then rebuilds the zip package. Cells
 * travel as a map sorted by row and then column, so rewriteSheet can merge them with the
 * template's own row and cell order in one pass. Every helper reports failure through a shared
 * problem string that must start empty, and fillTemplate stops at the first one that is set.
 */
#include "core/xlsxfiller.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace kav::xlsx {

namespace {

// The SpreadsheetML main namespace; only elements in it are treated as rows, cells or sheet data.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

using CellKey = std::pair<int, int>;   // row, column

// Turns a 1-based column number into letters, working in base 26 with no zero digit: 28 gives (27
// % 26) = 1 → "B", then column 1 gives "A", so the result is "AB". A value of 0 or less gives an
// empty string.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

// Sets problem only on failure and leaves it untouched on success, so callers test
// problem->isEmpty() after each call.
QByteArray readEntry(QuaZip &zip, const QString &name, QString *problem)
{
    if (!zip.setCurrentFile(name)) {
        *problem = QStringLiteral("a parte %1 não existe").arg(name);
        return {};
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("a parte %1 não pôde ser lida").arg(name);
        return {};
    }
    return file.readAll();
}

// The part name of the sheet the workbook opens on: its active tab, else the first sheet.
QString activeSheetPart(QuaZip &zip, QString *problem)
{
    const QByteArray workbook = readEntry(zip, QStringLiteral("xl/workbook.xml"), problem);
    if (!problem->isEmpty())
        return {};
    // Stays 0 when workbookView has no activeTab, so the first sheet is chosen.
    int activeTab = 0;
    QStringList sheetIds;
    QXmlStreamReader reader(workbook);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("workbookView")) {
            activeTab = reader.attributes().value(QLatin1String("activeTab")).toInt();
        } else if (reader.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute &a : reader.attributes()) {
                // Matches on the local name only, so the relationship id is collected whatever
                // prefix it carries.
                if (a.name() == QLatin1String("id"))
                    sheetIds << a.value().toString();
            }
        }
    }
    if (sheetIds.isEmpty()) {
        *problem = QStringLiteral("a pasta de trabalho não tem planilhas");
        return {};
    }
    // An activeTab beyond the list of sheets falls back to the first sheet instead of failing.
    const QString wanted = sheetIds.value(activeTab, sheetIds.first());
    const QByteArray rels = readEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), problem);
    if (!problem->isEmpty())
        return {};
    QXmlStreamReader relations(rels);
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == QLatin1String("Relationship") &&
            relations.attributes().value(QLatin1String("Id")) == wanted) {
            const QString target = relations.attributes().value(QLatin1String("Target")).toString();
            // An absolute target such as "/xl/worksheets/sheet1.xml" loses its slash; a relative
            // one is resolved against xl/, so "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml" and "../" steps are collapsed.
            return target.startsWith(u'/') ? target.mid(1)
                                           : QDir::cleanPath(QStringLiteral("xl/") + target);
        }
    }
    *problem = QStringLiteral("a planilha ativa não foi encontrada");
    return {};
}

// Writes a complete c element that replaces or adds one cell. The s attribute is left out when the
// style is empty, so the cell takes the default style.
void writeCell(QXmlStreamWriter &out, const CellKey &key, const std::variant<QString, double> &value,
               const QString &style)
{
    out.writeStartElement(kMain, QStringLiteral("c"));
    out.writeAttribute(QStringLiteral("r"), columnName(key.second) + QString::number(key.first));
    if (!style.isEmpty())
        out.writeAttribute(QStringLiteral("s"), style);
    if (const QString *text = std::get_if<QString>(&value)) {
        out.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        out.writeStartElement(kMain, QStringLiteral("is"));
        out.writeStartElement(kMain, QStringLiteral("t"));
        // Without xml:space="preserve", leading or trailing blanks in the text could be dropped
        // when the file is read.
        if (text->trimmed() != *text)
            out.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        out.writeCharacters(*text);
        out.writeEndElement();
        out.writeEndElement();
    } else {
        // Uses the shortest digits that read back as the same double, for example 0.1 rather than
        // 0.10000000000000001.
        out.writeTextElement(kMain, QStringLiteral("v"),
                             QString::number(std::get<double>(value), 'g', QLocale::FloatingPointShortest));
    }
    out.writeEndElement();
}

// Copies the sheet's XML, setting the wanted cells in place and adding the ones it lacks in
// row and column order, as the format requires.
QByteArray rewriteSheet(const QByteArray &sheet, const std::map<CellKey, std::variant<QString, double>> &cells,
                        QString *problem)
{
    QByteArray result;
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter out(&buffer);
    out.setAutoFormatting(false);
    QXmlStreamReader in(sheet);
    in.setNamespaceProcessing(true);

    // Walks through the wanted cells in key order. Every cell before it has already been written,
    // so each cell is emitted exactly once.
    auto pending = cells.begin();
    // Filled from the template's cells as they stream past, so a new cell takes the style of the
    // nearest template cell above it in the same column. Cells written here are never added to
    // this map.
    QHash<int, QString> styleAbove;   // column → style of the last cell seen in it
    int row = 0;
    bool inSheetData = false;
    bool defaultNamespaceWritten = false;

    // Writes this row's pending cells that belong to the left of upToColumn. For a template row
    // holding only C4, a wanted A4 is written before C4 and a wanted F4 is written when the row
    // ends.
    auto flushRow = [&](int upToColumn) {
        while (pending != cells.end() && pending->first.first == row &&
               pending->first.second < upToColumn) {
            writeCell(out, pending->first, pending->second, styleAbove.value(pending->first.second));
            ++pending;
        }
    };
    // Creates the rows that the template lacks. With template rows 1 and 5, a wanted D3 gets a new
    // row r="3" just before row 5 starts.
    auto newRowsBefore = [&](int beforeRow) {
        while (pending != cells.end() && pending->first.first < beforeRow) {
            row = pending->first.first;
            out.writeStartElement(kMain, QStringLiteral("row"));
            out.writeAttribute(QStringLiteral("r"), QString::number(row));
            flushRow(INT_MAX);
            out.writeEndElement();
        }
    };

    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartDocument()) {
            out.writeStartDocument(QStringLiteral("1.0"), true);
            continue;
        }
        if (in.isStartElement() && !defaultNamespaceWritten) {
            // The main namespace stays the default one, as spreadsheet programs expect.
            out.writeDefaultNamespace(kMain);
            defaultNamespaceWritten = true;
        }
        // The namespace check keeps foreign elements with the same local name from being taken for
        // rows or cells.
        if (in.isStartElement() && in.namespaceUri() == kMain) {
            const auto name = in.name();
            if (name == QLatin1String("sheetData")) {
                inSheetData = true;
            } else if (inSheetData && name == QLatin1String("row")) {
                const int r = in.attributes().value(QLatin1String("r")).toInt();
                newRowsBefore(r);
                row = r;
            } else if (inSheetData && name == QLatin1String("c")) {
                const CellKey key = parseReference(
                    in.attributes().value(QLatin1String("r")).toString());
                flushRow(key.second);
                const QString style = in.attributes().value(QLatin1String("s")).toString();
                styleAbove.insert(key.second, style);
                // The template cell is replaced whole, including any formula or cached value.
                // skipCurrentElement drops its content, and continue keeps its start tag from
                // being copied.
                if (pending != cells.end() && pending->first == key) {
                    writeCell(out, key, pending->second, style);
                    ++pending;
                    in.skipCurrentElement();
                    continue;
                }
            }
        } else if (in.isEndElement() && in.namespaceUri() == kMain) {
            if (inSheetData && in.name() == QLatin1String("row")) {
                // Appends this row's remaining wanted cells after the template's last cell in the
                // row.
                flushRow(INT_MAX);
            } else if (in.name() == QLatin1String("sheetData")) {
                // When sheet data ends, every wanted cell still pending gets a new row after the
                // template's last row.
                newRowsBefore(INT_MAX);
                inSheetData = false;
            }
        }
        out.writeCurrentToken(in);
    }
    if (in.hasError()) {
        *problem = QStringLiteral("a planilha está danificada (%1)").arg(in.errorString());
        return {};
    }
    // Cells still pending at this point mean no sheetData element was found to hold them.
    if (pending != cells.end()) {
        *problem = QStringLiteral("a planilha não tem a área de células");
        return {};
    }
    return result;
}

} // namespace

// Letters must be ASCII A to Z, either case, and must be followed directly by a positive row
// number: "ab12" gives {12, 28}, while "$A$1", "A", "A+1" and "A0" all give {0, 0}.
std::pair<int, int> parseReference(const QString &reference)
{
    int column = 0;
    int i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const QChar c = reference[i].toUpper();
        if (c < u'A' || c > u'Z')
            return {0, 0};
        // Each letter counts from 1, so "AB" is 1 × 26 + 2 = 28.
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    if (column == 0 || !ok || row <= 0 || i == reference.size() || !reference[i].isDigit())
        return {0, 0};
    return {row, column};
}

QString fillTemplate(const QString &templatePath, const QString &outputPath,
                     const std::vector<Cell> &cells)
{
    // References are checked before any file is opened. When two entries name the same cell, the
    // later value wins.
    std::map<CellKey, std::variant<QString, double>> wanted;
    for (const Cell &cell : cells) {
        const CellKey key = parseReference(cell.reference);
        if (key.first == 0)
            return QStringLiteral("Célula inválida: %1").arg(cell.reference);
        wanted[key] = cell.value;
    }

    QuaZip source(templatePath);
    if (!source.open(QuaZip::mdUnzip))
        return QStringLiteral("O modelo %1 não pôde ser aberto como planilha xlsx.")
            .arg(QDir::toNativeSeparators(templatePath));
    QString problem;
    const QString sheetPart = activeSheetPart(source, &problem);
    QByteArray sheet;
    if (problem.isEmpty())
        sheet = readEntry(source, sheetPart, &problem);
    if (problem.isEmpty())
        sheet = rewriteSheet(sheet, wanted, &problem);
    if (!problem.isEmpty())
        return QStringLiteral("O modelo %1 não pôde ser usado: %2.")
            .arg(QDir::toNativeSeparators(templatePath), problem);

    // Written beside the target first, so a failure never leaves half a file under its name.
    const QString partial = outputPath + QStringLiteral(".part");
    bool ok = true;
    {
        QuaZip target(partial);
        ok = target.open(QuaZip::mdCreate);
        // Copies the package entry by entry in the template's order, and stops at the first read
        // or write failure.
        for (bool more = ok && source.goToFirstFile(); ok && more; more = source.goToNextFile()) {
            QuaZipFileInfo64 info;
            ok = source.getCurrentFileInfo(&info);
            if (!ok)
                break;
            QuaZipFile in(&source);
            QuaZipFile out(&target);
            // Only the rewritten sheet is compressed again, keeping its original timestamp.
            if (info.name == sheetPart) {
                QuaZipNewInfo fresh(info.name);
                fresh.dateTime = info.dateTime;
                ok = out.open(QIODevice::WriteOnly, fresh) && out.write(sheet) == sheet.size();
            } else {
                int method = 0;
                int level = 0;
                // Both sides are opened raw with the source's method, level and CRC, so the other
                // entries are copied still compressed and are never inflated.
                ok = in.open(QIODevice::ReadOnly, &method, &level, true) &&
                     out.open(QIODevice::WriteOnly, QuaZipNewInfo(info), nullptr, info.crc,
                              method, level, true);
                const QByteArray raw = ok ? in.readAll() : QByteArray();
                ok = ok && out.write(raw) == raw.size();
            }
            out.close();
            ok = ok && out.getZipError() == 0;
        }
        target.close();
        ok = ok && target.getZipError() == 0;
    }
    if (ok) {
        // rename does not overwrite an existing file, so any earlier output is removed first.
        QFile::remove(outputPath);
        ok = QFile::rename(partial, outputPath);
    }
    if (!ok) {
        QFile::remove(partial);
        return QStringLiteral("Não foi possível gravar o arquivo %1.")
            .arg(QDir::toNativeSeparators(outputPath));
    }
    return {};
}

} // namespace kav::xlsx
