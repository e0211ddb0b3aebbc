#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace kav {

// Starts outside programs. Screens receive it instead of calling QProcess themselves, so tests
// hand in a recording double and never start a real program.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // Starts a program in its own process, not waiting for it; false when it could not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Opens a file with the program the desktop associates with it.
    virtual bool openWithDesktop(const QString &file) = 0;
    // Opens a web page (http or https only) in the desktop's browser; false when it could not.
    virtual bool openWebPage(const QUrl &address) = 0;
    // Whether the program is found on the search path (or is an executable path).
    virtual bool isInstalled(const QString &program) const = 0;
};

// The real launcher: QProcess, the desktop's file associations and the search path.
class SystemLauncher : public ProgramLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool openWithDesktop(const QString &file) override;
    bool openWebPage(const QUrl &address) override;
    bool isInstalled(const QString &program) const override;
};

} // namespace kav
