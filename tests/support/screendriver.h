#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <Qt>

#include <functional>

class QLineEdit;
class QTableView;
class QWidget;

namespace kav::test {

// Driving screens as a user does, with the keyboard and the mouse.

// Empties the edit and types the text into it. QTest types ASCII only; an accented letter goes
// as a key event carrying its text.
void typeInto(QLineEdit *edit, const QString &text);
// Types the text into whatever has the focus.
void typeText(const QString &text);
// Sends a key to whatever has the focus and lets the steps it starts run.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks a row of the grid and then double-clicks it, as a user opens a row.
void doubleClickRow(QTableView *grid, int row, int column = 1);
// The widget's name, for messages; "<nothing>" for none.
QString nameOf(const QWidget *widget);

// Runs the actions once a window of the given kind is shown (the modal dialog the next step
// opens), and closes it if they did not. It polls without waiting, so it never blocks the step
// that opens the window; the poll lives as long as the owner.
template<typename Window>
void onWindow(QObject *owner, const std::function<void(Window &)> &actions, bool *ran)
{
    *ran = false;
    auto *poll = new QTimer(owner);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, actions, ran] {
        Window *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<Window *>(w); d && d->isVisible())
                shown = d;
        }
        if (!shown)
            return;
        poll->stop();
        poll->deleteLater();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(shown));
            QTRY_VERIFY(shown->isActiveWindow());
            *ran = true;
            actions(*shown);
        }();
        // Never leave the modal run waiting, whatever failed above.
        if (shown->isVisible())
            shown->close();
    });
    poll->start();
}

} // namespace kav::test
