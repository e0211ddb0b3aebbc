/*
 * Resolves the folders the program uses: KAVELOR_HOME, when set and not empty, wins over the
 * per-user generic data location plus kavelor, and both are returned cleaned.
 */
#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kav {

QString dataDirectory()
{
    const QString overridden = qEnvironmentVariable("KAVELOR_HOME");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/kavelor"));
}

QString programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QString joinPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

} // namespace kav
