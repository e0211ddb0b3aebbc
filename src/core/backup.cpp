/*
 * Makes and restores gzip-compressed SQL dumps of one schema. A copy pipes the server's dump tool
 * into gzip, and a restore pipes gzip into the command-line client; both read the account from a
 * temporary option file. DatabaseBackup names each copy after the schema and the local time, lists
 * the copies in its folder newest first, and after each successful copy deletes all but the number
 * it keeps. A restore loads the file into a scratch schema and checks that every live table came
 * back. It then takes a fresh copy of the current state, swaps all tables with one rename, and
 * reopens the connection. The daily-copy helpers make a copy only when reachesServerLocally holds
 * and the newest copy is at least a day old.
 */
#include "core/backup.h"

#include "core/conexao.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/sql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>

namespace kav {

namespace {

// Produces exactly 19 characters, which the "{19}" in timeInName's pattern depends on.
const QString nameFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
// Serves both as the folder filter in copies() and as the ending that timeInName strips.
const QString suffix = QStringLiteral(".sql.gz");

// Tries each name in order, first on PATH and then in the fixed folders below. The first hit wins;
// when no name is found anywhere, it throws one DbError naming all of them.
QString findProgram(const QStringList &names)
{
    const QStringList extra = {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
                               QStringLiteral("/usr/sbin")};
    for (const QString &name : names) {
        QString found = QStandardPaths::findExecutable(name);
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(name, extra);
        if (!found.isEmpty())
            return found;
    }
    throw DbError(QStringLiteral("Programa não encontrado: %1. Instale o cliente do MariaDB.")
                      .arg(names.join(QStringLiteral(" ou "))));
}

// An option-file value in quotes, so '#' and blanks survive; the escapes the client reads.
QString optionValue(const QString &value)
{
    // A line break would end the option line early and leave the rest as a separate line in the
    // file, so such values are refused.
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw DbError(QStringLiteral("A senha ou o usuário do banco de dados contém uma quebra de "
                                     "linha, que as ferramentas do servidor não aceitam."));
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// The account and server for the dump and client tools, in a file only its owner reads. It
// goes away with the object.
std::unique_ptr<QTemporaryFile> writeOptionFile(const ConnectionSettings &c)
{
    // QTemporaryFile fills the XXXXXX with a unique name and deletes the file when the pointer
    // dies. Callers therefore keep the result alive until the pipeline has ended.
    auto file = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("kavelor-XXXXXX.cnf")));
    if (!file->open())
        throw DbError(QStringLiteral("Não foi possível criar o arquivo temporário de acesso: %1")
                          .arg(file->errorString()));
    // Restricted to the owner before any secret is written.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\n")
                       .arg(optionValue(c.user), optionValue(c.password));
    // A blank or whitespace-only host falls back to localhost.
    const QString host = c.host.trimmed().isEmpty() ? QStringLiteral("localhost") : c.host.trimmed();
    text += QStringLiteral("host=%1\nport=%2\n").arg(optionValue(host)).arg(c.port);
    if (!c.socket.isEmpty())
        text += QStringLiteral("socket=%1\n").arg(optionValue(c.socket));
    // Compression is requested only when reachesServerLocally is false.
    if (c.compression && !reachesServerLocally(c))
        text += QStringLiteral("compress\n");
    // The flush makes the text visible to the tools, which open the file by its name while it is
    // still held open here.
    file->write(text.toUtf8());
    file->flush();
    return file;
}

// An empty name is refused as well, since the tool would then get no schema argument.
void checkSchemaName(const QString &schema)
{
    // The dump tool would read a leading '-' as one of its options.
    if (schema.isEmpty() || schema.startsWith(u'-'))
        throw DbError(QStringLiteral("Nome de banco de dados inválido para a cópia: \"%1\"")
                          .arg(schema));
}

// The server's own words from a tool's error output, without the tool's prefix.
QString toolMessage(const QByteArray &errors)
{
    // Drops blank lines and every line that begins with "Warning"; the result is empty when
    // nothing else is left.
    QStringList lines;
    for (const QString &line : QString::fromUtf8(errors).split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("Warning")))
            lines << trimmed;
    }
    return lines.join(u'\n');
}

