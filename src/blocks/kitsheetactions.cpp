/*
 * Prints a kit's sheets, either a numbered batch or one blank sheet, and exports a block kit's
 * goods declaration as a filled spreadsheet. Each public function runs its work inside guarded
 * with the context's dialogs and returns what it produced: the shown preview, or the path written,
 * or null or empty when the user cancels or a check stops it. The sheet functions read the kit's
 * data through KitSheetStore, warn when its photo cannot be read, and show the document on the
 * parent's window. The export looks for the .xlsx template in the program folder and then the data
 * folder, fills it with the declaration and today's date, and opens the result with the desktop.
 */
#include "blocks/kitsheetactions.h"

#include "core/dialogs.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/programlauncher.h"
#include "core/xlsxfiller.h"
#include "reports/goodsdeclaration.h"
#include "reports/kitsheet.h"
#include "reports/reportpreview.h"
#include "stores/kitsheetstore.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace kav::blocks {

namespace {

// Title of every warning and notice this file shows.
const QString kAtencao = QStringLiteral("Atenção");

// A whole number typed in an input box; nothing (after saying so) for anything else.
std::optional<int> wholeNumber(Dialogs &dialogs, const QString &typed)
{
    // The text is trimmed, so " 12 " is taken as 12, while an empty text, a decimal such as "1,5"
    // or a number beyond int range fails toInt and gets the warning.
    bool ok = false;
    const int value = typed.trimmed().toInt(&ok);
    if (ok)
        return value;
    dialogs.message(kAtencao,
                    QStringLiteral("\"%1\" não é um número inteiro válido.").arg(typed),
                    Dialogs::Icon::Warning, Dialogs::Ok);
    return std::nullopt;
}

std::optional<int> askWhole(Dialogs &dialogs, const QString &title, const QString &prompt,
                            const QString &initial)
{
    // A cancelled input box returns nothing without a message; a typed non-number returns nothing
    // after the warning, so callers cannot tell the two apart.
    const std::optional<QString> typed = dialogs.inputText(title, prompt, initial);
    if (!typed)
        return std::nullopt;
    return wholeNumber(dialogs, *typed);
}

// The kit's sheet data, after telling the user when its photo file cannot be read.
report::kitsheet::SheetData loadSheetData(AppContext &context, qint64 codbloco, qint64 codkit)
{
    report::kitsheet::SheetData data =
        KitSheetStore(context.conexao).sheetData(codbloco, codkit);
    // The check runs only when the kit has a photo path; an empty path means no photo and no
    // message, and an unreadable one still lets the sheet be made, without the photo.
    if (!data.foto.isEmpty() && report::kitsheet::loadPicture(data.foto).isNull()) {
        context.dialogs.message(
            kAtencao,
            QStringLiteral("Não foi possível abrir a foto do kit \"%1\". A ficha sai sem a foto.")
                .arg(QDir::toNativeSeparators(data.foto)),
            Dialogs::Icon::Warning, Dialogs::Ok);
    }
    return data;
}

report::ReportPreview *preview(AppContext &context, QWidget *parent,
                               report::banded::BandedDocument document)
{
    // The document is moved into a shared pointer for the preview; with no parent the preview has
    // no owner window.
    return report::showReportPreview(
        std::make_shared<report::banded::BandedDocument>(std::move(document)), context,
        parent ? parent->window() : nullptr);
}

} // namespace

report::ReportPreview *printNumberedSheets(AppContext context, QWidget *parent,
                                           qint64 codbloco, qint64 codkit)
{
    // Stays null unless a preview is actually shown, so a cancel or refused count returns null.
    report::ReportPreview *shown = nullptr;
    guarded(context.dialogs, [&] {
        // The count is asked first with 150 offered, then the first number with 1 offered.
        const std::optional<int> count =
            askWhole(context.dialogs, QStringLiteral("Quantidade"),
                     QStringLiteral("Informe a quantidade de fichas a serem impressas"),
                     QStringLiteral("150"));
        if (!count)
            return;
        const std::optional<int> first =
            askWhole(context.dialogs, QStringLiteral("Número da primeira ficha"),
                     QStringLiteral("Informe o número da primeira ficha"), QStringLiteral("1"));
        // A count of zero or less ends silently, and only after the first number has been asked.
        if (!first || *count <= 0)
            return;
        // A batch above kMostSheets is refused with a message rather than cut down.
        if (*count > kMostSheets) {
            context.dialogs.message(
                kAtencao,
                QStringLiteral("Informe no máximo %1 fichas de uma vez.").arg(kMostSheets),
                Dialogs::Icon::Warning, Dialogs::Ok);
            return;
        }
        // The last number is first + count - 1, summed in 64 bits so the check cannot overflow
        // itself: first 2147483600 with count 150 gives 2147483749, above INT_MAX, and is refused.
        if (qint64(*first) + *count - 1 > INT_MAX) {
            context.dialogs.message(kAtencao,
                                    QStringLiteral("A numeração passaria de %1.").arg(INT_MAX),
                                    Dialogs::Icon::Warning, Dialogs::Ok);
            return;
        }
        const report::kitsheet::SheetData data = loadSheetData(context, codbloco, codkit);
        // The progress dialog has one step per sheet; each step's result is returned to
        // numberedSheets from the callback.
        report::ReportProgress progress(parent, QStringLiteral("Gerando fichas"), *count);
        auto sheets = report::kitsheet::numberedSheets(
            data, *first, *count, [&](int done) { return progress.step(done); });
        // When numberedSheets returns nothing no preview is shown and the result stays null.
        if (sheets)
            shown = preview(context, parent, std::move(*sheets));
    });
    return shown;
}

