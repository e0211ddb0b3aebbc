/*
 * Drives the user registration screen as a user would, against a fresh test database for each
 * test. init seeds one profile, two employees, a cash box and five users, then opens the screen
 * and waits until it is the active window; cleanup deletes the window before dropping the
 * environment, so the screen never outlives its connection. Each test clicks buttons, types keys
 * or emits widget signals. It then reads the saved row back through stored() and checks sign-in,
 * the dialog messages the environment records instead of showing them, and the state of the
 * widgets.
 */
#include "core/querygridmodel.h"
#include "core/login.h"
#include "core/passwords.h"
#include "core/sql.h"
#include "registries/frmcadusuario.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadUsuario : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    // Held as a QPointer so that it turns null if the window deletes itself; cleanup's delete of a
    // null pointer then does nothing.
    QPointer<TfrmCadUsuario> screen;
    // Key returned by the first employee insert, compared against the saved codfunc of a new user.
    qint64 employee = 0;

    // The column name is pasted into the SQL text while the login is bound as a parameter. A
    // deleted row reads back as a null value, which the Ctrl+Delete test relies on.
    QVariant stored(const QString &login, const QString &column)
    {
        return Sql(*env->conexao).scalar(
            QStringLiteral("select %1 from cadusuario where login=?").arg(column), {login});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // Every seeded user gets profile '2', so the detail tab opens showing VENDAS.
        sql.exec("insert into cadperfil (codperfil, perfil) values (2, 'VENDAS')");
        employee = sql.insert("insert into cadfunc (nome) values ('MARIA DAS DORES')");
        sql.exec("insert into cadfunc (nome) values ('ANTONIO')");
        sql.exec("insert into cadbanco (banco, caixa) values ('CAIXA DA LOJA', 'S')");
        // Insertion order gives ZECA the lowest code, which is why the search test expects ZECA
        // once the search box is cleared.
        for (const char *login : {"ZECA", "ANA", "MARCOS", "MAURO", "BETO"})
            sql.exec("insert into cadusuario (login, senha, perfil, status) values (?, ?, '2', 'S')",
                     {QString::fromLatin1(login), hashPassword("x")});
        screen = new TfrmCadUsuario(env->context());
        screen->resize(1000, 650);
        screen->show();
        // Keyboard tests need the window to hold focus, so init fails here rather than later in a
        // less clear way.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void cleanup()
    {
        // Deleted before the environment is reset, because the screen uses the environment's
        // connection and context.
        delete screen.data();
        env.reset();
    }

    void opensOnTheDisabledDetails()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Usuários"));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QVERIFY(!screen->edtLogin->isEnabled());
        QCOMPARE(screen->edtLogin->toolTip(),
                 QStringLiteral("Aqui deve-se colocar o login do usuário, é interessante colocar "
                                "somente um nome."));
        // The stored hash is never shown.
        QVERIFY(screen->edtSenha->text().isEmpty());
        QCOMPARE(screen->edtSenha->echoMode(), QLineEdit::Password);
        QCOMPARE(screen->cbxDescricaoPerfil->currentText(), QStringLiteral("VENDAS"));
    }

    // The password box upper-cases its text and stops at seven characters, yet signing in with the
    // lower-case form "abc1234" still succeeds.
    void newUserSignsInWithThePasswordInLowerCase()
    {
        screen->btnNovo->click();
        QVERIFY(screen->edtLogin->isEnabled());
        QTest::keyClicks(screen->edtLogin, QStringLiteral("joana"));
        QTest::keyClicks(screen->edtSenha, QStringLiteral("abc12345"));
        QCOMPARE(screen->edtSenha->text(), QStringLiteral("ABC1234"));
        screen->edtPerfil->setFocus();
        // Profile 1 is not inserted by init, so its name ADMINISTRADOR comes from the database the
        // environment sets up.
        QTest::keyClicks(screen->edtPerfil, QStringLiteral("1"));
        QTest::keyClick(screen->edtPerfil, Qt::Key_Tab);
        QCOMPARE(screen->cbxDescricaoPerfil->currentText(), QStringLiteral("ADMINISTRADOR"));
        QTest::keyClicks(screen->edtDepto, QStringLiteral("caixa"));
        screen->cbxFuncionario->setCurrentIndex(screen->cbxFuncionario->findText("MARIA DAS DORES"));
        // setCurrentIndex does not emit activated, so the signal a user's pick would send is
        // raised by hand.
        emit screen->cbxFuncionario->activated(screen->cbxFuncionario->currentIndex());
        screen->edtCodCaixa->setFocus();
        // The only cash box inserted in init is expected to get code 1; Tab makes the screen show
        // its name.
        QTest::keyClicks(screen->edtCodCaixa, QStringLiteral("1"));
        QTest::keyClick(screen->edtCodCaixa, Qt::Key_Tab);
        QCOMPARE(screen->lblCaixa->text(), QStringLiteral("CAIXA DA LOJA"));
        screen->btnSalvar->click();
        QVERIFY(env->dialogs.messages.isEmpty());

        const QString hash = stored("JOANA", "senha").toString();
        QVERIFY(isPasswordHash(hash));
        QCOMPARE(stored("JOANA", "perfil").toString(), QStringLiteral("1"));
        QCOMPARE(stored("JOANA", "depto").toString(), QStringLiteral("CAIXA"));
        QCOMPARE(stored("JOANA", "codfunc").toLongLong(), employee);
        QCOMPARE(stored("JOANA", "codcaixa").toInt(), 1);
        SignedInUser user;
        QCOMPARE(signIn(*env->conexao, QStringLiteral("JOANA"), QStringLiteral("abc1234"), user),
                 SignInResult::SignedIn);
        // After a save the password box is empty again, as it is when a stored user is shown.
        QVERIFY(screen->edtSenha->text().isEmpty());
    }

    void newUserWithoutAPasswordIsNotSaved()
    {
        const int users = Sql(*env->conexao).scalar("select count(*) from cadusuario").toInt();
        screen->btnNovo->click();
        QTest::keyClicks(screen->edtLogin, QStringLiteral("semsenha"));
        screen->edtPerfil->setFocus();
        QTest::keyClicks(screen->edtPerfil, QStringLiteral("2"));
        screen->btnSalvar->click();
        // The save is refused with only the passwordRequired text, and the user count taken before
        // the attempt is unchanged.
        QCOMPARE(env->dialogs.texts(), QStringList{cadUsuarioText::passwordRequired});
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadusuario").toInt(), users);
        // Still typing the new user, with the focus where the password goes.
        QVERIFY(screen->btnSalvar->isEnabled());
        QCOMPARE(screen->table().state(), LiveTable::State::Insert);
        QCOMPARE(QApplication::focusWidget(), screen->edtSenha);

        QTest::keyClicks(screen->edtSenha, QStringLiteral("abc"));
        screen->btnSalvar->click();
        // The count stays at one, so the second save adds no dialog.
        QCOMPARE(env->dialogs.messages.size(), 1);
        SignedInUser user;
        QCOMPARE(signIn(*env->conexao, QStringLiteral("SEMSENHA"), QStringLiteral("abc"), user),
                 SignInResult::SignedIn);
    }

    void editingWithoutAPasswordKeepsTheStoredOne()
    {
        const QString before = stored("ZECA", "senha").toString();
        // Typing in the search box moves the detail view to the matching user; no grid click is
        // needed.
        QTest::keyClicks(screen->edtBusca, QStringLiteral("ZE"));
        QCOMPARE(screen->edtLogin->text(), QStringLiteral("ZECA"));
        screen->btnAlterar->click();
        QTest::keyClicks(screen->edtDepto, QStringLiteral("ESTOQUE"));
        screen->btnSalvar->click();
        // An empty password box on an edit leaves the stored hash exactly as it was.
        QCOMPARE(stored("ZECA", "senha").toString(), before);
        QCOMPARE(stored("ZECA", "depto").toString(), QStringLiteral("ESTOQUE"));

        screen->btnAlterar->click();
        QTest::keyClicks(screen->edtSenha, QStringLiteral("nova"));
        screen->btnSalvar->click();
        // A typed password on an edit replaces the hash with one that matches the new text.
        QVERIFY(stored("ZECA", "senha").toString() != before);
        QVERIFY(passwordMatches(stored("ZECA", "senha").toString(), QStringLiteral("nova")));
    }

    // The logins sort as ANA, BETO, MARCOS, MAURO, ZECA, and the search lands on the first login
    // at or after the typed text. For example, "MB" sorts after MAURO, so it lands on ZECA.
    void searchMovesToTheFirstLoginFromTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("M") << "M" << "MARCOS";
        QTest::newRow("MA") << "MA" << "MARCOS";
        QTest::newRow("MAU") << "MAU" << "MAURO";
        QTest::newRow("MB comes after MAURO") << "MB" << "ZECA";
        QTest::newRow("B") << "B" << "BETO";
    }
    void searchMovesToTheFirstLoginFromTheText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // Typed in lower case to show that the search ignores case against the upper-case logins.
        QTest::keyClicks(screen->edtBusca, typed.toLower());
        QCOMPARE(screen->edtLogin->text(), shown);
        const QModelIndex selected = screen->DBGrid1->selectionModel()->selectedRows().value(0);
        QCOMPARE(screen->qryUsuarios->value(selected.row(), "login").toString(), shown);
        screen->edtBusca->clear();
        QCOMPARE(screen->edtLogin->text(), QStringLiteral("ZECA"));  // first by code
    }

    void gridRowShowsInTheDetails()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        const int row = screen->qryUsuarios->findRow("login", "BETO");
        doubleClickRow(screen->DBGrid1, row);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtLogin->text(), QStringLiteral("BETO"));
    }

    // Ctrl+Delete asks before deleting. Answering No keeps the row; answering Yes removes it from
    // the table and from the grid's model.
    void ctrlDeleteInTheGridAsksFirst()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        const int row = screen->qryUsuarios->findRow("login", "MAURO");
        screen->DBGrid1->setFocus();
        screen->DBGrid1->selectRow(row);
        env->dialogs.answers = {Dialogs::No};
        QTest::keyClick(screen->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(env->dialogs.messages.size(), 1);
        // Both checks are needed to show that the row still exists and has a code.
        QVERIFY(stored("MAURO", "codusur").isValid() && !stored("MAURO", "codusur").isNull());
        env->dialogs.answers = {Dialogs::Yes};
        QTest::keyClick(screen->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(stored("MAURO", "codusur").isNull());
        QCOMPARE(screen->qryUsuarios->findRow("login", "MAURO"), -1);
    }

    void unknownProfileShowsNoName()
    {
        screen->btnAlterar->click();
        screen->edtPerfil->setFocus();
        screen->edtPerfil->selectAll();
        // No profile 9 exists, so after Tab the name combo is empty; Cancel restores the record's
        // own VENDAS.
        QTest::keyClicks(screen->edtPerfil, QStringLiteral("9"));
        QTest::keyClick(screen->edtPerfil, Qt::Key_Tab);
        QCOMPARE(screen->cbxDescricaoPerfil->currentText(), QString());
        screen->btnCancelar->click();
        QCOMPARE(screen->cbxDescricaoPerfil->currentText(), QStringLiteral("VENDAS"));
    }

    void onlyTheBaseKeys()
    {
        // After these keys are pressed in this order, the window must still exist and no record
        // may be left in editing.
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F5, Qt::Key_F4, Qt::Key_Escape})
            QTest::keyClick(screen, key);
        QVERIFY(screen);
        QVERIFY(!screen->edtLogin->isEnabled());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestCadUsuario)
#include "tst_cadusuario.moc"
