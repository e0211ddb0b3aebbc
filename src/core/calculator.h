#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class ProgramLauncher;

// The calculators tried, in order, when the installation names none.
QStringList defaultCalculators();

// Starts the calculator: the configured command line when there is one (program and arguments,
// quoted as in a shell), otherwise the first installed of the default calculators.
// Returns whether one started; the caller shows nothing either way.
bool startCalculator(const QString &configuredCommand, ProgramLauncher &launcher);

} // namespace kav
