#include "app/frmlogin.h"
#include "core/conexao.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// Start-up against a real server: the settings files in the data directory (the fallback
// folder) point the one connection at a schema.
class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QDir(dataDirectory()).removeRecursively();
        QDir().mkpath(dataDirectory());
        QVERIFY(!QFileInfo::exists(joinPath(programDirectory(), "sys.txt")));
    }

    void withoutServerFileFirstQueryUsesBuiltInSettings()
    {
        TestEnvironment env;  // provides a schema; "beleza" is made for the built-in name
        TConexao conexao(env.installation, QStringLiteral("builtin"));
        freshSchema(conexao, QStringLiteral("beleza"));
        conexao.close();
        conexao.setSettings(env.installation.builtInConnection());
        writeFile(joinPath(dataDirectory(), "banco.txt"), "outra\n");

        conexao.DataModuleCreate(SettingsFileLocations::standard());
        QVERIFY(!conexao.isOpen());
        QCOMPARE(Sql(conexao).scalar(QStringLiteral("select database()")).toString(),
                 QStringLiteral("beleza"));
        Sql(conexao).exec(QStringLiteral("drop database beleza"));
    }

    void serverAndSchemaFilesOpenTheConnection()
    {
        TestEnvironment env;
        TConexao conexao(env.installation, QStringLiteral("files"));
        writeFile(joinPath(dataDirectory(), "sys.txt"), "localhost\n");
        writeFile(joinPath(dataDirectory(), "banco.txt"), testSchemaName().toUtf8() + "\n");
        conexao.DataModuleCreate(SettingsFileLocations::standard());
        QVERIFY(conexao.isOpen());
        QCOMPARE(Sql(conexao).scalar(QStringLiteral("select database()")).toString(),
                 testSchemaName());
    }

    // The station marker selects the alternative password; the server refuses it here, and
    // the refusal comes back in Portuguese with the server's own words kept beside it.
    void stationPasswordIsUsedAndRefusalReported()
    {
        TestEnvironment env;
        TConexao conexao(env.installation, QStringLiteral("station"));
        Sql(*env.conexao).exec(QStringLiteral("create user if not exists 'estacao'@'localhost' "
                                              "identified by 'certa'"));
        ConnectionSettings s = conexao.settings();
        s.user = QStringLiteral("estacao");
        conexao.setSettings(s);
        writeFile(joinPath(dataDirectory(), "sys.txt"), "localhost\npdv\n");
        writeFile(joinPath(dataDirectory(), "banco.txt"), testSchemaName().toUtf8() + "\n");
        try {
            conexao.DataModuleCreate(SettingsFileLocations::standard());
            QFAIL("the server accepted a wrong password");
        } catch (const DbError &error) {
            QCOMPARE(error.serverCode(), 1045);
            QVERIFY2(error.message().contains(QStringLiteral("recusou o usuário ou a senha")),
                     qPrintable(error.message()));
            QVERIFY2(error.details().contains(QLatin1String("Access denied")),
                     qPrintable(error.details()));
        }
        QCOMPARE(conexao.settings().password, env.installation.stationPassword);
        QVERIFY(!conexao.isOpen());
        Sql(*env.conexao).exec(QStringLiteral("drop user 'estacao'@'localhost'"));
    }

    // A schema that does not exist: the error box shows the server's message at start-up
    // and again when the login window reads the files, and start-up goes on.
    void connectionErrorsShownAndStartUpGoesOn()
    {
        TestEnvironment env;
        TConexao conexao(env.installation, QStringLiteral("missing"));
        writeFile(joinPath(dataDirectory(), "sys.txt"), "localhost\n");
        writeFile(joinPath(dataDirectory(), "banco.txt"), "esquema_que_nao_existe\n");
        guarded(env.dialogs,
                [&] { conexao.DataModuleCreate(SettingsFileLocations::standard()); });
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.at(0).title, Dialogs::errorBoxTitle());
        QVERIFY(env.dialogs.messages.at(0).text.contains(QLatin1String("esquema_que_nao_existe")));

        AppContext context{conexao, env.dialogs, env.user, env.installation, env.launcher};
        TfrmLogin login(context);
        login.readSettingsFiles();
        QCOMPARE(env.dialogs.messages.size(), 2);
        QVERIFY(env.dialogs.messages.at(1).text.contains(QLatin1String("esquema_que_nao_existe")));
        QVERIFY(!conexao.isOpen());
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