report::ReportPreview *printBlankSheet(AppContext context, QWidget *parent, qint64 codbloco,
                                       qint64 codkit)
{
    report::ReportPreview *shown = nullptr;
    guarded(context.dialogs, [&] {
        // No questions are asked here; the blank sheet is made from the kit's data alone.
        shown = preview(context, parent,
                        report::kitsheet::blankSheet(loadSheetData(context, codbloco, codkit)));
    });
    return shown;
}

QStringList declarationTemplateFolders()
{
    // The order matters: a template in the program directory wins over one in the data directory.
    return {programDirectory(), dataDirectory()};
}

QString exportGoodsDeclaration(AppContext context, qint64 codbloco, qint64 codkitbloco)
{
    namespace decl = report::declaration;
    QString written;
    guarded(context.dialogs, [&] {
        QString templatePath;
        QString oldTemplate;
        // Each name keeps its first match across the folders; the old .xls template is only used
        // to explain why no .xlsx was found.
        for (const QString &folder : declarationTemplateFolders()) {
            const QString candidate = joinPath(folder, decl::templateFileName());
            if (templatePath.isEmpty() && QFileInfo(candidate).isFile())
                templatePath = candidate;
            const QString old = joinPath(folder, decl::oldTemplateFileName());
            if (oldTemplate.isEmpty() && QFileInfo(old).isFile())
                oldTemplate = old;
        }
        if (templatePath.isEmpty()) {
            const QStringList folders = declarationTemplateFolders();
            // The message indexes folders[0] and folders[1], which matches the two folders
            // returned above.
            const QString text =
                oldTemplate.isEmpty()
                    ? QStringLiteral("O modelo da Declaração de Mercadoria (%1) não foi "
                                     "encontrado em %2 nem em %3.")
                          .arg(decl::templateFileName(), QDir::toNativeSeparators(folders[0]),
                               QDir::toNativeSeparators(folders[1]))
                    : QStringLiteral("O modelo %1 está no formato antigo do Excel (.xls). Abra-o "
                                     "no programa de planilhas e salve-o na mesma pasta no "
                                     "formato .xlsx, com o nome %2.")
                          .arg(QDir::toNativeSeparators(oldTemplate), decl::templateFileName());
            context.dialogs.message(kAtencao, text, Dialogs::Icon::Warning, Dialogs::Ok);
            return;
        }
        // The declaration is read before the save dialog opens.
        const decl::Declaration declaration =
            KitSheetStore(context.conexao).declaration(codbloco, codkitbloco);
        QString path = context.dialogs.saveFileName(
            QStringLiteral("Salvar Declaração de Mercadoria"),
            QDir::home().filePath(QStringLiteral("Declaração de Mercadoria.xlsx")),
            QStringLiteral("Planilha do Excel (*.xlsx)"));
        // A blank or whitespace-only name is taken as a cancel.
        if (path.trimmed().isEmpty())
            return;
        // The .xlsx suffix is added only when the name has none, so a name such as "decl.txt" is
        // kept as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".xlsx");
        // An empty text back from fillTemplate means the file was written; anything else is shown
        // as the warning and nothing is returned.
        const QString problem = xlsx::fillTemplate(
            templatePath, path, decl::cells(declaration, QDate::currentDate()));
        if (!problem.isEmpty()) {
            context.dialogs.message(kAtencao, problem, Dialogs::Icon::Warning, Dialogs::Ok);
            return;
        }
        // The path is kept before opening it, so it is returned even when no spreadsheet program
        // can open the file.
        written = path;
        if (!context.launcher.openWithDesktop(path)) {
            context.dialogs.message(
                kAtencao,
                QStringLiteral("A declaração foi gravada em %1, mas não há um programa de "
                               "planilhas para abri-la.")
                    .arg(QDir::toNativeSeparators(path)),
                Dialogs::Icon::Information, Dialogs::Ok);
        }
    });
    return written;
}

} // namespace kav::blocks
