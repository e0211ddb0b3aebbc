#pragma once

#include <QString>

namespace kav {

class Dialogs;
class ProgramLauncher;
struct InstallationSettings;

// Where the remote-support program (Ammy Admin) is kept: "ATUALIZACAO/" in the data directory.
QString remoteSupportFolder();
// The program's file in that folder.
QString remoteSupportFile(const QString &folder = remoteSupportFolder());

enum class RemoteSupportOutcome {
    NotConfigured,    // no download address or no expected SHA-256 in the settings
    Declined,         // the user did not want to download it
    NoConnection,     // the download server could not be reached
    DownloadFailed,   // the server answered with an error, or the file could not be written
    ChecksumMismatch, // the file did not match the expected SHA-256 and was deleted
    Started,
    StartFailed,
};

// The F12 tool: downloads the remote-support program when it is missing (after asking), checks
// its SHA-256 against the settings and starts it. The download blocks the caller until it ends.
// A file whose checksum does not match is deleted, never run.
RemoteSupportOutcome runRemoteSupport(Dialogs &dialogs, const InstallationSettings &settings,
                                      ProgramLauncher &launcher,
                                      const QString &folder = remoteSupportFolder());

} // namespace kav
