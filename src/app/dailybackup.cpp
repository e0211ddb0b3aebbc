/*
 * Makes the start-up copy of the database only when one is due, showing its progress in a dialog.
 * A database error is turned into a warning, so the program goes on without a copy.
 */
#include "app/dailybackup.h"

#include "app/backupprogress.h"
#include "core/conexao.h"
#include "core/dialogs.h"
#include "core/errors.h"

namespace kav {

std::optional<BackupResult> runDailyCopy(TConexao &conexao,
                                         const InstallationSettings &installation,
                                         Dialogs &dialogs, const QDateTime &now)
{
    const QString title = QStringLiteral("Cópia de Segurança");
    try {
        const DatabaseBackup backup(conexao.settings(), DatabaseBackup::folderFor(installation),
                                    installation.backupsKept);
        // No copy is due at this moment, so no dialog is shown and the caller gets no result.
        if (!dailyCopyDue(backup, conexao.settings(), now))
            return std::nullopt;
        BackupProgressDialog progress(QStringLiteral("Cópia de segurança diária"));
        return backup.makeCopy(progress.callback());
    } catch (const DbError &error) {
        dialogs.warn(title, QStringLiteral("A cópia de segurança diária não pôde ser feita. "
                                           "O programa continua normalmente.\n\n%1")
                                .arg(error.message()));
        return std::nullopt;
    }
}

} // namespace kav
