#pragma once

#include "core/backup.h"

#include <optional>

namespace kav {

class Dialogs;
class TConexao;

// The daily copy at start-up, before the sign-in window: made with a progress dialog when it is
// due. A failure is told and never stops the program. Returns the copy made, if any.
std::optional<BackupResult> runDailyCopy(TConexao &conexao,
                                         const InstallationSettings &installation,
                                         Dialogs &dialogs, const QDateTime &now);

} // namespace kav
