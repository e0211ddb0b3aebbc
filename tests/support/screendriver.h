#pragma once

#include <QString>
#include <Qt>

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

} // namespace kav::test
