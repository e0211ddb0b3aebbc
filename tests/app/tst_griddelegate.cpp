/*
 * Tests the grid delegate by painting real table views and reading back the grabbed pixels of
 * their viewports, plus one check of the cell formatter that needs no view. `inkIn` turns a cell's
 * rectangle into the span of columns holding anything other than the background. The alignment
 * test places text in the middle of three columns and checks where that span lands and that the
 * neighbours stay blank. The grid test paints the same model twice, with and without
 * `GridDelegate::drawGridOf`, and demands identical images. The format test calls `gridCell` for
 * the display text and the alignment of each column format.
 */
#include "app/griddelegate.h"
#include "core/querygridmodel.h"

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace kav;

namespace {

// The columns of a cell's rectangle, within the grabbed viewport, that hold ink: a pixel that
// is not the cell's background.
struct Ink
{
    // Both ends start at -1, meaning no ink found yet; `any()` looks only at `first`, which is set
    // together with `last` on the first hit.
    int first = -1;
    int last = -1;
    bool any() const { return first >= 0; }
};

// Walks the cell's columns left to right and, in each, its rows top to bottom. Two rows at the top
// and at the bottom are skipped, so marks along the cell's edges are not taken as ink. A column
// counts once one pixel in it differs from `background`, so `first` ends as the leftmost such
// column and `last` as the rightmost. For a cell spanning x 160..319, all 160 columns are scanned;
// an empty cell returns {-1, -1}.
Ink inkIn(const QImage &image, const QRect &cell, QRgb background)
{
    Ink ink;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top() + 2; y <= cell.bottom() - 2; ++y) {
            if (image.pixel(x, y) != background) {
                if (ink.first < 0)
                    ink.first = x;
                ink.last = x;
                // One differing pixel settles the column, so the rest of it is not read.
                break;
            }
        }
    }
    return ink;
}

} // namespace

