#pragma once

#include "core/settings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kav {

class TConexao;

// One copy of the database in the backup folder.
struct BackupFile
{
    QString path;
    QDateTime taken;  // from its name, local time
    qint64 bytes = 0;
};

// What a finished copy reports.
struct BackupResult
{
    QString path;
    qint64 bytes = 0;
    qint64 milliseconds = 0;
};

// Told what is happening while a copy or a restore runs: a short caption and, while a copy is
// written, the bytes written so far (-1 when unknown). The dialog keeps itself alive from here.
using BackupProgress = std::function<void(const QString &stage, qint64 bytes)>;

namespace backupText {
inline const QString notACopy = QStringLiteral(
    "O arquivo %1 não é uma cópia de segurança do banco de dados; nada foi alterado.");
inline const QString damaged = QStringLiteral(
    "A cópia %1 está danificada ou incompleta e não pode ser restaurada; nada foi alterado.\n%2");
inline const QString missingTables = QStringLiteral(
    "A cópia %1 não contém todas as tabelas do sistema (faltam: %2); nada foi alterado.");
inline const QString missingRight = QStringLiteral(
    "A conta \"%1\" do banco de dados não tem o direito %2, necessário para %3.\n"
    "Mensagem do servidor: %4");
} // namespace backupText

// Copies of one schema, made with the server's own dump tool and gzip, and their safe restore.
// The account's password reaches the tools through an option file only its owner can read,
// never through the command line.
class DatabaseBackup
{
public:
    DatabaseBackup(const ConnectionSettings &connection, const QString &folder, int kept);

    // The folder the settings name, or backup/ under the data directory.
    static QString folderFor(const InstallationSettings &installation);

    // A consistent copy of the whole schema (routines and triggers too) into a new file named
    // by the date and time. A copy that fails leaves no file behind. Throws DbError.
    BackupResult makeCopy(const BackupProgress &progress = {}) const;

    // The copies of this schema in the folder, newest first.
    QList<BackupFile> copies() const;
    std::optional<QDateTime> newestCopyTime() const;
    // Removes the oldest copies beyond the number kept; returns the paths removed.
    QStringList removeOldCopies() const;

    // Loads the copy into a scratch schema and checks it; only when it is whole is a copy of
    // the current state made and every table swapped in with one RENAME TABLE. The connection
    // is reopened afterwards. Throws DbError, with nothing changed, for a damaged or foreign
    // file. Returns the copy made of the state replaced.
    BackupResult restore(const QString &file, TConexao &conexao,
                         const BackupProgress &progress = {}) const;

    QString folder() const { return m_folder; }
    QString schema() const { return m_connection.schema; }

    // The date and time in a copy's file name, when the name is one of ours for this schema.
    std::optional<QDateTime> timeInName(const QString &fileName) const;

private:
    ConnectionSettings m_connection;
    QString m_folder;
    int m_kept;
};

// Whether the daily copy is due: the settings reach a server on this machine and the newest copy
// is older than 24 hours (or there is none).
bool dailyCopyDue(const DatabaseBackup &backup, const ConnectionSettings &connection,
                  const QDateTime &now);

// The daily copy at start-up: made when the settings reach a server on this machine and the
// newest copy is older than 24 hours. Returns the copy made, or nothing when none was due.
// Throws DbError when the copy fails.
std::optional<BackupResult> makeDailyCopyIfDue(const DatabaseBackup &backup,
                                               const ConnectionSettings &connection,
                                               const QDateTime &now,
                                               const BackupProgress &progress = {});

// "1,5 MB" and the like, for the messages.
QString describeSize(qint64 bytes);

} // namespace kav
