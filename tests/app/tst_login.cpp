/*
 * Drives the sign-in window with the keyboard against a real users table held by
 * `TestEnvironment`, which also records every dialog the window would show. `init` builds a fresh
 * environment and window for each test, and `type` fills the name field, tabs to the password and
 * types it; each test then submits with Enter or Tab. Results are read from the recorded dialogs,
 * the environment's signed-in user and the stored `senha` column. `ServerVariable` changes a
 * global server setting for the length of a scope, for the tests on sql_mode and the general log.
 * The cases cover case forcing, empty fields, wrong and right credentials, plain-text passwords by
 * schema kind, the server log, inactive users, quotes, Escape and a missing column.
 */
#include "app/frmlogin.h"
#include "app/frmprincipal.h"
#include "core/errors.h"
#include "core/login.h"
#include "core/passwords.h"
#include "core/signedinuser.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// Inserts a user with profile '1', `codfunc` 7 and the given status, which defaults to active "S".
// `senha` is stored exactly as passed, hash or plain text, and the returned value is the new row's
// code, later compared with `codusur` and `user.code`.
qint64 addUser(const Sql &sql, const QString &login, const QString &senha,
               const QVariant &status = QStringLiteral("S"))
{
    return sql.insert(QStringLiteral("insert into cadusuario (login, senha, perfil, status, codfunc) "
                                     "values (?, ?, '1', ?, 7)"),
                      {login, senha, status});
}

// Sets a global variable of the fixture server for one test and puts the old value back, so
// the tests running beside this one are disturbed only briefly.
class ServerVariable
{
public:
    // Reads the current global value before changing it, so the destructor can put it back. The
    // variable name is spliced into the statement text; only the value is bound.
    ServerVariable(TConexao &conexao, const QString &name, const QVariant &value)
        : m_conexao(conexao)
        , m_name(name)
    {
        const Sql sql(m_conexao);
        m_previous = sql.scalar(QStringLiteral("select @@global.%1").arg(m_name));
        sql.exec(QStringLiteral("set global %1 = ?").arg(m_name), {value});
    }
    // Restoring happens in the destructor, so it runs however the test leaves its scope. A
    // `DbError` is caught and only warned about, since an exception escaping a destructor would
    // end the run.
    ~ServerVariable()
    {
        try {
            Sql(m_conexao).exec(QStringLiteral("set global %1 = ?").arg(m_name), {m_previous});
        } catch (const DbError &error) {
            qWarning("could not restore %s: %s", qPrintable(m_name), qPrintable(error.message()));
        }
    }
    // Not copyable, so each changed variable is restored exactly once.
    ServerVariable(const ServerVariable &) = delete;
    ServerVariable &operator=(const ServerVariable &) = delete;

private:
    // Held by reference: the connection must outlive this object.
    TConexao &m_conexao;
    QString m_name;
    QVariant m_previous;
};

} // namespace

// The sign-in window driven with the keyboard over a real users table.
class TestLogin : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TfrmLogin> login;

    // Waits for the window to become active and for the name field to take the focus, so the Tab
    // that `type` sends moves on to the password field.
    void openWindow()
    {
        login = std::make_unique<TfrmLogin>(env->context());
        login->show();
        QVERIFY(QTest::qWaitForWindowActive(login.get()));
        QTRY_VERIFY(login->ValorNome()->hasFocus());
    }
    // Types into the fields but does not submit; each caller picks Enter, Tab or Escape itself.
    void type(const QString &name, const QString &password)
    {
        QTest::keyClicks(login->ValorNome(), name);
        QTest::keyClick(login->ValorNome(), Qt::Key_Tab);
        QTest::keyClicks(login->ValorSenha(), password);
    }

