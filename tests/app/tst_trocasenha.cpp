/*
 * Checks the dialog in which a signed-in user changes their own password, each test against a
 * fresh test environment and database. A test signs in, rewrites that user's stored password and
 * profile, opens the dialog, and types into its three fields with real key events. It then checks
 * the messages the environment recorded, the stored value, and whether sign-in takes the old or
 * the new password. One test calls the pure check of the typed values with no dialog at all.
 * Another turns on the server's general log to show that no typed password travels inside a
 * statement.
 */
#include "app/frmtrocasenha.h"
#include "core/login.h"
#include "core/passwords.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// "Trocar Senha": a user changes their own password, and only that.
class TestTrocaSenha : public QObject
{
    Q_OBJECT
private:
    // Rebuilt by init before every test and reset by cleanup after it. Tests reach the connection,
    // the signed-in user and the recorded message boxes through it.
    std::unique_ptr<TestEnvironment> env;
    // A QPointer, so cleanup's delete gets null and does nothing if the dialog was already
    // destroyed.
    QPointer<TfrmTrocaSenha> dialog;

    // A new wrapper on the environment's connection on each call; nothing is cached between
    // queries.
    Sql sql() const { return Sql(*env->conexao); }
    // The test user's password column as stored, hash or plain text. Tests take it before and
    // after to show whether anything was written.
    QString storedPassword() const
    {
        return sql()
            .scalar(QStringLiteral("select senha from cadusuario where codusur=?"), {env->user.code})
            .toString();
    }
    // A real sign-in as TESTE, the user the dialog shows. The signed-in user it fills is a local
    // that is thrown away, so env->user is left alone and only the outcome is returned.
    SignInResult signInWith(const QString &password)
    {
        SignedInUser other;
        return signIn(*env->conexao, QStringLiteral("TESTE"), password, other);
    }
    // The user as a profile without any right would be; this dialog asks nothing of the profile.
    void signInAs(const QString &storedPassword)
    {
        // Signs in through the environment first, then overwrites that user's row with the given
        // password and profile '2'.
        env->signInAdministrator();
        sql().exec(QStringLiteral("update cadusuario set senha=?, perfil='2' where codusur=?"),
                   {storedPassword, env->user.code});
        // Keeps the in-memory user in step with the row just written, so the context handed to the
        // dialog agrees with the database.
        env->user.profile = QStringLiteral("2");
    }
    void openDialog()
    {
        // Made with no parent; cleanup deletes it.
        dialog = new TfrmTrocaSenha(env->context());
        dialog->show();
        // Waits until the window is active, so later key clicks reach its fields.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
    }
    void fill(const QString &current, const QString &chosen, const QString &confirmation)
    {
        // Each field is cleared and then typed key by key, so the fields filter the keys as they
        // would for a user. refusalsChangeNothing fills the same dialog twice, which is why the
        // clear is needed.
        for (auto [field, text] : {std::pair{dialog->edtSenhaAtual, current},
                                   std::pair{dialog->edtNovaSenha, chosen},
                                   std::pair{dialog->edtConfirmacao, confirmation}}) {
            field->clear();
            QTest::keyClicks(field, text);
        }
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // The dialog is deleted before the environment whose context it was opened with.
        delete dialog.data();
        env.reset();
    }

