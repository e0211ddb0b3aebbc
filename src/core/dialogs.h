#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kav {

// Every message box, question, input box and file dialog of the system goes through this
// interface, so the screens stay testable: tests hand in a scripted double.
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum Button { NoButton = 0, Ok = 1, Yes = 2, No = 4, Cancel = 8 };
    using Buttons = int;

    virtual ~Dialogs() = default;

    // Shows a modal message and returns the button pressed.
    virtual Button message(const QString &title, const QString &text, Icon icon,
                           Buttons buttons = Ok, Button defaultButton = NoButton) = 0;
    // The text input box; nothing when the user cancels.
    virtual std::optional<QString> inputText(const QString &title, const QString &label,
                                             const QString &value = {}) = 0;
    // File dialogs; an empty text when the user cancels.
    virtual QString openFileName(const QString &title, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &directory,
                                 const QString &filter) = 0;
    // A message with details the user can unfold (the server's own text behind our sentence).
    // Without an override the details follow the text.
    virtual Button detailedMessage(const QString &title, const QString &text,
                                   const QString &details, Icon icon, Buttons buttons = Ok,
                                   Button defaultButton = NoButton);

    // The application's standard error box: the data layer's message, with its details when
    // there are any.
    void showError(const QString &text, const QString &details = {});

    // Conveniences for the common shapes.
    void inform(const QString &title, const QString &text);
    void warn(const QString &title, const QString &text);
    bool ask(const QString &title, const QString &text, Button defaultButton = Yes);

    static QString errorBoxTitle();
};

} // namespace kav
