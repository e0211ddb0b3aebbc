#pragma once

// A small banded report layer: a layout kept as data (pages of regions, regions of bands,
// bands of elements placed in inches), filled with named text parameters, data views of rows
// and pictures, and painted page by page. One layout run several times with different
// parameters (numbered sheets) makes one document of all its copies.

#include "reports/pagesource.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kav::report::banded {

enum class Kind { Text, Field, Memo, Box, Line, Picture, Barcode };
enum class Symbology { Code128, Ean13 };
enum class Fill { None, Silver, LightGrey };

// One thing printed in a band, placed in inches from the band's top left corner.
struct Element
{
    Kind kind = Kind::Text;
    double left = 0;
    double top = 0;
    double width = 0;    // 0: a text as wide as it is
    double height = 0;
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool centred = false;     // a text centred in its width
    bool rightAligned = false;
    // Text and Memo: the words printed, or the parameter named when fromParameter is set.
    // Field: the column of the band's data view. Picture: the picture's name, or the
    // parameter holding it when fromParameter is set. Barcode: the parameter (fromParameter)
    // or the data view's column holding the value; an empty or unencodable value prints
    // nothing.
    QString content;
    bool fromParameter = false;
    Fill fill = Fill::None;
    bool dashed = false;
    bool framed = true;       // a Box drawn with its outline
    Symbology symbology = Symbology::Code128;
};

// A band stacks below the one before it, unless it is placed at a fixed top of its region.
// A band with a data view is printed once per row of the view.
struct Band
{
    double height = 0;
    std::vector<Element> elements;
    QString dataView;
    // Printed once with the view's first row (a row of totals), blank when the view is empty.
    bool firstRowOnly = false;
    std::optional<double> top;
    double left = 0;
};

struct Region
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    std::vector<Band> bands;
};

struct PageLayout
{
    std::vector<Region> regions;
};

struct Layout
{
    QString name;
    QSizeF paperInches;   // as the paper lies
    std::vector<PageLayout> pages;
};

using Row = QHash<QString, QString>;

// Element constructors, so a layout table reads as one line per element.
Element text(double left, double top, double points, QString words, double width = 0);
Element boldText(double left, double top, double points, QString words, double width = 0);
Element parameter(double left, double top, double points, QString name, double width = 0);
Element field(double left, double top, double points, QString column, double width = 0);
Element memo(double left, double top, double width, double height, double points, QString words);
Element box(double left, double top, double width, double height, Fill fill = Fill::None);
Element dashedBox(double left, double top, double width, double height);
Element hline(double left, double top, double width);
Element vline(double left, double top, double height);
Element picture(double left, double top, double width, double height, QString name,
                bool fromParameter = false);
// Bars only, stretched over the whole frame with their quiet zones; the value's digits are a
// separate text element, so the layout decides where they read.
Element barcode(double left, double top, double width, double height, Symbology symbology,
                QString name, bool fromParameter);

// The bars of a value in a symbology, as rectangles in a unit frame (0..1 both ways) that
// includes the quiet zones; empty when the value cannot be encoded.
std::vector<QRectF> barcodeBars(Symbology symbology, const QString &value);

// Where every band of a page lands: region origin plus the band's own position, in inches.
struct PlacedBand
{
    const Band *band = nullptr;
    double left = 0;
    double top = 0;
    int row = -1;   // the data view's row, or -1
};
std::vector<PlacedBand> placeBands(const PageLayout &page,
                                   const QHash<QString, std::vector<Row>> &views);

class BandedDocument : public PageSource
{
public:
    BandedDocument(std::shared_ptr<const Layout> layout, QString title);
    ~BandedDocument() override;
    BandedDocument(BandedDocument &&) noexcept;
    BandedDocument &operator=(BandedDocument &&) noexcept;

    // Data views and pictures are shared by every copy.
    void setDataView(const QString &name, std::vector<Row> rows);
    void setPicture(const QString &name, const QImage &picture);
    // One more run of the layout with these parameters.
    void addCopy(const QHash<QString, QString> &parameters);

    int copies() const;
    const Layout &layout() const;
    const QHash<QString, QString> &parameters(int copy) const;

    QString title() const override;
    int pageCount() const override;
    QSizeF paperInches(int page) const override;
    void paint(QPainter &painter, int page) const override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace kav::report::banded