// A case-insensitive substring test, so any message that mentions "privilege" counts as a refusal.
bool isAccessDenied(const QString &message)
{
    return message.contains(QLatin1String("Access denied"), Qt::CaseInsensitive)
           || message.contains(QLatin1String("command denied"), Qt::CaseInsensitive)
           || message.contains(QLatin1String("privilege"), Qt::CaseInsensitive);
}

// A step that needs a right of the account: a refusal says which right and what for.
template <typename Step>
void withRight(const ConnectionSettings &c, const QString &right, const QString &purpose,
               Step step)
{
    // A refusal found in the message or the server text is rethrown as missingRight, naming the
    // user, the right, the purpose and the original message. Any other DbError is rethrown
    // unchanged, and other exception types pass through untouched.
    try {
        step();
    } catch (const DbError &error) {
        if (isAccessDenied(error.message() + u'\n' + error.serverText()))
            throw DbError(backupText::missingRight.arg(c.user, right, purpose, error.message()));
        throw;
    }
}

// Two programs joined by a pipe, watched until both end. Their error output is collected as it
// comes, so neither can stall on a full pipe.
struct Pipeline
{
    QProcess first;
    QProcess second;
    QByteArray firstErrors;
    QByteArray secondErrors;

    void run(const BackupProgress &progress, const QString &stage,
             const std::function<qint64()> &bytesSoFar)
    {
        // The pipe must be set before either process starts; the reader is started first so it is
        // running when the writer begins producing.
        first.setStandardOutputProcess(&second);
        second.start();
        first.start();
        // One failure message serves both processes; it names only the first program but carries
        // both error strings.
        if (!first.waitForStarted() || !second.waitForStarted())
            throw DbError(QStringLiteral("Não foi possível iniciar %1: %2")
                              .arg(first.program(), first.errorString() + u' '
                                                        + second.errorString()));
        // The first program gets no input, so closing its stdin gives it end of file instead of a
        // wait.
        first.closeWriteChannel();
        // Each round waits at most 50 ms per process, then drains both error outputs and reports
        // progress. The loop ends only after both processes have stopped.
        while (first.state() != QProcess::NotRunning || second.state() != QProcess::NotRunning) {
            first.waitForFinished(50);
            second.waitForFinished(50);
            firstErrors += first.readAllStandardError();
            secondErrors += second.readAllStandardError();
            if (progress)
                progress(stage, bytesSoFar ? bytesSoFar() : -1);
        }
        // Picks up error output written after the last poll.
        firstErrors += first.readAllStandardError();
        secondErrors += second.readAllStandardError();
    }

    // A crash or a nonzero exit code counts as failure.
    bool firstOk() const
    {
        return first.exitStatus() == QProcess::NormalExit && first.exitCode() == 0;
    }
    bool secondOk() const
    {
        return second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }
};

// Only base tables are listed, so views are left out; the names come sorted.
QStringList baseTables(const Sql &sql, const QString &schema)
{
    QStringList names;
    for (const QSqlRecord &row :
         sql.rows(QStringLiteral("select table_name from information_schema.tables "
                                 "where table_schema=? and table_type='BASE TABLE' "
                                 "order by table_name"),
                  {schema}))
        names << row.value(0).toString();
    return names;
}

// The scratch schemas' names derive from the live one, within the server's 64-character limit.
QString derivedSchema(const QString &schema, const QString &ending)
{
    // Truncates the live name so the result fits: a 60-character schema with "_restaurando" (12)
    // keeps 52 characters and ends at 64. Short names are kept whole.
    return schema.left(64 - ending.size()) + ending;
}

