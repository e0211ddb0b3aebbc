#include "app/shownprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace kav {

ShownProbe::ShownProbe(QWidget *window, std::function<void()> onShown)
    : QObject(window)
    , m_onShown(std::move(onShown))
{
    window->installEventFilter(this);
}

bool ShownProbe::eventFilter(QObject *, QEvent *event)
{
    // The filter sees the paint before it happens; the zero timer runs once it has finished.
    if (event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        QTimer::singleShot(0, this, [this] { m_onShown(); });
    }
    return false;
}

void quitOnceShown(QWidget *window)
{
    new ShownProbe(window, [] {
        std::fputs(kShownMarker, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace kav
