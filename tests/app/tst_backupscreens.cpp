/*
 * Tests the backup and restore screens that an administrator reaches from the main window's
 * ribbon, and the daily copy run at start-up. Each test gets a fresh TestEnvironment with an
 * administrator signed in, a temporary folder set as the installation's backup folder, and a main
 * window already shown. Dialogs are recorded rather than displayed: a test presets answers and
 * file names on env->dialogs, then checks the recorded messages. A restore is judged by comparing
 * the table checksums from tableSums before and after it.
 */
#include "app/dailybackup.h"
#include "app/frmcopiaseguranca.h"
#include "app/frmprincipal.h"
#include "app/frmrestauracopia.h"
#include "app/ribbon.h"
#include "core/accessrights.h"
#include "core/backup.h"
#include "core/sql.h"
#include "db/demodata.h"
#include "support/testdatabase.h"

#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// Joins the server's checksum of five tables with commas in a fixed order, so two results are
// equal only when every one of those tables has the same checksum. Value 1 of each "checksum
// table" row is the sum; value 0 is the table name.
QString tableSums(const Sql &sql)
{
    QStringList sums;
    for (const char *table : {"cadcliente", "cadprod", "cadbanco", "cadusuario", "kits"})
        sums << sql.firstRow(QStringLiteral("checksum table %1").arg(QLatin1String(table)))
                    ->value(1)
                    .toString();
    return sums.join(u',');
}

} // namespace

