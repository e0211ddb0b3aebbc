/*
 * Connects tests to a throwaway database server found through environment variables and builds a
 * TestEnvironment over a freshly migrated schema. The constructor takes the installation from
 * serverInstallation, which throws rather than skipping, then freshSchema drops and recreates this
 * program's schema and runs every migration. signInAdministrator then inserts a user row and fills
 * the shared user, so screens see a signed-in profile-1 user.
 */
#include "support/testdatabase.h"

#include "core/errors.h"
#include "core/passwords.h"
#include "core/sql.h"
#include "db/migrations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

namespace kav::test {

InstallationSettings serverInstallation()
{
    const QString socket = qEnvironmentVariable("KAVELOR_TEST_SOCKET");
    if (socket.isEmpty())
        throw std::runtime_error("KAVELOR_TEST_SOCKET is not set: run the tests through ctest");
    if (!QFileInfo::exists(socket))
        throw std::runtime_error("the test server's socket does not exist: "
                                 + socket.toStdString());
    InstallationSettings s;
    s.user = QStringLiteral("root");
    s.password.clear();
    s.stationPassword = QStringLiteral("station-password");
    s.socket = socket;
    return s;
}

ConnectionSettings otherWorkstationSettings(ConnectionSettings settings)
{
    const QString other = qEnvironmentVariable("KAVELOR_TEST_OTHER_SOCKET");
    // Only settings aimed at the primary socket are redirected; without a second socket the other
    // workstation shares the primary node.
    if (!other.isEmpty() && settings.socket == qEnvironmentVariable("KAVELOR_TEST_SOCKET"))
        settings.socket = other;
    return settings;
}

bool otherWorkstationOnAnotherNode()
{
    const QString other = qEnvironmentVariable("KAVELOR_TEST_OTHER_SOCKET");
    return !other.isEmpty() && other != qEnvironmentVariable("KAVELOR_TEST_SOCKET");
}

QString testSchemaName()
{
    QString name = QCoreApplication::applicationName();
    // Hyphens become underscores, so an application named screen-tests gets schema
    // kt_screen_tests.
    name.replace(u'-', u'_');
    return QStringLiteral("kt_") + name;
}

void freshSchema(TConexao &conexao, const QString &schema)
{
    ConnectionSettings settings = conexao.installation().builtInConnection();
    // The schema is left out so the connection can open while that schema is missing or about to
    // be dropped.
    settings.schema.clear();
    conexao.setSettings(settings);
    conexao.open();
    const Sql sql(conexao);
    sql.exec(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(schema)));
    sql.exec(QStringLiteral("create database %1 character set utf8mb4 "
                            "collate utf8mb4_unicode_ci")
                 .arg(quoteIdentifier(schema)));
    conexao.close();
    // Reopening with the new schema selected makes migrate build its tables inside it.
    settings.schema = schema;
    conexao.setSettings(settings);
    conexao.open();
    migrate(conexao);
}

TestEnvironment::TestEnvironment()
    : installation(serverInstallation())
    , conexao(std::make_unique<TConexao>(installation,
                                         QStringLiteral("test-%1").arg(quintptr(this))))
{
    freshSchema(*conexao);
}

TestEnvironment::~TestEnvironment() = default;

void TestEnvironment::signInAdministrator()
{
    const Sql sql(*conexao);
    const qint64 code = sql.insert(
        QStringLiteral("insert into cadusuario (login, senha, perfil, status) values (?,?,?,?)"),
        {QStringLiteral("TESTE"), hashPassword(QStringLiteral("teste")), QStringLiteral("1"),
         QStringLiteral("S")});
    // The generated key from the insert becomes the user code and is used again to read the row
    // back.
    user.code = QString::number(code);
    user.login = QStringLiteral("TESTE");
    user.profile = QStringLiteral("1");
    user.row = *sql.firstRow(QStringLiteral("select * from cadusuario where codusur=?"), {code});
}

} // namespace kav::test
