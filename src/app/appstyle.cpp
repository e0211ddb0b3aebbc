/*
 * A proxy style that caches the panel of a line edit. For a QLineEdit drawn by Fusion outside a
 * spin box, drawPrimitive paints PE_PanelLineEdit once into a transparent pixmap placed at the
 * origin and stores it in QPixmapCache under a key built from the panel's size, state, direction,
 * frame widths, features, palette and device pixel ratio. Later calls copy that pixmap instead of
 * painting again. Any other element, style, widget or transformed painter goes straight to the
 * base style. useAppStyle installs this style for the whole application.
 */
#include "app/appstyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>

namespace kav {

LineEditPanelCache::LineEditPanelCache(QStyle *base)
    : QProxyStyle(base)
{
}

void LineEditPanelCache::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                       QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // The painter must be at most translated: the pixmap is copied to the panel's top-left corner,
    // so under a scale or rotation it would not match the panel the base style would draw.
    const bool cacheable =
        element == PE_PanelLineEdit && frame && qobject_cast<const QLineEdit *>(widget)
        // Inside a spin box Fusion leaves the panel to the spin box.
        && !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())
        && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
        && !option->rect.isEmpty() && painter->transform().type() <= QTransform::TxTranslate;
    if (!cacheable) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The key holds the ratio because the pixmap is made in device pixels: a 200x30 panel at ratio
    // 2 gets a 400x60 pixmap.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("kav-lineedit-%1x%2-%3-%4-%5-%6-%7-%8-%9")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(uint(option->state))
                            .arg(int(option->direction))
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(uint(frame->features))
                            .arg(option->palette.cacheKey())
                            .arg(ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(option->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        // A transparent start keeps the area outside the rounded corners showing whatever lies
        // beneath.
        panel.fill(Qt::transparent);
        QStyleOptionFrame moved(*frame);
        // The panel is drawn at the origin so one cached copy serves a field at any position.
        moved.rect = QRect(QPoint(0, 0), option->rect.size());
        QPainter onPanel(&panel);
        QProxyStyle::drawPrimitive(element, &moved, &onPanel, widget);
        onPanel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(option->rect.topLeft(), panel);
}

void useAppStyle()
{
    // With no base given, QProxyStyle wraps the application's default style, and QApplication
    // takes ownership of the new style.
    QApplication::setStyle(new LineEditPanelCache);
}

} // namespace kav
