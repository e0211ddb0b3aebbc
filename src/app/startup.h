#pragma once

#include <QStringList>

namespace kav {

// What the command line asked for.
struct StartOptions
{
    bool setup = false;   // create or upgrade the schema and the first administrator, then stop
    bool demo = false;    // also load the demonstration data
    int scale = 0;        // also top the registries up to scale × 10,000 clients
    bool help = false;
    QString error;
};

StartOptions parseStartOptions(const QStringList &arguments);

// The setup run of the command line (no windows). Returns the process exit code.
int runSetup(const StartOptions &options);

// The interactive program: main window, connection, sign-in, message loop.
int runInteractive();

} // namespace kav