// The two backup screens as an administrator meets them on the ribbon.
class TestBackupScreens : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TfrmPincipal> principal;
    // Made once per test object; init empties it before each test so copies() sees only that
    // test's files.
    QTemporaryDir folder;

    // Looks the button up by its visible caption; it can be null, which onlyProfileOneOpensThem
    // checks before clicking.
    QToolButton *button(const QString &caption) { return principal->ribbon()->button(caption); }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        // removeRecursively deletes the folder itself, so mkpath recreates it at the same path.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        env = std::make_unique<TestEnvironment>();
        // Set before the main window is built, so the screens it opens see this folder.
        env->installation.backupFolder = folder.path();
        env->signInAdministrator();
        principal = std::make_unique<TfrmPincipal>(env->context());
        principal->resize(1200, 800);
        principal->show();
        principal->userSignedIn();
        // Waiting for exposure lets the later button clicks reach a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    }
    // The window is built from env->context(), so it is destroyed before the environment it uses.
    void cleanup()
    {
        principal.reset();
        env.reset();
    }

    // The profile is compared as exact text: only "1" opens the screens, while "2", "01" and " 1"
    // are all refused.
    void onlyProfileOneOpensThem_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("opens");
        for (const char *caption : {"Cópia de Segurança", "Restaurar Cópia"}) {
            QTest::addRow("%s, profile 1", caption) << QString::fromUtf8(caption) << "1" << true;
            QTest::addRow("%s, profile 2", caption) << QString::fromUtf8(caption) << "2" << false;
            QTest::addRow("%s, profile 01", caption) << QString::fromUtf8(caption) << "01" << false;
            QTest::addRow("%s, profile ' 1'", caption) << QString::fromUtf8(caption) << " 1"
                                                        << false;
        }
    }

    void onlyProfileOneOpensThem()
    {
        QFETCH(QString, caption);
        QFETCH(QString, profile);
        QFETCH(bool, opens);
        // Sets both the user's profile field and the row's "perfil" column to the same text.
        env->user.profile = profile;
        env->user.row.setValue(QStringLiteral("perfil"), profile);
        QToolButton *ribbonButton = button(caption);
        QVERIFY(ribbonButton);
        ribbonButton->click();
        // Opening means exactly one MDI sub-window. A refusal means none, plus one message with
        // the administrators-only text.
        QCOMPARE(principal->controledepagina()->subWindowList().size(), opens ? 1 : 0);
        if (opens) {
            QVERIFY(env->dialogs.messages.isEmpty());
        } else {
            QCOMPARE(env->dialogs.messages.size(), 1);
            QCOMPARE(env->dialogs.messages.first().text, accessText::administratorsOnlyBackup);
        }
    }

    // Starts with no copies and an empty grid whose label shows the folder. After one Copiar there
    // is one file, one grid row and one message giving its path, size and time.
    void copyOnDemandTellsSizeAndTime()
    {
        button(QStringLiteral("Cópia de Segurança"))->click();
        auto *screen = qobject_cast<TfrmCopiaSeguranca *>(
            principal->openedScreen(QStringLiteral("TfrmCopiaSeguranca")));
        QVERIFY(screen);
        QVERIFY(screen->lblPasta->text().contains(folder.path()));
        QCOMPARE(screen->grdCopias->rowCount(), 0);

        QTest::mouseClick(screen->btnCopiar, Qt::LeftButton);
        // A separate DatabaseBackup over the same settings and folder reads back the files the
        // screen wrote.
        const QList<BackupFile> copies =
            DatabaseBackup(env->conexao->settings(), folder.path(), 30).copies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(screen->grdCopias->rowCount(), 1);
        QCOMPARE(env->dialogs.messages.size(), 1);
        const QString text = env->dialogs.messages.first().text;
        // Only the start of the text is compared, because the time taken differs from run to run.
        QVERIFY2(text.startsWith(QStringLiteral("Cópia gravada em %1.\nTamanho: %2\nTempo: ")
                                     .arg(copies.first().path, describeSize(copies.first().bytes))),
                 qPrintable(text));
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Cópia de Segurança"));
    }

    // Copies the demo data, changes two tables, then restores the copy. Answering No leaves the
    // changed data and still one copy. Answering Yes brings the checksums back and keeps the
    // replaced state as a second copy.
    void restoreAsksFirstAndDefaultsToNo()
    {
        const Sql sql(*env->conexao);
        loadDemoData(*env->conexao);
        const DatabaseBackup backup(env->conexao->settings(), folder.path(), 30);
        const BackupResult copy = backup.makeCopy();
        // before is the state inside the copy; changed is what a restore must replace.
        const QString before = tableSums(sql);
        sql.exec(QStringLiteral("update cadcliente set cliente='TROCADO'"));
        sql.exec(QStringLiteral("insert into cadbanco (banco) values ('BANCO NOVO')"));
        const QString changed = tableSums(sql);
        QVERIFY(changed != before);

        button(QStringLiteral("Restaurar Cópia"))->click();
        auto *screen = qobject_cast<TfrmRestauraCopia *>(
            principal->openedScreen(QStringLiteral("TfrmRestauraCopia")));
        QVERIFY(screen);
        QCOMPARE(screen->grdCopias->rowCount(), 1);

        // Answered No: nothing happens.
        env->dialogs.answers = {Dialogs::No};
        QTest::mouseClick(screen->btnRestaurar, Qt::LeftButton);
        QCOMPARE(env->dialogs.messages.size(), 1);
        const RecordedMessage question = env->dialogs.messages.first();
        // The question defaults to No, so accepting the box with its default button does not
        // restore.
        QCOMPARE(question.defaultButton, Dialogs::No);
        QCOMPARE(question.title, QStringLiteral("Restaurar Cópia"));
        // The question must name the copy's time as dd/MM/yyyy HH:mm:ss, its described size and
        // the schema in double quotes.
        QVERIFY(question.text.contains(
            backup.copies().first().taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        QVERIFY(question.text.contains(describeSize(copy.bytes)));
        QVERIFY(question.text.contains(u'"' + env->conexao->settings().schema + u'"'));
        QCOMPARE(tableSums(sql), changed);
        QCOMPARE(backup.copies().size(), 1);

        // Answered Yes: restored, with the replaced state kept as a new copy.
        env->dialogs.clear();
        env->dialogs.answers = {Dialogs::Yes};
        QTest::mouseClick(screen->btnRestaurar, Qt::LeftButton);
        QCOMPARE(tableSums(sql), before);
        QCOMPARE(backup.copies().size(), 2);
        QCOMPARE(screen->grdCopias->rowCount(), 2);
        // Two messages: the question, then the report naming the path that copies() lists first.
        QCOMPARE(env->dialogs.messages.size(), 2);
        QVERIFY(env->dialogs.messages.last().text.contains(backup.copies().first().path));
    }

    // Keeps two copies. The first run makes one copy; a second run an hour later the same day
    // makes none. Day 1 brings two copies and day 2 would bring three, so the oldest is removed,
    // its file deleted, and no message appears.
    void dailyCopyAtStartUpOncePerDayKeepingTheNewest()
    {
        // runDailyCopy reads the limit from the installation; the local DatabaseBackup is only
        // used to list the files.
        env->installation.backupsKept = 2;
        const DatabaseBackup backup(env->conexao->settings(), folder.path(), 2);
        const QDateTime now = QDateTime::currentDateTime();

        const auto first = runDailyCopy(*env->conexao, env->installation, env->dialogs, now);
        QVERIFY(first);
        QVERIFY(!runDailyCopy(*env->conexao, env->installation, env->dialogs, now.addSecs(3600)));
        QCOMPARE(backup.copies().size(), 1);

        // The next days each add one; past the limit the oldest goes.
        QVERIFY(runDailyCopy(*env->conexao, env->installation, env->dialogs, now.addDays(1)));
        QVERIFY(runDailyCopy(*env->conexao, env->installation, env->dialogs, now.addDays(2)));
        const QList<BackupFile> kept = backup.copies();
        QCOMPARE(kept.size(), 2);
        QVERIFY(kept.first().path != first->path && kept.last().path != first->path);
        QVERIFY(!QFileInfo::exists(first->path));
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    // Points the connection at a schema that does not exist. The daily copy then fails with one
    // warning naming that schema, and no file is left in the folder.
    void failedDailyCopyIsToldAndTheProgramGoesOn()
    {
        ConnectionSettings missing = env->conexao->settings();
        missing.schema = QStringLiteral("kt_schema_que_nao_existe");
        env->conexao->setSettings(missing);
        QVERIFY(!runDailyCopy(*env->conexao, env->installation, env->dialogs,
                              QDateTime::currentDateTime()));
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Warning);
        QVERIFY(env->dialogs.messages.first().text.contains(QStringLiteral("kt_schema_que_nao_existe")));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // A file named like a copy but holding plain text is picked through btnArquivo with Yes
    // preset. The last of two messages must be the critical not-a-copy text naming the file, and
    // the checksums must not change.
    void restoreOfAnotherFileRefusesWhatIsNotACopy()
    {
        const Sql sql(*env->conexao);
        const QString before = tableSums(sql);
        const QString file = QDir(folder.path()).filePath(QStringLiteral("planilha.sql.gz"));
        QFile junk(file);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("nada disso");
        junk.close();

        button(QStringLiteral("Restaurar Cópia"))->click();
        auto *screen = qobject_cast<TfrmRestauraCopia *>(
            principal->openedScreen(QStringLiteral("TfrmRestauraCopia")));
        QVERIFY(screen);
        env->dialogs.fileNames = {file};
        env->dialogs.answers = {Dialogs::Yes};
        QTest::mouseClick(screen->btnArquivo, Qt::LeftButton);
        QCOMPARE(env->dialogs.messages.size(), 2);
        QCOMPARE(env->dialogs.messages.last().text,
                 backupText::notACopy.arg(QStringLiteral("planilha.sql.gz")));
        QCOMPARE(env->dialogs.messages.last().icon, Dialogs::Icon::Critical);
        QCOMPARE(tableSums(sql), before);
    }
};

// Creates the application and runs every private slot, with init and cleanup around each test.
QTEST_MAIN(TestBackupScreens)
#include "tst_backupscreens.moc"
