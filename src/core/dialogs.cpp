/*
 * Builds the shared convenience calls of Dialogs on its pure virtual message, so a double that
 * scripts message also answers showError, inform, warn and ask.
 */
#include "core/dialogs.h"

namespace kav {

QString Dialogs::errorBoxTitle()
{
    return QStringLiteral("Kavelor");
}

Dialogs::Button Dialogs::detailedMessage(const QString &title, const QString &text,
                                         const QString &details, Icon icon, Buttons buttons,
                                         Button defaultButton)
{
    // Unless overridden, the details follow the text after a blank line, so they are always
    // visible.
    return message(title, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details,
                   icon, buttons, defaultButton);
}

void Dialogs::showError(const QString &text, const QString &details)
{
    if (details.isEmpty())
        message(errorBoxTitle(), text, Icon::Critical, Ok, Ok);
    else
        detailedMessage(errorBoxTitle(), text, details, Icon::Critical, Ok, Ok);
}

void Dialogs::inform(const QString &title, const QString &text)
{
    message(title, text, Icon::Information, Ok, Ok);
}

void Dialogs::warn(const QString &title, const QString &text)
{
    message(title, text, Icon::Warning, Ok, Ok);
}

bool Dialogs::ask(const QString &title, const QString &text, Button defaultButton)
{
    // Any button other than Yes, whatever the box returns, counts as a no.
    return message(title, text, Icon::Question, Yes | No, defaultButton) == Yes;
}

} // namespace kav
