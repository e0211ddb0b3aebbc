#include "support/pdftext.h"

#include <QProcess>
#include <QtGlobal>

namespace kav::test {

QString toolOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds; a timeout, crash or non-zero exit code stops the program and prints
    // the tool's standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pdfTextPages(const QString &pdf, const QStringList &options)
{
    QStringList pages = toolOutput(QStringLiteral("pdftotext"),
                                   QStringList{QStringLiteral("-layout")} + options
                                       + QStringList{pdf, QStringLiteral("-")})
                            .split(u'\f');
    // pdftotext ends each page with a form feed, so the split leaves a blank piece at the end,
    // which is dropped along with any blank pages before it.
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace kav::test
