/*
 * Sends keys and mouse clicks as a user would, each aimed at a given widget or at whatever holds
 * the focus.
 */
#include "support/screendriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace kav::test {

namespace {

void typeChars(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // ASCII goes through QTest::keyClick; any other character goes as an unknown key whose
        // event carries the text.
        if (c.unicode() < 128)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), {});
    }
}

} // namespace

void typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY2(edit, "no edit to type into");
    edit->setFocus();
    // Selecting all and pressing Backspace empties the edit through the same key handling a user
    // triggers; the text is then typed at its start.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    edit->setCursorPosition(0);
    typeChars(edit, text);
}

void typeText(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the focus");
    typeChars(focused, text);
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the focus");
    QTest::keyClick(focused, Qt::Key(key), modifiers);
    // A second round delivers events posted while the first round ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void doubleClickRow(QTableView *grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // The single click first selects the row that the double-click then opens.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QString nameOf(const QWidget *widget)
{
    return widget ? widget->objectName() : QStringLiteral("<nothing>");
}

} // namespace kav::test
