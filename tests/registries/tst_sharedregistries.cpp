/*
 * Runs the client registry and the main window's screen opening against a database that a second
 * connection, or a changed schema, also touches. Each test function gets a fresh environment with
 * an administrator signed in and two clients, MARIA SILVA and PEDRO, keeping Maria's code so her
 * stored columns can be read back. otherWorkstation opens a second connection with the first one's
 * settings, which the tests use to change or delete Maria between Alterar and Salvar. The schema
 * tests drop columns first, then ask the main window to open screens by class name.
 */
#include "app/frmprincipal.h"
#include "app/registryscreen.h"
#include "app/screencatalog.h"
#include "core/sql.h"
#include "registries/frmcadclientes.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Registries on a database that other workstations, and other software, share.
class TestSharedRegistries : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    QPointer<TfrmCadClientes> screen;
    // Maria's codcli as returned by the insert in init; stored() reads her columns by it.
    qint64 maria = 0;

    Sql sql() { return Sql(*env->conexao); }
    QVariant stored(const QString &column)
    {
        // Gives a null value once Maria's row is gone, which saveOfAClientDeletedElsewhere relies
        // on.
        return sql().scalar(QStringLiteral("select %1 from cadcliente where codcli=?").arg(column),
                            {maria});
    }
    // Another workstation's connection to the same schema.
    std::unique_ptr<TConexao> otherWorkstation()
    {
        // A separately named connection, so its changes reach the database as another session's
        // would.
        auto other = std::make_unique<TConexao>(env->installation, QStringLiteral("other"));
        other->setSettings(env->conexao->settings());
        other->open();
        return other;
    }
    void openClients()
    {
        screen = new TfrmCadClientes(env->context());
        screen->resize(1500, 850);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // The registry opens on MARIA SILVA, the row the conflict tests edit.
        QCOMPARE(screen->edtCliente->text(), QStringLiteral("MARIA SILVA"));
    }
    QStringList messageTexts()
    {
        QStringList texts;
        // Joined into failure texts so a failing check shows every recorded message.
        for (const RecordedMessage &m : env->dialogs.messages)
            texts << m.text;
        return texts;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        const QString insert =
            QStringLiteral("insert into cadcliente (cliente, cidade, tel1) values (?, ?, ?)");
        maria = sql().insert(insert, {"MARIA SILVA", "LAVRAS", "(35)3333-1111"});
        sql().insert(insert, {"PEDRO", "BH", "(31)3222-0000"});
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    // Both workstations edit Maria; the second Salvar is refused, shows the row as the first
    // left it with this one's typing on top, and the next Salvar keeps both.
    void secondSaveOfTheSameClientIsRefusedThenSucceeds()
    {
        openClients();
        screen->btnAlterar->click();
        typeInto(screen->edtCliente, QStringLiteral("MARIA SILVA SOUZA"));

        auto other = otherWorkstation();
        // Runs after this screen's typing but before its Salvar, and changes cidade as well as
        // cliente.
        Sql(*other).execute(QStringLiteral("update cadcliente set cliente='MARIA S. PEREIRA', "
                                           "cidade='ITAJUBA' where codcli=?"),
                            {maria});

        // First Salvar: refused, the database keeps the other connection's name, and the screen
        // stays in editing with its own typed name over the other connection's city.
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY2(env->dialogs.messages.first().text.startsWith(
                     QStringLiteral("Este registro foi alterado em outra estação")),
                 qPrintable(messageTexts().join(u'|')));
        QCOMPARE(stored("cliente").toString(), QStringLiteral("MARIA S. PEREIRA"));
        QVERIFY(screen->btnSalvar->isEnabled());
        QVERIFY(screen->edtCliente->isEnabled());
        QCOMPARE(screen->edtCliente->text(), QStringLiteral("MARIA SILVA SOUZA"));
        QCOMPARE(screen->field("cidade")->text(), QStringLiteral("ITAJUBA"));

        // Second Salvar: no new message, editing ends, and the row holds this screen's name with
        // ITAJUBA from the other connection.
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(!screen->btnSalvar->isEnabled());
        QCOMPARE(stored("cliente").toString(), QStringLiteral("MARIA SILVA SOUZA"));
        QCOMPARE(stored("cidade").toString(), QStringLiteral("ITAJUBA"));
    }

    void saveOfAClientDeletedElsewhere()
    {
        openClients();
        screen->btnAlterar->click();
        typeInto(screen->edtCliente, QStringLiteral("MARIA SILVA SOUZA"));
        auto other = otherWorkstation();
        // The row is deleted between this screen's typing and its Salvar.
        Sql(*other).execute(QStringLiteral("delete from cadcliente where codcli=?"), {maria});

        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(env->dialogs.messages.first().text.contains(
            QStringLiteral("excluído em outra estação")));
        // Editing ends and the screen moves to PEDRO, the only client left.
        QVERIFY(!screen->btnSalvar->isEnabled());
        QVERIFY(!screen->edtCliente->isEnabled());
        QCOMPARE(screen->edtCliente->text(), QStringLiteral("PEDRO"));
        QVERIFY(stored("cliente").isNull());
    }

    // A table made by other software, without a column a screen's fields name: the screen
    // does not open, and the message says which table lacks which column.
    void screenOverATableLackingAColumnDoesNotOpen_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clients") << "TfrmCadClientes" << "cadcliente" << QStringList{"fantasia"}
                                 << "A tabela cadcliente não tem a coluna fantasia";
        QTest::newRow("banks, two columns")
            << "TfrmCadBancos" << "cadbanco" << QStringList{"agencia", "contacorrente"}
            << "A tabela cadbanco não tem as colunas agencia, contacorrente";
        QTest::newRow("products") << "TfrmCadProdutos" << "cadprod" << QStringList{"ean13"}
                                  << "A tabela cadprod não tem a coluna ean13";
    }

    void screenOverATableLackingAColumnDoesNotOpen()
    {
        QFETCH(QString, className);
        QFETCH(QString, table);
        QFETCH(QStringList, dropped);
        QFETCH(QString, expected);
        for (const QString &column : dropped)
            sql().exec(QStringLiteral("alter table %1 drop column %2").arg(table, column));

        TfrmPincipal principal(env->context());
        principal.resize(1200, 800);
        principal.show();
        principal.userSignedIn();
        // openScreen returns null when the screen cannot open, and no MDI subwindow is left
        // behind.
        QVERIFY(!principal.openScreen(className));
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY2(env->dialogs.messages.first().text.startsWith(expected),
                 qPrintable(env->dialogs.messages.first().text));
        QVERIFY(principal.controledepagina()->subWindowList().isEmpty());
        QVERIFY(!principal.openedScreen(className));
    }

    // The schema the program keeps never lacks a column of a screen.
    void everyRegistryOpensOnTheKeptSchema()
    {
        TfrmPincipal principal(env->context());
        principal.resize(1200, 800);
        principal.show();
        principal.userSignedIn();
        // Messages are never cleared inside the loop, so one message from any screen fails the
        // check for every registry opened after it.
        for (const ScreenKind &kind : screenKinds()) {
            QWidget *opened = principal.openScreen(kind);
            QVERIFY2(opened, qPrintable(kind.className + u' ' + messageTexts().join(u'|')));
            // Other screens must open, but only registries must open without a message.
            if (!qobject_cast<RegistryScreen *>(opened))
                continue;
            QVERIFY2(env->dialogs.messages.isEmpty(),
                     qPrintable(kind.className + u' ' + messageTexts().join(u'|')));
        }
    }
};

QTEST_MAIN(TestSharedRegistries)
#include "tst_sharedregistries.moc"
