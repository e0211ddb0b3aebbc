#pragma once

#include <QProxyStyle>

namespace kav {

// The platform's style, with one thing done faster: a line edit's panel (its frame with rounded,
// smoothed corners) is drawn once per size, state and palette and then copied. Every key typed
// into a field repaints the field, and drawing that frame was a third of a keystroke's painting.
// Only over Fusion, whose panel depends on nothing but those; any other style draws as it does.
class LineEditPanelCache : public QProxyStyle
{
    Q_OBJECT
public:
    explicit LineEditPanelCache(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// Makes the application's style the platform's own under the cache above.
void useAppStyle();

} // namespace kav
