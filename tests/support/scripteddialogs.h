#pragma once

#include "core/dialogs.h"

#include <QList>
#include <QStringList>

namespace kav::test {

struct RecordedMessage
{
    QString title;
    QString text;
    Dialogs::Icon icon;
    Dialogs::Buttons buttons;
    Dialogs::Button defaultButton;
    // What the box offered to unfold; empty for a plain message.
    QString details;
};

// The dialogs service for tests: records every message and answers from a script.
class ScriptedDialogs : public Dialogs
{
public:
    Button message(const QString &title, const QString &text, Icon icon, Buttons buttons,
                   Button defaultButton) override;
    std::optional<QString> inputText(const QString &title, const QString &label,
                                     const QString &value) override;
    Button detailedMessage(const QString &title, const QString &text, const QString &details,
                           Icon icon, Buttons buttons, Button defaultButton) override;
    QString openFileName(const QString &title, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(const QString &title, const QString &directory,
                         const QString &filter) override;

    // Answers given to message() in order; when none is left the default button (or OK) is.
    QList<Button> answers;
    // Answers for the input box (nothing means Cancel) and the file dialogs.
    QList<std::optional<QString>> inputs;
    QStringList fileNames;

    QList<RecordedMessage> messages;
    QStringList inputPrompts;

    QStringList texts() const;
    void clear();
};

} // namespace kav::test
