/*
 * Declares the widget-based implementation of the dialogs service. Its overrides cover messages,
 * text input and choosing files to open or save.
 */
#pragma once

#include "core/dialogs.h"

class QWidget;

namespace kav {

// The dialogs service on real widgets.
class WidgetDialogs : public Dialogs
{
public:
    Button message(const QString &title, const QString &text, Icon icon, Buttons buttons,
                   Button defaultButton) override;
    std::optional<QString> inputText(const QString &title, const QString &label,
                                     const QString &value) override;
    QString openFileName(const QString &title, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(const QString &title, const QString &directory,
                         const QString &filter) override;
    Button detailedMessage(const QString &title, const QString &text, const QString &details,
                           Icon icon, Buttons buttons, Button defaultButton) override;

private:
    // The window that each dialog is parented on: the active window if it is visible, else none.
    static QWidget *parentWindow();
};

} // namespace kav