    void typedPasswordsAreCheckedBeforeAnythingIsRead_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("problem");
        // An empty QString in the problem column means no complaint is expected.
        QTest::newRow("all fine") << "velha" << "nova1" << "nova1" << QString();
        QTest::newRow("no current") << "" << "nova1" << "nova1" << passwordChangeText::missingCurrent;
        QTest::newRow("no new") << "velha" << "" << "" << passwordChangeText::missingNew;
        QTest::newRow("confirmation differs")
            << "velha" << "nova1" << "nova2" << passwordChangeText::mismatch;
        QTest::newRow("confirmation empty") << "velha" << "nova1" << "" << passwordChangeText::mismatch;
        // Eight characters is one over the limit, so the message is built with 7.
        QTest::newRow("longer than the login takes")
            << "velha" << "abcdefgh" << "abcdefgh" << passwordChangeText::tooLong.arg(7);
        // Only five characters, yet it is refused with the same too-long text, because a capital
        // counts as something the login cannot type.
        QTest::newRow("capitals the login cannot type")
            << "velha" << "Nova1" << "Nova1" << passwordChangeText::tooLong.arg(7);
        // Exactly seven lowercase characters is the longest accepted value.
        QTest::newRow("seven is the most") << "velha" << "abcdefg" << "abcdefg" << QString();
    }
    void typedPasswordsAreCheckedBeforeAnythingIsRead()
    {
        QFETCH(QString, current);
        QFETCH(QString, chosen);
        QFETCH(QString, confirmation);
        QFETCH(QString, problem);
        // value_or(QString()) turns "no problem" into an empty string, so one comparison serves
        // every row.
        QCOMPARE(typedPasswordsProblem(current, chosen, confirmation).value_or(QString()), problem);
    }

    void theRightCurrentPasswordChangesIt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored as a hash") << hashPassword(QStringLiteral("velha"));
        // A row an earlier program wrote in capitals, as the users registry stored it.
        QTest::newRow("stored as typed by older software") << QStringLiteral("VELHA");
    }
    // The typed current password is "VELHA". Both rows must accept it: a hash of "velha", and the
    // plain "VELHA".
    void theRightCurrentPasswordChangesIt()
    {
        QFETCH(QString, stored);
        signInAs(stored);
        openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Trocar Senha"));
        QCOMPARE(dialog->lblUsuario->text(), QStringLiteral("TESTE"));
        // Typed as at the login: small letters, at most seven characters.
        fill(QStringLiteral("VELHA"), QStringLiteral("NOVA12345"), QStringLiteral("nova123"));
        // The new-password field keeps seven lowercase characters: "NOVA12345" becomes "nova123",
        // which matches the confirmation.
        QCOMPARE(dialog->edtNovaSenha->text(), QStringLiteral("nova123"));
        QCOMPARE(dialog->edtSenhaAtual->echoMode(), QLineEdit::Password);
        // Return in the confirmation field submits, with no click on a button.
        QTest::keyClick(dialog->edtConfirmacao, Qt::Key_Return);

        // Exactly one message box appears, the one saying the password was changed.
        QCOMPARE(env->dialogs.texts(), QStringList{passwordChangeText::changed});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The new value is stored as a hash, even when the old row held plain text.
        QVERIFY(isPasswordHash(storedPassword()));
        QCOMPARE(signInWith(QStringLiteral("nova123")), SignInResult::SignedIn);
        QCOMPARE(signInWith(QStringLiteral("velha")), SignInResult::WrongCredentials);
        // Only the password moved: the profile is what it was.
        QCOMPARE(sql().scalar("select perfil from cadusuario where codusur=?", {env->user.code})
                     .toString(),
                 QStringLiteral("2"));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // focused names the field that must hold focus after the refusal.
        QTest::addColumn<QString>("focused");
        QTest::newRow("wrong current") << "errada" << "nova1" << "nova1"
                                       << passwordChangeText::wrongCurrent << "edtSenhaAtual";
        QTest::newRow("no current") << "" << "nova1" << "nova1"
                                    << passwordChangeText::missingCurrent << "edtSenhaAtual";
        QTest::newRow("no new") << "velha" << "" << "" << passwordChangeText::missingNew
                                << "edtNovaSenha";
        QTest::newRow("confirmation differs") << "velha" << "nova1" << "nova2"
                                              << passwordChangeText::mismatch << "edtNovaSenha";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, current);
        QFETCH(QString, chosen);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        signInAs(hashPassword(QStringLiteral("velha")));
        const QString before = storedPassword();
        openDialog();
        fill(current, chosen, confirmation);
        QTest::mouseClick(dialog->btnConfirmar, Qt::LeftButton);

        QCOMPARE(env->dialogs.texts(), QStringList{message});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Trocar Senha"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Warning);
        // A refusal leaves the dialog open for another try.
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(storedPassword(), before);
        QCOMPARE(signInWith(QStringLiteral("velha")), SignInResult::SignedIn);
        // An empty chosen password is not tried at sign-in.
        if (!chosen.isEmpty())
            QCOMPARE(signInWith(chosen), SignInResult::WrongCredentials);

        // Put right, the same dialog goes on.
        fill(QStringLiteral("velha"), QStringLiteral("nova9"), QStringLiteral("nova9"));
        // The same dialog accepts a correct second attempt; fill clears what the refused attempt
        // left.
        QTest::mouseClick(dialog->btnConfirmar, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(signInWith(QStringLiteral("nova9")), SignInResult::SignedIn);
    }

    void cancelChangesNothing()
    {
        signInAs(hashPassword(QStringLiteral("velha")));
        const QString before = storedPassword();
        openDialog();
        fill(QStringLiteral("velha"), QStringLiteral("nova1"), QStringLiteral("nova1"));
        QTest::mouseClick(dialog->btnCancelar, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Cancel shows no message box at all.
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(storedPassword(), before);
    }

    void typedPasswordsNeverReachTheServer()
    {
        // Every password here starts with "qz" so that a match in the log can only come from typed
        // text.
        signInAs(hashPassword(QStringLiteral("qzvelha")));
        const Sql server(*env->conexao);
        // Emptied first, so that only this test's statements are read back.
        server.exec(QStringLiteral("truncate table mysql.general_log"));
        // Output goes to the table, so it can be queried below.
        server.exec(QStringLiteral("set global log_output='TABLE'"));
        server.exec(QStringLiteral("set global general_log=1"));
        openDialog();
        // A wrong current password first, then the right one, so both the refusal path and the
        // change path run while the log is on.
        fill(QStringLiteral("qzerrad"), QStringLiteral("qznova1"), QStringLiteral("qznova1"));
        QTest::mouseClick(dialog->btnConfirmar, Qt::LeftButton);
        fill(QStringLiteral("qzvelha"), QStringLiteral("qznova1"), QStringLiteral("qznova1"));
        QTest::mouseClick(dialog->btnConfirmar, Qt::LeftButton);
        // Logging is turned off before the log is read, so the reads below are not logged.
        server.exec(QStringLiteral("set global general_log=0"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        QStringList lines;
        // The argument column holds bytes; it is converted to text before it is matched.
        for (const QSqlRecord &row : server.rows(
                 QStringLiteral("select convert(argument using utf8mb4) from mysql.general_log")))
            lines << row.value(0).toString();
        const QString log = lines.join(u'\n');
        // The password's statements did run while the log was on...
        QVERIFY2(log.contains(QStringLiteral("update cadusuario set senha=")), qPrintable(log));
        // ...and none carried a typed password, current or new.
        for (const char *typed : {"qzerrad", "qzvelha", "qznova1"})
            QVERIFY2(!log.contains(QString::fromLatin1(typed), Qt::CaseInsensitive), typed);
    }
};

// QTEST_MAIN makes the QApplication the dialog needs and runs every private slot as a test.
QTEST_MAIN(TestTrocaSenha)
#include "tst_trocasenha.moc"