// The first line the copy decompresses to, or nothing when it is not gzip at all.
std::optional<QString> firstLineOfCopy(const QString &gzip, const QString &file)
{
    // Reads until a newline or 4096 bytes, waiting up to 5 s per chunk, then kills gzip because
    // the rest is not needed. Input that is not gzip yields no output and so gives nothing.
    QProcess reader;
    reader.start(gzip, {QStringLiteral("-dc"), QStringLiteral("--"), file});
    if (!reader.waitForStarted())
        throw DbError(QStringLiteral("Não foi possível iniciar %1").arg(gzip));
    QByteArray head;
    while (!head.contains('\n') && head.size() < 4096) {
        if (!reader.waitForReadyRead(5000))
            break;
        head += reader.readAllStandardOutput();
    }
    reader.kill();
    reader.waitForFinished();
    if (head.isEmpty())
        return std::nullopt;
    // When no newline arrived, indexOf returns -1 and left(-1) keeps the whole chunk.
    return QString::fromUtf8(head.left(head.indexOf('\n')));
}

} // namespace

// kept is clamped to at least 1, so pruning can never remove the newest copy.
DatabaseBackup::DatabaseBackup(const ConnectionSettings &connection, const QString &folder,
                               int kept)
    : m_connection(connection)
    , m_folder(QDir::cleanPath(folder))
    , m_kept(std::max(1, kept))
{
}

// A blank setting means a "backup" folder under the data directory.
QString DatabaseBackup::folderFor(const InstallationSettings &installation)
{
    const QString named = installation.backupFolder.trimmed();
    return named.isEmpty() ? joinPath(dataDirectory(), QStringLiteral("backup")) : named;
}

// For schema "loja", a name like "loja-" + stamp + "_2.sql.gz" yields stamp + "_2". The pattern
// then takes the first 19 characters as the time. Files of other schemas fail the prefix test.
std::optional<QDateTime> DatabaseBackup::timeInName(const QString &fileName) const
{
    const QString prefix = m_connection.schema + u'-';
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix))
        return std::nullopt;
    // A second copy within the same second carries "_2", "_3", … after the time.
    QString stamp = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    static const QRegularExpression repeat(QStringLiteral("^(.{19})(_\\d+)?$"));
    const QRegularExpressionMatch match = repeat.match(stamp);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime taken = QDateTime::fromString(match.captured(1), nameFormat);
    if (!taken.isValid())
        return std::nullopt;
    return taken;
}

// Files whose names do not parse are ignored. The sort puts newest first; ties go by descending
// path, which puts "…_2.sql.gz" ahead of "….sql.gz" because '_' sorts after '.'.
QList<BackupFile> DatabaseBackup::copies() const
{
    QList<BackupFile> found;
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList({QStringLiteral("*") + suffix}, QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (const auto taken = timeInName(entry.fileName()))
            found.append({entry.absoluteFilePath(), *taken, entry.size()});
    }
    std::sort(found.begin(), found.end(), [](const BackupFile &a, const BackupFile &b) {
        return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
    });
    return found;
}

// The first entry of the newest-first list.
std::optional<QDateTime> DatabaseBackup::newestCopyTime() const
{
    const QList<BackupFile> all = copies();
    if (all.isEmpty())
        return std::nullopt;
    return all.first().taken;
}

// With kept 3 and five copies, indexes 3 and 4 are deleted. A failed removal is skipped silently,
// and only removed paths are returned.
QStringList DatabaseBackup::removeOldCopies() const
{
    QStringList removed;
    const QList<BackupFile> all = copies();
    // Counts the copy just made as one of the kept ones when called from makeCopy.
    for (qsizetype i = m_kept; i < all.size(); ++i) {
        if (QFile::remove(all.at(i).path))
            removed << all.at(i).path;
    }
    return removed;
}

