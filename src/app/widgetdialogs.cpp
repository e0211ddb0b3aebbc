/*
 * Implements the dialogs service with Qt's stock message box, input dialog and file dialogs. Every
 * dialog is parented on the visible active window, or on none. The message box maps the service's
 * buttons and icons onto Qt's and maps the pressed button back. When the box is closed without a
 * button, it falls back to a sensible answer.
 */
#include "app/widgetdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kav {

// Uses the active window only while it is visible; otherwise it returns null, so the dialog opens
// as a top-level window instead of under a hidden one.
QWidget *WidgetDialogs::parentWindow()
{
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

Dialogs::Button WidgetDialogs::message(const QString &title, const QString &text, Icon icon,
                                       Buttons buttons, Button defaultButton)
{
    // A plain message is a detailed one with no details, so both share the same button handling.
    return detailedMessage(title, text, {}, icon, buttons, defaultButton);
}

Dialogs::Button WidgetDialogs::detailedMessage(const QString &title, const QString &text,
                                               const QString &details, Icon icon,
                                               Buttons buttons, Button defaultButton)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(title);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // Maps each service button to Qt's standard button and its caption. The table's order (Yes,
    // No, OK, Cancel) is the order in which the buttons are added to the box.
    struct Choice { Button button; QMessageBox::StandardButton standard; const char *caption; };
    static const Choice choices[] = {
        {Yes, QMessageBox::Yes, "&Sim"},
        {No, QMessageBox::No, "&Não"},
        {Ok, QMessageBox::Ok, "OK"},
        {Cancel, QMessageBox::Cancel, "Cancelar"},
    };
    // A call that asks for no buttons still gets OK, so the box can always be closed.
    if (buttons == NoButton)
        buttons = Ok;
    for (const Choice &choice : choices) {
        if (!(buttons & choice.button))
            continue;
        box.addButton(choice.standard)->setText(QString::fromUtf8(choice.caption));
        if (defaultButton == choice.button)
            box.setDefaultButton(choice.standard);
    }
    const int pressed = box.exec();
    // Turns the Qt button that was pressed back into the service's own button.
    for (const Choice &choice : choices) {
        if (pressed == choice.standard)
            return choice.button;
    }
    // Closed with Esc or the window's close button.
    if (buttons & Cancel)
        return Cancel;
    // Example: a Yes/No question closed with Esc answers No, and a box with only OK answers OK.
    if (buttons & No)
        return No;
    return Ok;
}

std::optional<QString> WidgetDialogs::inputText(const QString &title, const QString &label,
                                                const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), title, label, QLineEdit::Normal,
                                               value, &ok);
    // A cancelled dialog gives no value, which keeps it apart from empty text that was accepted.
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetDialogs::openFileName(const QString &title, const QString &directory,
                                    const QString &filter)
{
    // The name is empty when the dialog is cancelled.
    return QFileDialog::getOpenFileName(parentWindow(), title, directory, filter);
}

QString WidgetDialogs::saveFileName(const QString &title, const QString &directory,
                                    const QString &filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, directory, filter);
}

} // namespace kav
