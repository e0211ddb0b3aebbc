/*
 * Exercises DatabaseBackup and makeDailyCopyIfDue against a live server, with a fresh
 * TestEnvironment and an emptied temporary folder before each test. The round-trip test loads demo
 * data and snapshots every table with CHECKSUM TABLE. It then makes a gzip copy, changes rows,
 * restores, and compares the snapshots. The restore must keep a copy of the state it replaced, and
 * it must leave no schema named after the live one plus an underscore. Damaged, foreign or
 * incomplete files must fail with a DbError that names the cause, and must change nothing. Other
 * tests cover the once-a-day rule, pruning to the retention limit, account rights with an awkward
 * password, and size text.
 */
#include "core/backup.h"
#include "core/errors.h"
#include "core/sql.h"
#include "db/demodata.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// Every base table's CHECKSUM TABLE, keyed by name.
QMap<QString, QString> checksums(const Sql &sql, const QString &schema)
{
    // Only base tables are summed, so views are left out. Two maps from different moments can be
    // compared with == and differ as soon as any table's content differs.
    QMap<QString, QString> sums;
    for (const QSqlRecord &row :
         sql.rows(QStringLiteral("select table_name from information_schema.tables "
                                 "where table_schema=? and table_type='BASE TABLE'"),
                  {schema})) {
        const QString table = row.value(0).toString();
        // Identifiers are quoted because they are pasted into the statement text; CHECKSUM TABLE
        // takes no placeholders.
        const auto sum = sql.firstRow(QStringLiteral("checksum table %1.%2")
                                          .arg(quoteIdentifier(schema), quoteIdentifier(table)));
        // CHECKSUM TABLE answers with the table name in column 0 and the checksum in column 1. The
        // firstRow result is used without a check, so a missing row is not handled here.
        sums.insert(table, sum->value(1).toString());
    }
    return sums;
}

// Filters in the client with startsWith rather than with LIKE, so the underscore in a prefix such
// as schema plus "_" matches only itself and not any character.
QStringList schemasLike(const Sql &sql, const QString &prefix)
{
    QStringList names;
    for (const QSqlRecord &row : sql.rows(QStringLiteral("select schema_name from "
                                                         "information_schema.schemata")))
        if (row.value(0).toString().startsWith(prefix))
            names << row.value(0).toString();
    return names;
}

// Changes rows in several tables, the way a day's work would.
void changeRows(const Sql &sql)
{
    // QVERIFY returns only from this helper, so a failure here does not stop the caller. A count
    // of zero would mean the demo data lacks the rows that the checksum comparison depends on.
    QVERIFY(sql.execute(QStringLiteral("update cadcliente set cliente=concat(cliente,' X')")) > 0);
    QVERIFY(sql.execute(QStringLiteral("update cadprod set punit=punit+1")) > 0);
    // The insert changes a table that neither update touches, so more than one table's checksum
    // moves.
    sql.exec(QStringLiteral("insert into cadbanco (banco) values ('BANCO NOVO')"));
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Runs the system gzip with -c so the compressed stream comes out on standard output. Closing the
// write channel sends end of input, without which gzip would not finish. gzip must be on the PATH,
// and waitForFinished uses its default timeout.
QByteArray gzipped(const QByteArray &text)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c")});
    gzip.write(text);
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

// Writes a placeholder named schema, hyphen, timestamp, then .sql.gz, for example
// schema-…_08-00-00.sql.gz for a copy taken at 08:00. Its content is not a dump, so only tests
// that read the time from the name can use it.
void touchCopy(const QString &folder, const QString &schema, const QDateTime &taken)
{
    writeFile(QDir(folder).filePath(schema + u'-' + taken.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
                                    + QStringLiteral(".sql.gz")),
              QByteArray("old"));
}

} // namespace

