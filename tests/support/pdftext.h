#pragma once

#include <QString>
#include <QStringList>

namespace kav::test {

// Runs a program and returns what it wrote to its standard output; stops the test program
// when it cannot run or fails, since no check after it would mean anything.
QString toolOutput(const QString &program, const QStringList &arguments);

// The text of a PDF as `pdftotext -layout` lays it out, one string per page (split at its form
// feeds, empty pages at the end dropped). Options go before the file name ("-fixed", "4.2").
QStringList pdfTextPages(const QString &pdf, const QStringList &options = {});

} // namespace kav::test
