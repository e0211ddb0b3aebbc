#include "app/appstyle.h"

#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QtTest>

using namespace kav;

namespace {

// A line edit's panel drawn by `style` over a grey background, as the field would paint it.
QImage panel(QStyle *style, const QLineEdit &edit, QStyle::State state, const QPalette &palette,
             const QSize &size, Qt::LayoutDirection direction, int lineWidth)
{
    QImage image(size + QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xd4, 0xd0, 0xc8));
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = QRect(QPoint(5, 5), size);
    option.state = state;
    option.palette = palette;
    option.direction = direction;
    option.lineWidth = lineWidth;
    option.midLineWidth = 0;
    QPainter painter(&image);
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

} // namespace

class TestAppStyle : public QObject
{
    Q_OBJECT
private slots:
    // The panel copied from the cache looks as Fusion draws it, in every state, one after
    // another at the same size, so that a state drawn first never stands in for another. Only
    // the smoothing of the rounded corners may differ by one step, from being laid over the
    // background in two goes.
    void cachedPanelLooksAsFusionDrawsIt()
    {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        QVERIFY(fusion);
        LineEditPanelCache cached(QStyleFactory::create(QStringLiteral("fusion")));
        QLineEdit edit;
        QPalette plain = fusion->standardPalette();
        QPalette yellow = plain;
        yellow.setColor(QPalette::Base, Qt::yellow);
        using S = QStyle::StateFlag;
        const QStyle::State enabled = S::State_Enabled;
        struct Case
        {
            const char *name;
            QStyle::State state;
            QPalette palette;
            QSize size;
            Qt::LayoutDirection direction;
            int lineWidth;
        };
        const std::vector<Case> cases{
            {"enabled", enabled, plain, {200, 22}, Qt::LeftToRight, 1},
            {"focused", enabled | S::State_HasFocus, plain, {200, 22}, Qt::LeftToRight, 1},
            {"disabled", S::State_None, plain, {200, 22}, Qt::LeftToRight, 1},
            {"read only", enabled | S::State_ReadOnly, plain, {200, 22}, Qt::LeftToRight, 1},
            {"yellow", enabled | S::State_HasFocus, yellow, {200, 22}, Qt::LeftToRight, 1},
            {"right to left", enabled, plain, {200, 22}, Qt::RightToLeft, 1},
            {"no frame", enabled, plain, {200, 22}, Qt::LeftToRight, 0},
            {"taller", enabled, plain, {200, 30}, Qt::LeftToRight, 1},
            {"focused again", enabled | S::State_HasFocus, plain, {200, 22}, Qt::LeftToRight, 1},
        };
        QPixmapCache::clear();
        for (const Case &c : cases) {
            const QImage expected = panel(fusion.get(), edit, c.state, c.palette, c.size,
                                          c.direction, c.lineWidth);
            // Drawn twice: once into the cache, once from it.
            for (int time = 0; time < 2; ++time) {
                const QImage got =
                    panel(&cached, edit, c.state, c.palette, c.size, c.direction, c.lineWidth);
                QVERIFY2(largestDifference(expected, got) <= 1, c.name);
            }
        }
        // And the states do differ, or the comparisons above prove nothing.
        QVERIFY(largestDifference(panel(fusion.get(), edit, enabled, plain, {200, 22},
                                        Qt::LeftToRight, 1),
                                  panel(fusion.get(), edit, enabled | S::State_HasFocus, plain,
                                        {200, 22}, Qt::LeftToRight, 1))
                > 10);
    }

    // A field inside a spin box is left to the spin box, as Fusion does.
    void aSpinBoxFieldIsNotCached()
    {
        LineEditPanelCache cached(QStyleFactory::create(QStringLiteral("fusion")));
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        QDoubleSpinBox spin;
        auto *inside = spin.findChild<QLineEdit *>();
        QVERIFY(inside);
        const QPalette palette = fusion->standardPalette();
        QCOMPARE(largestDifference(panel(fusion.get(), *inside, QStyle::State_Enabled, palette,
                                         {120, 22}, Qt::LeftToRight, 1),
                                   panel(&cached, *inside, QStyle::State_Enabled, palette,
                                         {120, 22}, Qt::LeftToRight, 1)),
                 0);
    }
};

QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
