#include "core/dialogs.h"

namespace kav {

QString Dialogs::errorBoxTitle()
{
    return QStringLiteral("Kavelor");
}

void Dialogs::showError(const QString &text)
{
    message(errorBoxTitle(), text, Icon::Critical, Ok, Ok);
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
    return message(title, text, Icon::Question, Yes | No, defaultButton) == Yes;
}

} // namespace kav