private slots:
    // A fresh environment for each test keeps users, schema changes and recorded dialogs from
    // carrying over.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        openWindow();
    }
    void cleanup()
    {
        // The window is destroyed before the environment whose context it was built from.
        login.reset();
        env.reset();
    }

    // The window's captions are white on its blue; a message box shown over the window keeps
    // the dark text it needs on its light face.
    void onlyTheWindowsOwnCaptionsAreWhite()
    {
        // The box is a child of the sign-in window, so it is styled as part of that window. Its
        // text label is found by Qt's own object name for it.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Erro de login"),
                        QStringLiteral("Credenciais erradas"), QMessageBox::Ok, login.get());
        box.ensurePolished();
        auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text);
        text->ensurePolished();
        QVERIFY(text->palette().color(QPalette::WindowText) != QColor(Qt::white));
        QStringList white;
        // Only labels placed directly on the window count as its captions; the message box's label
        // is deeper down.
        for (QLabel *caption : login->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            caption->ensurePolished();
            if (caption->palette().color(QPalette::WindowText) == QColor(Qt::white))
                white << caption->text();
        }
        QVERIFY(white.contains(QStringLiteral("Usuário:")));
    }

    void fieldsForceCaseAndLength()
    {
        // A 19-character name comes out as its first 15 characters in capitals. An 8-character
        // mixed-case password comes out as its first 7 in lower case, and it stays hidden.
        type(QStringLiteral("joao da silva sauro"), QStringLiteral("SeNhA123"));
        QCOMPARE(login->ValorNome()->text(), QStringLiteral("JOAO DA SILVA S"));
        QCOMPARE(login->ValorSenha()->text(), QStringLiteral("senha12"));
        QCOMPARE(login->ValorSenha()->echoMode(), QLineEdit::Password);
    }

    void emptyFieldMessageOnceAndNothingQueried_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("empty password, Tab") << "ADMIN" << "" << false;
        QTest::newRow("empty password, Enter") << "ADMIN" << "" << true;
        QTest::newRow("empty name, Enter") << "" << "abc" << true;
    }
    void emptyFieldMessageOnceAndNothingQueried()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, byEnter);
        env->conexao->close();  // any query would open it again
        type(name, password);
        // Leaving the password field with Tab submits just as Enter does; both must stop at the
        // empty-field check.
        QTest::keyClick(login->ValorSenha(), byEnter ? Qt::Key_Return : Qt::Key_Tab);
        // Exactly one message, the fill-all-fields one; a second message, or another text, fails.
        QCOMPARE(env->dialogs.texts(), QStringList{loginText::fillAll});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Erro de login"));
        // The connection closed before typing is still closed, so no query ran.
        QVERIFY(!env->conexao->isOpen());
        QVERIFY(login->isVisible());
    }

    void wrongCredentialsShownOnceWindowStays()
    {
        // The stored hash is of one password while another is typed, so the check fails on the
        // password alone.
        addUser(Sql(*env->conexao), QStringLiteral("MARIA"), hashPassword(QStringLiteral("certa")));
        type(QStringLiteral("MARIA"), QStringLiteral("errada"));
        QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        QCOMPARE(env->dialogs.texts(), QStringList{loginText::wrong});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Erro de login"));
        QVERIFY(login->isVisible());
        // After a failed attempt both fields keep what was typed.
        QCOMPARE(login->ValorNome()->text(), QStringLiteral("MARIA"));
        QCOMPARE(login->ValorSenha()->text(), QStringLiteral("errada"));
        QVERIFY(!env->user.isSignedIn());
    }

    void successFillsTheUserAndEnablesTheMainWindow()
    {
        const Sql sql(*env->conexao);
        const qint64 code = addUser(sql, QStringLiteral("MARIA"), hashPassword(QStringLiteral("certa")));
        // The main window is built before sign-in, starts disabled, and is wired to the window's
        // `signedIn` signal by the test itself.
        TfrmPincipal principal(env->context());
        QVERIFY(!principal.isEnabled());
        connect(login.get(), &TfrmLogin::signedIn, &principal, &TfrmPincipal::userSignedIn);
        QSignalSpy signedIn(login.get(), &TfrmLogin::signedIn);

        // The name is typed in lower case and the password in capitals. Case forcing turns them
        // into the stored name and the lower-case password whose hash is stored, so sign-in
        // succeeds.
        type(QStringLiteral("maria"), QStringLiteral("CERTA"));
        QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(signedIn.count(), 1);
        // `user.code` holds the row's code as text.
        QCOMPARE(env->user.code, QString::number(code));
        QCOMPARE(env->user.login, QStringLiteral("MARIA"));
        QCOMPARE(env->user.profile, QStringLiteral("1"));
        QCOMPARE(env->user.row.value("codfunc").toInt(), 7);
        QVERIFY(!login->isVisible());
        QVERIFY(principal.isEnabled());
    }

    // Passwords written by the users registry of older software: plain text in capitals.
    void legacyPlainPasswordSignsInAndIsHashed()
    {
        const Sql sql(*env->conexao);
        // The row stores the password in capitals as plain text. Typing it in lower case and
        // leaving with Tab must still sign in.
        const qint64 code = addUser(sql, QStringLiteral("JOSE"), QStringLiteral("ABC123"));
        type(QStringLiteral("JOSE"), QStringLiteral("abc123"));
        QTest::keyClick(login->ValorSenha(), Qt::Key_Tab);
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(env->user.isSignedIn());
        const QString stored =
            sql.scalar(QStringLiteral("select senha from cadusuario where codusur=?"), {code}).toString();
        // On this default schema, signing in replaces the plain text with a hash, and the hash
        // matches the password in either case.
        QVERIFY(isPasswordHash(stored));
        QVERIFY(passwordMatches(stored, QStringLiteral("abc123")));
        QVERIFY(passwordMatches(stored, QStringLiteral("ABC123")));
    }

    // The firm's existing database: a plain-text row becomes a hash only on a schema this
    // program manages; on a schema shared with the earlier software the text stays, so that
    // software still signs the user in. A strict server must not refuse the sign-in, and a
    // lenient one must not cut a hash into a narrow column: either way the user signs in again.
    void legacyPasswordByKindOfSchema_data()
    {
        // Six rows: three kinds of schema, each on a strict server and on one with an empty global
        // sql_mode.
        QTest::addColumn<QString>("schema");
        QTest::addColumn<bool>("strictServer");
        for (const bool strict : {true, false}) {
            const char *server = strict ? "strict server" : "empty global sql_mode";
            QTest::addRow("managed, %s", server) << "managed" << strict;
            QTest::addRow("unmanaged, wide senha, %s", server) << "wide" << strict;
            QTest::addRow("unmanaged, senha varchar(50), %s", server) << "narrow" << strict;
        }
    }
    void legacyPasswordByKindOfSchema()
    {
        QFETCH(QString, schema);
        QFETCH(bool, strictServer);
        const Sql sql(*env->conexao);
        // Dropping this table makes the schema one shared with the earlier software. The narrow
        // case also shrinks `senha` to 50 characters, so a hash written there could be cut.
        if (schema != QLatin1String("managed"))
            sql.exec(QStringLiteral("drop table kavelor_meta"));
        if (schema == QLatin1String("narrow"))
            sql.exec(QStringLiteral("alter table cadusuario modify senha varchar(50)"));
        const qint64 code = addUser(sql, QStringLiteral("JOSE"), QStringLiteral("ABC123"));

        // Empty unless the lenient mode is set; when set, its destructor restores the server's
        // mode at the end of the test.
        std::optional<ServerVariable> lenient;
        if (strictServer) {
            // The strict case relies on the fixture server already being strict, and checks that
            // rather than setting it.
            QVERIFY(sql.scalar(QStringLiteral("select @@global.sql_mode")).toString().contains(
                QLatin1String("STRICT_TRANS_TABLES")));
        } else {
            lenient.emplace(*env->conexao, QStringLiteral("sql_mode"), QStringLiteral(""));
        }
        env->conexao->close();  // the next session takes the server's mode

        // The second attempt, with the user and dialogs reset and a new window, proves that
        // whatever the first sign-in left in `senha` still signs the user in.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (attempt == 2) {
                env->user = SignedInUser();
                env->dialogs.clear();
                openWindow();
            }
            type(QStringLiteral("JOSE"), QStringLiteral("abc123"));
            QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
            QVERIFY2(env->user.isSignedIn(), qPrintable(env->dialogs.texts().join(u'|')));
            QCOMPARE(env->user.code, QString::number(code));
            // Profile 1 hears once that the passwords stay as the earlier software keeps them.
            QCOMPARE(env->dialogs.texts(), schema == QLatin1String("managed")
                                               ? QStringList()
                                               : QStringList{loginText::sharedSchema});

            // Managed schemas must hold a hash that matches; shared ones must hold the original
            // capitals unchanged, on every attempt.
            const QString stored =
                sql.scalar(QStringLiteral("select senha from cadusuario where codusur=?"), {code})
                    .toString();
            if (schema == QLatin1String("managed")) {
                QVERIFY(isPasswordHash(stored));
                QVERIFY(passwordMatches(stored, QStringLiteral("abc123")));
            } else {
                QCOMPARE(stored, QStringLiteral("ABC123"));
            }
        }
    }

    // The notice about a shared schema is for the administrator only.
    void sharedSchemaNoticeOnlyForProfileOne()
    {
        // The same shared schema as above, but the user's profile is 2, so the notice must not
        // appear.
        const Sql sql(*env->conexao);
        sql.exec(QStringLiteral("drop table kavelor_meta"));
        const qint64 code = addUser(sql, QStringLiteral("CAIXA"), QStringLiteral("X1"));
        sql.exec(QStringLiteral("update cadusuario set perfil='2' where codusur=?"), {code});
        type(QStringLiteral("CAIXA"), QStringLiteral("x1"));
        QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        QVERIFY(env->user.isSignedIn());
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    // The typed password stays on this machine: the server's general log of a sign-in names
    // the user but never holds the password, for a hashed row and a plain-text one alike.
    void typedPasswordNeverReachesTheServer_data()
    {
        QTest::addColumn<bool>("plainRow");
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("hashed row, right password") << false << true;
        QTest::newRow("hashed row, wrong password") << false << false;
        QTest::newRow("plain-text row, right password") << true << true;
        QTest::newRow("plain-text row, wrong password") << true << false;
    }
    void typedPasswordNeverReachesTheServer()
    {
        QFETCH(bool, plainRow);
        QFETCH(bool, rightPassword);
        const Sql sql(*env->conexao);
        // Unusual strings, so a match in the log can come only from the password. The wrong
        // password uses the same letters as the right one.
        const QString right = QStringLiteral("zq7xw3k");
        const QString typed = rightPassword ? right : QStringLiteral("kx3wq7z");
        // A plain-text row stores the password in capitals, as the earlier software does.
        addUser(sql, QStringLiteral("JOSEFINA"), plainRow ? right.toUpper() : hashPassword(right));
        {
            // Both variables live only in this block. They are restored in reverse order, turning
            // the log off before its output setting, and before the log is read.
            ServerVariable output(*env->conexao, QStringLiteral("log_output"),
                                  QStringLiteral("TABLE"));
            ServerVariable logging(*env->conexao, QStringLiteral("general_log"), 1);
            type(QStringLiteral("JOSEFINA"), typed);
            QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        }
        QCOMPARE(env->user.isSignedIn(), rightPassword);
        // Counts general-log rows whose argument contains `text`. The argument is converted to
        // utf8mb4 text so LIKE compares characters.
        auto logged = [&](const QString &text) {
            return sql
                .scalar(QStringLiteral("select count(*) from mysql.general_log "
                                       "where convert(argument using utf8mb4) like ?"),
                        {u'%' + text + u'%'})
                .toInt();
        };
        QVERIFY(logged(QStringLiteral("JOSEFINA")) > 0);  // the log did record the sign-in
        QCOMPARE(logged(typed), 0);
        // The capitals are checked too, since that is the form a plain-text row holds.
        QCOMPARE(logged(typed.toUpper()), 0);
    }

    void inactiveUserRefused_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << false;
        QTest::newRow("S") << QVariant(QStringLiteral("S")) << true;
        // A null status of string type admits the user; only "N" refuses.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << true;
    }
    void inactiveUserRefused()
    {
        QFETCH(QVariant, status);
        QFETCH(bool, admitted);
        addUser(Sql(*env->conexao), QStringLiteral("ANA"), hashPassword(QStringLiteral("x1")), status);
        type(QStringLiteral("ANA"), QStringLiteral("x1"));
        QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        QCOMPARE(env->user.isSignedIn(), admitted);
        QCOMPARE(env->dialogs.texts(),
                 admitted ? QStringList() : QStringList{loginText::inactive});
    }

    void quotesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("admitted");
        // Three tricks that would widen a query built by pasting text all fail with the
        // wrong-credentials message. A real name and password containing quotes sign in.
        QTest::newRow("quote trick in the password") << "MARIA" << "' or '1" << false;
        QTest::newRow("quote trick in the name") << "X' OR '1'='1" << "certa" << false;
        QTest::newRow("comment trick in the name") << "MARIA'-- " << "x" << false;
        QTest::newRow("a real name with a quote") << "D'ARC" << "j'a" << true;
    }
    void quotesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, admitted);
        const Sql sql(*env->conexao);
        addUser(sql, QStringLiteral("MARIA"), hashPassword(QStringLiteral("certa")));
        // Stored as plain capitals, so the lower-case password typed in the last row matches it.
        addUser(sql, QStringLiteral("D'ARC"), QStringLiteral("J'A"));
        type(name, password);
        QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        QCOMPARE(env->user.isSignedIn(), admitted);
        if (admitted)
            QCOMPARE(env->user.login, QStringLiteral("D'ARC"));
        else
            QCOMPARE(env->dialogs.texts(), QStringList{loginText::wrong});
    }

    void escapeEndsTheProgram()
    {
        // Escape must only emit `terminateRequested`, with no dialog, even with both fields
        // filled.
        QSignalSpy terminate(login.get(), &TfrmLogin::terminateRequested);
        type(QStringLiteral("ADMIN"), QStringLiteral("abc"));
        QTest::keyClick(login->ValorNome(), Qt::Key_Escape);
        QCOMPARE(terminate.count(), 1);
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void missingColumnOfTheUserRowIsAnError()
    {
        const Sql sql(*env->conexao);
        addUser(sql, QStringLiteral("MARIA"), hashPassword(QStringLiteral("certa")));
        // The user row now lacks a column the window reads. Sign-in must fail with one error box
        // that names the column, and the window must stay.
        sql.exec(QStringLiteral("alter table cadusuario drop column ExcluiPedido"));
        type(QStringLiteral("MARIA"), QStringLiteral("certa"));
        QTest::keyClick(login->ValorSenha(), Qt::Key_Return);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, Dialogs::errorBoxTitle());
        QVERIFY(env->dialogs.messages.first().text.contains(QLatin1String("ExcluiPedido")));
        QVERIFY(!env->user.isSignedIn());
        QVERIFY(login->isVisible());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
