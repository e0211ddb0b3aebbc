/*
 * Answers the Dialogs calls from lists a test fills beforehand and records what was asked.
 * Messages are answered from a queue of buttons, prompts from a queue of inputs, and file choices
 * from a queue of names. texts and clear let a test read and reset the record.
 */
#include "support/scripteddialogs.h"

namespace kav::test {

Dialogs::Button ScriptedDialogs::message(const QString &title, const QString &text, Icon icon,
                                         Buttons buttons, Button defaultButton)
{
    // A plain message is recorded as a detailed one with empty details.
    return detailedMessage(title, text, {}, icon, buttons, defaultButton);
}

Dialogs::Button ScriptedDialogs::detailedMessage(const QString &title, const QString &text,
                                                 const QString &details, Icon icon,
                                                 Buttons buttons, Button defaultButton)
{
    messages.append({title, text, icon, buttons, defaultButton, details});
    // Answers are used first in, first out, one per message.
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With no answer queued, the default button is returned, or Ok when there is none.
    return defaultButton != NoButton ? defaultButton : Ok;
}

std::optional<QString> ScriptedDialogs::inputText(const QString &title, const QString &label,
                                                  const QString &)
{
    inputPrompts << title + QStringLiteral(": ") + label;
    // The prompt is recorded whether or not an input is queued; with none, nullopt is returned.
    return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString &, const QString &, const QString &)
{
    // Open and save take names from one shared queue; an empty QString is returned once it runs
    // out.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedDialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const RecordedMessage &m : messages)
        result << m.text;
    return result;
}

void ScriptedDialogs::clear()
{
    // Only what was recorded is cleared; queued answers, inputs and file names stay.
    messages.clear();
    inputPrompts.clear();
}

} // namespace kav::test
