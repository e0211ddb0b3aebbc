#pragma once

// The printing entries of the "Kits do Bloco" menu: a kit's numbered sheets, a blank sheet,
// and the goods declaration written into the spreadsheet template.

#include "core/appcontext.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kav {

namespace report {
class ReportPreview;
}

namespace blocks {

// Most sheets produced at once; more is surely a typing slip.
inline constexpr int kMostSheets = 10000;

// "Imprimir Ficha": asks how many sheets and the first number, then previews them. Nothing
// when either box is cancelled, a number is refused or no sheet is asked for.
report::ReportPreview *printNumberedSheets(AppContext context, QWidget *parent,
                                           qint64 codbloco, qint64 codkit);
// "Imprimir Fichas em Branco": one sheet without number, previewed.
report::ReportPreview *printBlankSheet(AppContext context, QWidget *parent, qint64 codbloco,
                                       qint64 codkit);

// The folders where the declaration's template is looked for, in order.
QStringList declarationTemplateFolders();
// "Declaração de Mercadoria": fills the template, saves it where the user says and opens it
// with the desktop's spreadsheet program. The file written, or an empty text.
QString exportGoodsDeclaration(AppContext context, qint64 codbloco, qint64 codkitbloco);

} // namespace blocks
} // namespace kav