BackupResult DatabaseBackup::makeCopy(const BackupProgress &progress) const
{
    checkSchemaName(m_connection.schema);
    if (!QDir().mkpath(m_folder))
        throw DbError(QStringLiteral("Não foi possível criar a pasta das cópias: %1").arg(m_folder));

    // Uses local time, the same clock timeInName reads the names back in.
    const QString stamp = QDateTime::currentDateTime().toString(nameFormat);
    QString target = joinPath(m_folder, m_connection.schema + u'-' + stamp + suffix);
    // Finds the first free name, starting at _2, when a copy of the same second already exists.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = joinPath(m_folder,
                          m_connection.schema + u'-' + stamp + u'_' + QString::number(n) + suffix);
    // Written under another name first, so a copy that fails never looks like a copy.
    const QString partial = target + QStringLiteral(".parcial");

    QElapsedTimer clock;
    clock.start();
    // The option file must outlive pipe.run, which it does by staying in scope until the function
    // returns.
    const auto options = writeOptionFile(m_connection);
    Pipeline pipe;
    pipe.first.setProgram(findProgram({QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")}));
    // --single-transaction dumps from one consistent snapshot of transactional tables. The schema
    // goes last, without --databases, so the dump carries no statement that selects a database;
    // restore relies on this to aim it at the scratch schema.
    pipe.first.setArguments({QStringLiteral("--defaults-file=") + options->fileName(),
                             QStringLiteral("--single-transaction"),
                             QStringLiteral("--routines"), QStringLiteral("--triggers"),
                             QStringLiteral("--hex-blob"), QStringLiteral("--no-tablespaces"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             m_connection.schema});
    pipe.second.setProgram(findProgram({QStringLiteral("gzip")}));
    // gzip -c writes to stdout, which is redirected into the partial file.
    pipe.second.setArguments({QStringLiteral("--fast"), QStringLiteral("-c")});
    // A copy holds the whole business, password hashes included: for its owner's eyes only,
    // from its first byte.
    {
        // Creates the partial file and restricts it to its owner before gzip opens it. Truncating
        // keeps the existing file and therefore its permissions.
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw DbError(QStringLiteral("Não foi possível gravar a cópia em %1").arg(partial));
    }
    pipe.second.setStandardOutputFile(partial, QIODevice::Truncate);
    try {
        // Progress reports how far the partial file has grown so far.
        pipe.run(progress, QStringLiteral("Copiando o banco de dados %1").arg(m_connection.schema),
                 [&] { return QFileInfo(partial).size(); });
    } catch (...) {
        // Covers a failed start: no partial file is left behind.
        QFile::remove(partial);
        throw;
    }
    // Error text from both tools is joined, so a refusal reported by the dump tool is still
    // recognised.
    if (!pipe.firstOk() || !pipe.secondOk()) {
        QFile::remove(partial);
        const QString message = toolMessage(pipe.firstErrors + pipe.secondErrors);
        if (isAccessDenied(message))
            throw DbError(backupText::missingRight.arg(
                m_connection.user, QStringLiteral("SELECT, SHOW VIEW, TRIGGER e LOCK TABLES"),
                QStringLiteral("copiar o banco de dados %1").arg(m_connection.schema), message));
        throw DbError(QStringLiteral("A cópia de segurança falhou:\n%1").arg(message));
    }
    // target was chosen as a name that did not exist, so the rename only moves the finished file
    // into place.
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("Não foi possível gravar a cópia em %1").arg(target));
    }
    // Pruning runs only after a successful copy; its list of removed files is not used.
    removeOldCopies();
    // Returns the path, the size and the elapsed milliseconds.
    return {target, QFileInfo(target).size(), clock.elapsed()};
}

BackupResult DatabaseBackup::restore(const QString &file, TConexao &conexao,
                                     const BackupProgress &progress) const
{
    checkSchemaName(m_connection.schema);
    const QString fileName = QFileInfo(file).fileName();
    const QString gzip = findProgram({QStringLiteral("gzip")});
    // A path that is not a regular file skips reading and is reported as notACopy.
    const std::optional<QString> firstLine = QFileInfo(file).isFile()
                                                 ? firstLineOfCopy(gzip, file)
                                                 : std::nullopt;
    if (!firstLine
        || !(firstLine->startsWith(QLatin1String("-- MariaDB dump"))
             || firstLine->startsWith(QLatin1String("-- MySQL dump"))
             || firstLine->startsWith(QLatin1String("/*M!999999"))))
        throw DbError(backupText::notACopy.arg(fileName));

    const QString live = m_connection.schema;
    const QString scratch = derivedSchema(live, QStringLiteral("_restaurando"));
    const QString replaced = derivedSchema(live, QStringLiteral("_substituido"));
    // Opened before any query, since the scratch schema is managed through this connection.
    conexao.ensureOpen();
    const Sql sql(conexao);
    // Used at the start to clear leftovers, on success to clean up, and in the catch block.
    auto dropScratch = [&] {
        sql.exec(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(scratch)));
    };

    // The scratch schema takes the live one's character set, so the copy reads back the same.
    const auto charset = sql.firstRow(
        QStringLiteral("select default_character_set_name, default_collation_name "
                       "from information_schema.schemata where schema_name=?"),
        {live});
    // The character set and collation are inserted into the SQL unquoted, so only plain names are
    // used. Otherwise, or when the live schema has no row, the server defaults apply.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QString createScratch = QStringLiteral("create database %1").arg(quoteIdentifier(scratch));
    if (charset && plainName.match(charset->value(0).toString()).hasMatch()
        && plainName.match(charset->value(1).toString()).hasMatch())
        createScratch += QStringLiteral(" character set %1 collate %2")
                             .arg(charset->value(0).toString(), charset->value(1).toString());
    // Dropping first clears a scratch schema left behind by an earlier failed attempt.
    withRight(m_connection, QStringLiteral("CREATE e DROP em todo o servidor"),
              QStringLiteral("criar o banco temporário %1").arg(scratch), [&] {
                  dropScratch();
                  sql.exec(createScratch);
              });

    // Everything after the scratch schema exists runs inside this try, so any failure drops it
    // again.
    try {
        ConnectionSettings scratchConnection = m_connection;
        scratchConnection.schema = scratch;
        const auto options = writeOptionFile(scratchConnection);
        Pipeline pipe;
        pipe.first.setProgram(gzip);
        pipe.first.setArguments({QStringLiteral("-dc"), QStringLiteral("--"), file});
        pipe.second.setProgram(findProgram({QStringLiteral("mariadb"), QStringLiteral("mysql")}));
        // --database selects the scratch schema, and the dump names no database of its own, so its
        // statements land there.
        pipe.second.setArguments({QStringLiteral("--defaults-file=") + options->fileName(),
                                  QStringLiteral("--default-character-set=utf8mb4"),
                                  QStringLiteral("--batch"), QStringLiteral("--database=") + scratch});
        pipe.run(progress, QStringLiteral("Carregando a cópia %1").arg(fileName), {});
        // A failure in gzip itself means the file is damaged.
        if (!pipe.firstOk())
            throw DbError(backupText::damaged.arg(fileName, toolMessage(pipe.firstErrors)));
        if (!pipe.secondOk()) {
            const QString message = toolMessage(pipe.secondErrors);
            if (isAccessDenied(message))
                throw DbError(backupText::missingRight.arg(
                    m_connection.user, QStringLiteral("CREATE, INSERT e ALTER"),
                    QStringLiteral("carregar a cópia no banco temporário %1").arg(scratch),
                    message));
            throw DbError(backupText::damaged.arg(fileName, message));
        }

        if (progress)
            progress(QStringLiteral("Conferindo a cópia"), -1);
        // Every live table plus kavelor_meta must come back, compared without regard to case.
        // Extra tables in the copy are allowed and are moved in as well.
        const QStringList liveTables = baseTables(sql, live);
        const QStringList loaded = baseTables(sql, scratch);
        QStringList needed = liveTables;
        if (!needed.contains(QStringLiteral("kavelor_meta")))
            needed << QStringLiteral("kavelor_meta");
        QStringList missing;
        for (const QString &table : needed) {
            if (!loaded.contains(table, Qt::CaseInsensitive))
                missing << table;
        }
        if (!missing.isEmpty())
            throw DbError(backupText::missingTables.arg(fileName, missing.join(QStringLiteral(", "))));

        // Only a whole copy gets this far: now the state it replaces is kept first.
        const BackupResult before = makeCopy(progress);

        if (progress)
            progress(QStringLiteral("Trocando as tabelas"), -1);
        // An empty schema is created to receive the current tables during the swap.
        withRight(m_connection, QStringLiteral("CREATE e DROP em todo o servidor"),
                  QStringLiteral("criar o banco temporário %1").arg(replaced), [&] {
                      sql.exec(QStringLiteral("drop database if exists %1")
                                   .arg(quoteIdentifier(replaced)));
                      sql.exec(QStringLiteral("create database %1").arg(quoteIdentifier(replaced)));
                  });
        // Every table moves in one statement: other workstations see either the old tables or
        // the restored ones, never a mixture. Table names come from the server's own catalogue.
        QStringList moves;
        // The live tables are moved out first, so each name is free before a loaded table takes
        // it. With live tables a and b and loaded tables a, b and c, live.a and live.b go to the
        // replaced schema, then scratch a, b and c go to live.
        for (const QString &table : liveTables)
            moves << QStringLiteral("%1.%2 to %3.%2")
                         .arg(quoteIdentifier(live), quoteIdentifier(table),
                              quoteIdentifier(replaced));
        for (const QString &table : loaded)
            moves << QStringLiteral("%1.%2 to %3.%2")
                         .arg(quoteIdentifier(scratch), quoteIdentifier(table),
                              quoteIdentifier(live));
        withRight(m_connection, QStringLiteral("ALTER, DROP, CREATE e INSERT"),
                  QStringLiteral("trocar as tabelas do banco %1").arg(live), [&] {
                      // A workstation in the middle of a long statement holds its tables; the
                      // swap waits a minute for it and then gives up with nothing changed.
                      sql.exec(QStringLiteral("set session lock_wait_timeout = 60"));
                      // A rename with several pairs is a single statement, and its pairs run left
                      // to right, so the order built above holds.
                      sql.exec(QStringLiteral("rename table ") + moves.join(QStringLiteral(", ")));
                  });
        // The old tables are dropped only after the swap succeeds; the copy made just before stays
        // on disk.
        sql.exec(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(replaced)));
        dropScratch();
        // Reopening also starts a fresh session, dropping the lock_wait_timeout set above.
        conexao.close();
        conexao.open();
        // Returns the result of the copy taken before the restore, not anything about the restored
        // file.
        return before;
    } catch (...) {
        // An error during cleanup is swallowed, so the original exception is the one rethrown.
        try {
            dropScratch();
        } catch (const DbError &) {
            // The first error is the one worth telling; a leftover scratch schema is dropped on
            // the next attempt.
        }
        throw;
    }
}