class TestGridDelegate : public QObject
{
    Q_OBJECT
private slots:
    // The two short texts check alignment. The two long ones cannot fit in 160 pixels, so their
    // ink must reach across the cell's middle while still staying inside the cell.
    void textStaysInItsCellAndFollowsItsAlignment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("where");
        QTest::newRow("texto à esquerda") << "MARIA" << int(Qt::AlignLeft | Qt::AlignVCenter)
                                          << "left";
        QTest::newRow("valor à direita") << "1.234,50" << int(Qt::AlignRight | Qt::AlignVCenter)
                                         << "right";
        QTest::newRow("texto longo cortado")
            << "MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA FERREIRA"
            << int(Qt::AlignLeft | Qt::AlignVCenter) << "full";
        QTest::newRow("valor longo cortado") << "123.456.789.012.345,67"
                                             << int(Qt::AlignRight | Qt::AlignVCenter) << "full";
    }

    void textStaysInItsCellAndFollowsItsAlignment()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QString, where);

        // The text goes in the middle column of three. Columns 0 and 2 stay empty, so any ink
        // found there has spilled out of column 1.
        QStandardItemModel model(1, 3);
        auto *item = new QStandardItem(text);
        item->setData(alignment, Qt::TextAlignmentRole);
        model.setItem(0, 1, item);
        QTableView view;
        view.setItemDelegate(new GridDelegate(&view));
        view.setModel(&model);
        // With no grid lines, no focus and no current index, the text is the only thing the
        // delegate paints in the row.
        view.setShowGrid(false);
        view.setFocusPolicy(Qt::NoFocus);
        view.verticalHeader()->hide();
        for (int c = 0; c < 3; ++c)
            view.setColumnWidth(c, 160);
        view.resize(560, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCurrentIndex(QModelIndex());

        const QImage image = view.viewport()->grab().toImage();
        // The sample sits two pixels in from the viewport's bottom-right corner. That lies past
        // the last column (3 × 160 = 480 of a 560-wide view) and below the only row, so it shows
        // the bare viewport background.
        const QRgb background = image.pixel(view.viewport()->width() - 2,
                                            view.viewport()->height() - 2);
        const QRect cell = view.visualRect(model.index(0, 1));
        const Ink inside = inkIn(image, cell, background);
        QVERIFY2(inside.any(), "a célula não mostrou o texto");
        // Nothing spills into the neighbours.
        QVERIFY(!inkIn(image, view.visualRect(model.index(0, 0)), background).any());
        QVERIFY(!inkIn(image, view.visualRect(model.index(0, 2)), background).any());
        // Worked case: a cell at left 160 and width 160 has its middle at 240. Left text must
        // start before x 170 and end before 240. Right text must end after 309 (right edge 319)
        // and start after 240. Cut text must straddle 240.
        const int middle = cell.left() + cell.width() / 2;
        if (where == QLatin1String("left")) {
            QVERIFY(inside.first < cell.left() + 10);
            QVERIFY(inside.last < middle);
        } else if (where == QLatin1String("right")) {
            QVERIFY(inside.last > cell.right() - 10);
            QVERIFY(inside.first > middle);
        } else {
            // Cut with an ellipsis to the cell's width, inside its margins.
            QVERIFY(inside.first < middle && inside.last > middle);
        }
    }

    // The grid drawn by the delegate is the view's own, pixel for pixel: lines, alternate rows,
    // the selected row and the text beside them.
    void drawnGridMatchesTheViewsOwn()
    {
        // Each of the 18 cells gets a distinct short text, so text is painted beside every grid
        // line.
        QStandardItemModel model(6, 3);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("L%1 C%2").arg(r).arg(c)));
        }
        // Builds, shows and grabs a fresh view each call, so the two images differ only by
        // `delegateDraws`. It returns a null image when the window is never exposed; a null
        // `drawn` then fails the size comparison.
        auto grabbed = [&model](bool delegateDraws) {
            QTableView view;
            view.setItemDelegate(new GridDelegate(&view));
            view.setModel(&model);
            if (delegateDraws)
                GridDelegate::drawGridOf(&view);
            view.setAlternatingRowColors(true);
            view.setSelectionBehavior(QAbstractItemView::SelectRows);
            view.verticalHeader()->hide();
            view.verticalHeader()->setDefaultSectionSize(22);
            for (int c = 0; c < 3; ++c)
                view.setColumnWidth(c, 90 + 7 * c);
            view.resize(420, 200);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return QImage();
            // The row is selected after exposure in both passes, so both grabs include the
            // selection painting.
            view.selectRow(2);
            return view.viewport()->grab().toImage();
        };
        const QImage own = grabbed(false);
        const QImage drawn = grabbed(true);
        QVERIFY(!own.isNull());
        QCOMPARE(drawn.size(), own.size());
        // Adds one for each pixel that differs; any nonzero count fails.
        int differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x)
                differing += own.pixel(x, y) != drawn.pixel(x, y);
        }
        QCOMPARE(differing, 0);
    }

    void selectedRowUsesTheHighlight()
    {
        // Two single-cell rows; selecting row 1 leaves row 0 as the unselected reference.
        QStandardItemModel model(2, 1);
        model.setItem(0, 0, new QStandardItem(QStringLiteral("A")));
        model.setItem(1, 0, new QStandardItem(QStringLiteral("B")));
        QTableView view;
        view.setItemDelegate(new GridDelegate(&view));
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setColumnWidth(0, 120);
        view.resize(300, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.selectRow(1);
        const QImage image = view.viewport()->grab().toImage();
        const QRect selected = view.visualRect(model.index(1, 0));
        const QRect other = view.visualRect(model.index(0, 0));
        // Samples three pixels inside the right edge at mid-height, away from the one-letter text,
        // where only the row's fill shows.
        const QColor shown = image.pixelColor(selected.right() - 3, selected.center().y());
        // Allows up to 2 per channel, so small rounding in the painted fill still matches the
        // palette colour.
        auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2
                   && qAbs(a.blue() - b.blue()) <= 2;
        };
        // Either the active or the inactive highlight is accepted, since the window may not be
        // active when grabbed; the failure message prints the colour found.
        QVERIFY2(near(shown, view.palette().color(QPalette::Active, QPalette::Highlight))
                     || near(shown, view.palette().color(QPalette::Inactive, QPalette::Highlight)),
                 qPrintable(shown.name()));
        // The unselected row at the same spot must show some other colour, so the highlight
        // belongs to the selection alone.
        QVERIFY(image.pixelColor(other.right() - 3, other.center().y()) != shown);
    }

    // What a grid cell shows for each kind of column, in the pt_BR formats the screens use.
    void cellTextFollowsItsColumnFormat_data()
    {
        using F = GridColumn::Format;
        // Each row gives a format, a raw value, the text expected in the pt_BR formats, and
        // whether the cell is right-aligned.
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("right");
        // Money always shows two grouped decimals. Integer shows the value with no grouping.
        // Quantity shows only the decimals it needs (2,5; 1.200; -3,25). Date shows
        // day/month/year. A null value shows an empty text but keeps its column's right alignment.
        QTest::newRow("money grouped") << int(F::Money) << QVariant(1234.5) << "1.234,50" << true;
        QTest::newRow("code as stored") << int(F::Integer) << QVariant(12345) << "12345" << true;
        QTest::newRow("fractional stock") << int(F::Quantity) << QVariant(2.5) << "2,5" << true;
        QTest::newRow("whole stock") << int(F::Quantity) << QVariant(1200.0) << "1.200" << true;
        QTest::newRow("negative stock") << int(F::Quantity) << QVariant(-3.25) << "-3,25" << true;
        QTest::newRow("date") << int(F::Date) << QVariant(QDate(2026, 3, 9)) << "09/03/2026"
                              << false;
        QTest::newRow("text") << int(F::Text) << QVariant(QStringLiteral("ABC")) << "ABC" << false;
        QTest::newRow("null shows nothing") << int(F::Quantity) << QVariant() << "" << true;
    }
    void cellTextFollowsItsColumnFormat()
    {
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(bool, right);
        // Only the format varies between rows; the other three fields are fixed.
        const GridColumn column{QStringLiteral("c"), QStringLiteral("C"), 80,
                                GridColumn::Format(format)};
        QCOMPARE(gridCell(column, value, Qt::DisplayRole).toString(), shown);
        // Alignment is asked with an empty value, so it depends on the column's format alone.
        const int alignment = gridCell(column, {}, Qt::TextAlignmentRole).toInt();
        QCOMPARE(bool(alignment & Qt::AlignRight), right);
    }
};

QTEST_MAIN(TestGridDelegate)
#include "tst_griddelegate.moc"
