// The database copy and its restore against the same work done from the command line:
// mariadb-dump piped into gzip, and gzip -dc piped into the mariadb client.
//   bench_backup SOCKET SCHEMA [ROUNDS]
#include "core/backup.h"
#include "core/conexao.h"
#include "core/errors.h"
#include "core/sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace kav;

namespace {

// Takes the timings by value, so sorting leaves the caller's list in its order; an even count
// averages the two middle values, e.g. {1.0, 3.0, 2.0, 5.0} sorts to {1, 2, 3, 5} and gives (2 +
// 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The command line's pipeline; the values go to bash as its positional arguments.
double timedShell(const QString &script, const QStringList &values)
{
    QElapsedTimer clock;
    clock.start();
    QProcess shell;
    // With bash -c the word after the script becomes $0, so "bench" fills it and the values land
    // in $1, $2, $3 in order; the script quotes each one, so a path with spaces stays one
    // argument.
    shell.start(QStringLiteral("bash"),
                QStringList{QStringLiteral("-c"), script, QStringLiteral("bench")} + values);
    // A timeout of -1 waits as long as the pipeline runs, and the timing includes starting bash
    // itself.
    shell.waitForFinished(-1);
    // Without pipefail, bash reports the status of the pipeline's last command (gzip for the copy,
    // mariadb for the load).
    if (shell.exitCode() != 0)
        throw DbError(QString::fromUtf8(shell.readAllStandardError()));
    return clock.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "uso: bench_backup SOCKET SCHEMA [ROUNDS]\n";
        return 2;
    }
    const QString socket = args.at(1);
    const QString schema = args.at(2);
    // Three rounds by default; toInt turns text that is not a number into 0.
    const int rounds = args.value(3, QStringLiteral("3")).toInt();
    QTextStream out(stdout);
    try {
        InstallationSettings installation;
        installation.user = QStringLiteral("root");
        installation.socket = socket;
        TConexao conexao(installation);
        ConnectionSettings settings = installation.builtInConnection();
        settings.schema = schema;
        conexao.setSettings(settings);
        conexao.open();
        // Both copies, the program's and the command line's, go into this folder, which is removed
        // when it goes out of scope at the end of the try block.
        QTemporaryDir folder;
        const DatabaseBackup backup(settings, folder.path(), 1000);

        std::vector<double> ours, theirs, restoreOurs, loadTheirs;
        QString lastCopy;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer clock;
            clock.start();
            // Each round replaces lastCopy, so only the final round's file is restored below; the
            // program and the command line take turns within a round.
            lastCopy = backup.makeCopy().path;
            ours.push_back(clock.elapsed() / 1000.0);
            // The command line's copy always goes to the same file name and overwrites the
            // previous round's.
            theirs.push_back(timedShell(
                QStringLiteral("mariadb-dump --no-defaults --socket=\"$1\" -uroot "
                               "--single-transaction --routines --triggers --hex-blob "
                               "--no-tablespaces --default-character-set=utf8mb4 \"$2\" "
                               "| gzip --fast -c > \"$3\""),
                {socket, schema, folder.filePath(QStringLiteral("linha.sql.gz"))}));
        }
        const Sql sql(conexao);
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer clock;
            clock.start();
            // Every round restores the same file, the last copy made above.
            backup.restore(lastCopy, conexao);
            restoreOurs.push_back(clock.elapsed() / 1000.0);
            // The command-line load goes into a separate, freshly created database, dropped first
            // in case an earlier failed run left it behind, with the character set the dump was
            // asked to use.
            sql.exec(QStringLiteral("drop database if exists bench_carga"));
            sql.exec(QStringLiteral("create database bench_carga character set utf8mb4 "
                                    "collate utf8mb4_unicode_ci"));
            loadTheirs.push_back(timedShell(
                QStringLiteral("gzip -dc \"$2\" | mariadb --no-defaults --socket=\"$1\" -uroot "
                               "--default-character-set=utf8mb4 bench_carga"),
                {socket, lastCopy}));
            // Dropped after each load, outside the timing.
            sql.exec(QStringLiteral("drop database bench_carga"));
        }
        // A ratio above 1 means the program was slower: 3.00 s against 2.00 s prints 1.50.
        out << QStringLiteral("copy:    program %1 s, command line %2 s, ratio %3 (file %4)\n")
                   .arg(median(ours), 0, 'f', 2)
                   .arg(median(theirs), 0, 'f', 2)
                   .arg(median(ours) / median(theirs), 0, 'f', 2)
                   .arg(describeSize(QFileInfo(lastCopy).size()));
        out << QStringLiteral("restore: program %1 s (load, check, copy of the state replaced, "
                              "swap), command line load %2 s, ratio %3\n")
                   .arg(median(restoreOurs), 0, 'f', 2)
                   .arg(median(loadTheirs), 0, 'f', 2)
                   .arg(median(restoreOurs) / median(loadTheirs), 0, 'f', 2);
        return 0;
    } catch (const DbError &error) {
        QTextStream(stderr) << "bench_backup: " << error.message() << "\n";
        return 1;
    }
}