// m_env is rebuilt for each test and released after it, while the one m_folder is emptied and
// recreated before each test.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        QVERIFY(m_folder.isValid());
        // removeRecursively deletes the folder itself, so mkpath must recreate it. Each test
        // therefore starts with an empty copy folder at the same path.
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }
    void cleanup() { m_env.reset(); }

    void restoreBringsBackEveryTable()
    {
        Sql sql(*m_env->conexao);
        loadDemoData(*m_env->conexao);
        const QString schema = m_env->conexao->settings().schema;
        const auto before = checksums(sql, schema);
        // More than ten tables shows the demo data really loaded, so equal checksums later carry
        // weight.
        QVERIFY(before.size() > 10);

        // The last argument is the retention limit: oldestCopiesGoPastTheLimit passes 3 and
        // expects exactly three copies kept.
        const DatabaseBackup backup(m_env->conexao->settings(), m_folder.path(), 30);
        const BackupResult copy = backup.makeCopy();
        // Copy names begin with the schema and a hyphen, the pattern touchCopy imitates and
        // copies() is shown to filter by.
        QVERIFY(QFileInfo(copy.path).fileName().startsWith(schema + u'-'));
        // The byte count reported must equal the size on disk.
        QCOMPARE(QFileInfo(copy.path).size(), copy.bytes);
        // The two leading bytes are the gzip signature, so the copy was written compressed.
        QVERIFY(readFile(copy.path).startsWith("\x1f\x8b"));
        // Only its owner reads a copy of the whole business.
        const QFileDevice::Permissions mode = QFileInfo(copy.path).permissions();
        QVERIFY(mode.testFlag(QFileDevice::ReadOwner) && mode.testFlag(QFileDevice::WriteOwner));
        QVERIFY(!(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                          | QFileDevice::ReadOther | QFileDevice::WriteOther)));
        QVERIFY(QDir(m_folder.path()).entryList({QStringLiteral("*.parcial")}).isEmpty());

        changeRows(sql);
        // The changes must show in the checksums, otherwise restoring the earlier copy would prove
        // nothing.
        QVERIFY(checksums(sql, schema) != before);
        // Kept so that the second restore, of the replaced state, can be checked against it.
        const auto changed = checksums(sql, schema);

        // restore returns the copy it made of the data it is about to replace.
        const BackupResult replaced = backup.restore(copy.path, *m_env->conexao);
        // The connection passed in must still be open when restore returns.
        QVERIFY(m_env->conexao->isOpen());
        QCOMPARE(checksums(sql, schema), before);
        // No schema named after the live one plus an underscore may be left behind.
        QVERIFY(schemasLike(sql, schema + u'_').isEmpty());

        // The state replaced was kept: restoring it brings the changed rows back.
        QCOMPARE(backup.copies().size(), 2);
        // Restoring the replaced state reverses the round trip. The copy this second restore keeps
        // is not counted.
        backup.restore(replaced.path, *m_env->conexao);
        QCOMPARE(checksums(sql, schema), changed);
    }

    // Each row names how the suspicious file is built and a fragment of the Portuguese message the
    // DbError must contain.
    void damagedOrForeignFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("truncated copy") << "truncated" << "danificada ou incompleta";
        QTest::newRow("text file") << "text" << "não é uma cópia de segurança";
        QTest::newRow("empty file") << "empty" << "não é uma cópia de segurança";
        QTest::newRow("missing file") << "missing" << "não é uma cópia de segurança";
        QTest::newRow("gzip of other text") << "othergzip" << "não é uma cópia de segurança";
        QTest::newRow("dump with a bad statement") << "badsql" << "danificada ou incompleta";
        QTest::newRow("copy of another schema") << "lacking" << "não contém todas as tabelas";
    }

    void damagedOrForeignFilesChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        Sql sql(*m_env->conexao);
        loadDemoData(*m_env->conexao);
        const QString schema = m_env->conexao->settings().schema;
        const DatabaseBackup backup(m_env->conexao->settings(), m_folder.path(), 30);
        const BackupResult copy = backup.makeCopy();
        // The real copy is read into memory and then deleted, so copies() starts empty and the
        // truncated case has genuine content to cut.
        const QByteArray whole = readFile(copy.path);
        QFile::remove(copy.path);

        const QString file = QDir(m_folder.path()).filePath(QStringLiteral("suspeito.sql.gz"));
        if (kind == QLatin1String("truncated")) {
            // Two thirds of a real copy, for example 3000 bytes cut to 2000: the gzip header is
            // valid but the stream ends early.
            writeFile(file, whole.left(whole.size() * 2 / 3));
        } else if (kind == QLatin1String("text")) {
            writeFile(file, QByteArray("Lista de compras\nleite\npão\n"));
        } else if (kind == QLatin1String("empty")) {
            writeFile(file, QByteArray());
        } else if (kind == QLatin1String("othergzip")) {
            // Valid gzip whose text is not a dump. The drop of cadcliente inside must never run,
            // or the checksum map would lose that table.
            writeFile(file, gzipped("select 1;\ndrop table cadcliente;\n"));
        } else if (kind == QLatin1String("badsql")) {
            // The first line looks like a dump header, but the insert is malformed, so the file
            // fails partway through loading.
            writeFile(file, gzipped("-- MariaDB dump 10.19\ncreate table t (a int);\n"
                                    "insert into t values (1;\n"));
        } else if (kind == QLatin1String("lacking")) {
            // A real dump, but of a schema with a single table.
            sql.exec(QStringLiteral("drop database if exists kt_backup_other"));
            // The other schema is dumped by the same backup code, so the file is a genuine copy
            // that lacks the live schema's tables.
            sql.exec(QStringLiteral("create database kt_backup_other"));
            sql.exec(QStringLiteral("create table kt_backup_other.kavelor_meta (chave int)"));
            ConnectionSettings other = m_env->conexao->settings();
            other.schema = QStringLiteral("kt_backup_other");
            const BackupResult otherCopy =
                DatabaseBackup(other, m_folder.path(), 30).makeCopy();
            // The rename puts the foreign copy where the other cases put their files, under the
            // same name.
            QVERIFY(QFile::rename(otherCopy.path, file));
            // Only the file remains; the other schema is gone before the restore is tried.
            sql.exec(QStringLiteral("drop database kt_backup_other"));
        }
        // The snapshot is taken after the file is prepared, so the only change it can measure is
        // the restore's.
        const auto before = checksums(sql, schema);

        try {
            // Any DbError is accepted if its message holds the expected fragment; QVERIFY2 prints
            // the whole message when it does not.
            backup.restore(file, *m_env->conexao);
            QFAIL("the file was restored");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
        // The refused file left every table exactly as it was.
        QCOMPARE(checksums(sql, schema), before);
        QVERIFY(schemasLike(sql, schema + u'_').isEmpty());
        // Nothing was replaced, so no copy of the current state was taken.
        QVERIFY(backup.copies().isEmpty());
    }

    // newestHoursAgo is the age of a placeholder copy, or -1 for none; host is the server the
    // settings name. The rows pin the boundary between 23 and 25 hours, treat an empty host as
    // local, and expect no copy for a server elsewhere.
    void dailyCopyOncePerDay_data()
    {
        QTest::addColumn<int>("newestHoursAgo");  // -1: no copy yet
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("made");
        QTest::newRow("first copy ever") << -1 << "localhost" << true;
        QTest::newRow("copy made this morning") << 3 << "localhost" << false;
        QTest::newRow("copy 23 hours old") << 23 << "localhost" << false;
        QTest::newRow("copy 25 hours old") << 25 << "localhost" << true;
        QTest::newRow("copy a week old") << 24 * 7 << "" << true;
        QTest::newRow("shared server elsewhere") << -1 << "10.0.0.5" << false;
    }

    void dailyCopyOncePerDay()
    {
        QFETCH(int, newestHoursAgo);
        QFETCH(QString, host);
        QFETCH(bool, made);
        // One now is shared by the placeholder and the call, so the age is exactly the intended
        // number of hours.
        const QDateTime now = QDateTime::currentDateTime();
        ConnectionSettings connection = m_env->conexao->settings();
        const DatabaseBackup backup(connection, m_folder.path(), 30);
        if (newestHoursAgo >= 0)
            touchCopy(m_folder.path(), connection.schema, now.addSecs(-3600 * newestHoursAgo));
        const qsizetype before = backup.copies().size();
        // host is changed only after the backup object is built, and only the settings passed to
        // makeDailyCopyIfDue carry it.
        connection.host = host;

        const auto result = makeDailyCopyIfDue(backup, connection, now);
        QCOMPARE(result.has_value(), made);
        QCOMPARE(backup.copies().size(), before + (made ? 1 : 0));
        if (made) {
            // copies() lists the newest first, so the copy just made is at the front.
            QCOMPARE(backup.copies().first().path, result->path);
            // A second start the same day makes no other copy.
            QVERIFY(!makeDailyCopyIfDue(backup, connection, now.addSecs(60)));
        }
    }

    void oldestCopiesGoPastTheLimit()
    {
        const ConnectionSettings connection = m_env->conexao->settings();
        const QDateTime now = QDateTime::currentDateTime();
        // Five placeholders, 1, 2, 3, 4 and 10 days old. With a limit of 3, the new copy and the
        // 1- and 2-day ones stay and the other three go.
        for (int days : {1, 2, 3, 4, 10})
            touchCopy(m_folder.path(), connection.schema, now.addDays(-days));
        // Another schema's copies and unrelated files are never counted or removed.
        touchCopy(m_folder.path(), QStringLiteral("outro"), now.addDays(-30));
        // notas.txt does not follow the copy name pattern.
        writeFile(QDir(m_folder.path()).filePath(QStringLiteral("notas.txt")), "x");

        const DatabaseBackup backup(connection, m_folder.path(), 3);
        const BackupResult copy = backup.makeCopy();
        const QList<BackupFile> kept = backup.copies();
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept.at(0).path, copy.path);
        // Placeholders hold no dump and were all written now, so taken must come from the name;
        // comparing dates shows which placeholders survived.
        QCOMPARE(kept.at(1).taken.date(), now.addDays(-1).date());
        QCOMPARE(kept.at(2).taken.date(), now.addDays(-2).date());
        QVERIFY(QFileInfo::exists(QDir(m_folder.path()).filePath(QStringLiteral("notas.txt"))));
        // The 30-day-old copy of outro survives although it is older than every pruned copy.
        QCOMPARE(QDir(m_folder.path()).entryList({QStringLiteral("outro-*")}).size(), 1);
    }

    void otherAccountsAndMissingRights()
    {
        Sql sql(*m_env->conexao);
        const QString schema = m_env->conexao->settings().schema;
        // A password the option file has to quote and escape.
        const QString password = QStringLiteral("a\"b#c\\d e;f'g");
        // Dropping first keeps a user left over from an interrupted run from making the create
        // fail.
        sql.exec(QStringLiteral("drop user if exists 'kt_bk'@'localhost'"));
        // CREATE USER takes no placeholder; the literal below is that same password.
        sql.exec(QStringLiteral("create user 'kt_bk'@'localhost' identified by 'a\"b#c\\\\d e;f''g'"));
        ConnectionSettings account = m_env->conexao->settings();
        account.user = QStringLiteral("kt_bk");
        account.password = password;
        // The backup runs under the new account, which as yet has no right on the schema.
        const DatabaseBackup backup(account, m_folder.path(), 30);

        // No right at all on the schema: the copy says which rights it needs.
        try {
            backup.makeCopy();
            QFAIL("copied without rights");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("\"kt_bk\" do banco de dados não tem o direito SELECT")),
                     qPrintable(error.message()));
        }
        // A refused copy leaves no file of any kind in the folder.
        QVERIFY(backup.copies().isEmpty());
        QVERIFY(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());

        // Reading rights copy; the password reached the tool intact.
        sql.exec(QStringLiteral("grant select, show view, trigger, lock tables on %1.* to "
                                "'kt_bk'@'localhost'")
                     .arg(quoteIdentifier(schema)));
        // With only reading rights granted, success also shows the password reached the tool
        // unchanged, since a mangled one would be refused.
        const BackupResult copy = backup.makeCopy();
        QVERIFY(copy.bytes > 0);

        // Restoring needs to create schemas elsewhere on the server.
        TConexao restricted(m_env->installation, QStringLiteral("kt-bk"));
        // restore works through the connection it is given, so this one carries the restricted
        // account.
        restricted.setSettings(account);
        restricted.open();
        const auto before = checksums(sql, schema);
        try {
            backup.restore(copy.path, restricted);
            QFAIL("restored without rights");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("não tem o direito CREATE")),
                     qPrintable(error.message()));
        }
        // The refused restore left the live data as it was.
        QCOMPARE(checksums(sql, schema), before);
        // The connection is closed before its user is dropped.
        restricted.close();
        sql.exec(QStringLiteral("drop user 'kt_bk'@'localhost'"));
    }

    // Sizes use 1024-based units and a decimal comma. KB and MB show one decimal and GB two: 1536
    // / 1024 = 1.5 gives 1,5 KB, and 5557453 / 1048576 ≈ 5.30 gives 5,3 MB.
    void sizesForMessages_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(900) << "900 bytes";
        QTest::newRow("kilobytes") << qint64(1536) << "1,5 KB";
        QTest::newRow("megabytes") << qint64(5557453) << "5,3 MB";
        QTest::newRow("gigabytes") << qint64(3) * 1024 * 1024 * 1024 << "3,00 GB";
    }

    void sizesForMessages()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(describeSize(bytes), text);
    }

private:
    // Built in init and reset in cleanup, so no test sees another's connection or data.
    std::unique_ptr<TestEnvironment> m_env;
    // One folder for the whole run, emptied by init; QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