// Not due when no server is reached locally; otherwise due when there is no copy yet or the newest
// is at least 86400 s old. A newest copy 23 h 59 min old (86340 s) is not yet due, and a copy
// stamped in the future gives a negative age, so it is not due either.
bool dailyCopyDue(const DatabaseBackup &backup, const ConnectionSettings &connection,
                  const QDateTime &now)
{
    // A shared server elsewhere is copied from where it runs, not by every workstation.
    if (!reachesServerLocally(connection))
        return false;
    const std::optional<QDateTime> newest = backup.newestCopyTime();
    return !newest || newest->secsTo(now) >= 24 * 60 * 60;
}

// Returns nothing when no copy is due; otherwise it returns the new copy's result, or lets
// makeCopy's DbError through.
std::optional<BackupResult> makeDailyCopyIfDue(const DatabaseBackup &backup,
                                               const ConnectionSettings &connection,
                                               const QDateTime &now, const BackupProgress &progress)
{
    if (!dailyCopyDue(backup, connection, now))
        return std::nullopt;
    return backup.makeCopy(progress);
}

// Uses the Brazilian decimal comma: 1536 gives "1,5 KB" and 1023 gives "1023 bytes". Gigabytes get
// two decimals, the other units one.
QString describeSize(qint64 bytes)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(brazil.toString(bytes / 1024.0, 'f', 1));
    if (bytes < qint64(1024) * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(brazil.toString(bytes / (1024.0 * 1024.0), 'f', 1));
    return QStringLiteral("%1 GB").arg(brazil.toString(bytes / (1024.0 * 1024.0 * 1024.0), 'f', 2));
}

} // namespace kav
