// A start-up probe for timing: once a window has painted its first frame, print a marker line
// and leave the event loop. The start-up benchmark uses it on the program and on a bare Qt
// window alike, so both are timed to the same moment.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kav {

// The environment variable that turns the probe on for the sign-in window. Read once, at start.
inline constexpr char kExitWhenShownVariable[] = "KAVELOR_EXIT_WHEN_SHOWN";

// The line printed on standard output when the window is shown.
inline constexpr char kShownMarker[] = "kavelor: janela exibida";

class ShownProbe : public QObject
{
    Q_OBJECT
public:
    // Watches `window`; after its first paint has finished, calls `onShown` once.
    ShownProbe(QWidget *window, std::function<void()> onShown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onShown;
    bool m_seen = false;
};

// Prints the marker on standard output and quits the application once `window` is shown.
void quitOnceShown(QWidget *window);

} // namespace kav
