#pragma once

#include "core/appcontext.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace kav {

// A kind of working screen the main window can open: at most one of each is open at a time.
struct ScreenKind
{
    QString className;
    QString caption;
    // The catalogue action whose profile permission the screen needs, if any.
    QString actionName;
    // Only profile "1" may open it.
    bool administratorsOnly = false;
    // A second command while it is open brings it forward (the vehicles screen leaves it be).
    bool raiseWhenOpen = true;
    std::function<QWidget *(AppContext)> create;
    // The refusal shown to other profiles when only profile "1" may open it; empty means the
    // company registry's.
    QString administratorsOnlyText = {};
};

// The ribbon's buttons in their places, whether or not their screen is built.
struct RibbonEntry
{
    QString tab;
    QString group;
    QString caption;
    QString className;
    QChar symbol;
    QColor color;
};

const QList<RibbonEntry> &ribbonLayout();
// Every screen kind the program has. A new screen is added here and nowhere else.
const QList<ScreenKind> &screenKinds();
const ScreenKind *screenKind(const QString &className);

} // namespace kav
