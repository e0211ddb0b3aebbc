#pragma once

// What the preview, the printer and the PDF writer need from a finished report of any kind:
// how many pages, the paper of each, and painting one page.

#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace kav::report {

class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual QString title() const = 0;
    virtual int pageCount() const = 0;
    // The paper of a page in inches, as it lies (a landscape page is wider than high).
    virtual QSizeF paperInches(int page) const = 0;
    // Paints one page (0-based) with the painter's origin at the paper's top left corner, at
    // the painter device's own resolution.
    virtual void paint(QPainter &painter, int page) const = 0;
};

// Writes every page to a PDF file. keepGoing, when given, is asked after each page (with the
// pages done) and stops the writing when it answers false; a file stopped or failed half-way
// is removed. False when the file could not be written or was stopped.
bool writePdf(const PageSource &source, const QString &path,
              const std::function<bool(int pagesDone)> &keepGoing = {});

} // namespace kav::report
