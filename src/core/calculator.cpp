/*
 * Starts a calculator through a ProgramLauncher: the configured command line when one is set,
 * otherwise the first installed program from a fixed list.
 */
#include "core/calculator.h"

#include "core/programlauncher.h"

#include <QProcess>

namespace kav {

QStringList defaultCalculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"), QStringLiteral("xcalc")};
}

bool startCalculator(const QString &configuredCommand, ProgramLauncher &launcher)
{
    if (!configuredCommand.trimmed().isEmpty()) {
        QStringList arguments = QProcess::splitCommand(configuredCommand);
        // A command that splits into no words has no program to start, so nothing runs and false
        // is returned.
        if (arguments.isEmpty())
            return false;
        const QString program = arguments.takeFirst();
        return launcher.startDetached(program, arguments);
    }
    // Only the first installed candidate is started; if that start fails, the later ones are not
    // tried.
    for (const QString &program : defaultCalculators()) {
        if (launcher.isInstalled(program))
            return launcher.startDetached(program, {});
    }
    return false;
}

} // namespace kav
