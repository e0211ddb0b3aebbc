#pragma once

#include <QString>

namespace kav {

// The one fixed data directory of the installation: ~/.local/share/kavelor (XDG), or the folder
// named by KAVELOR_HOME. It holds the fallback settings files, the pictures, the remote-support
// download and, for a private server, its data.
QString dataDirectory();

// The folder of the running executable, where the settings files are looked for first.
QString programDirectory();

// Appends a file name to a folder.
QString joinPath(const QString &folder, const QString &name);

} // namespace kav
