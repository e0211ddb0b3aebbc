/*
 * Carries out ProgramLauncher's requests with Qt: a detached QProcess, the desktop's URL handler
 * and a search-path lookup, each reporting failure as false rather than throwing.
 */
#include "core/programlauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kav {

bool SystemLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool SystemLauncher::openWithDesktop(const QString &file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool SystemLauncher::openWebPage(const QUrl &address)
{
    // A page, never a local file or another program's scheme.
    const QString scheme = address.scheme().toLower();
    // An invalid address, or any scheme other than http or https (file included), is refused
    // before the desktop sees it.
    if (!address.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(address);
}

bool SystemLauncher::isInstalled(const QString &program) const
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace kav
