#include "core/conexao.h"

#include "core/errors.h"

#include <QSqlError>
#include <QStringList>

namespace kav {

TConexao::TConexao(const InstallationSettings &installation, const QString &connectionName)
    : m_installation(installation)
    , m_settings(installation.builtInConnection())
    , m_name(connectionName)
{
}

TConexao::~TConexao()
{
    if (!m_driverLoaded)
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// The driver loads on first use, not at start: the sign-in window shows before it is needed.
QSqlDatabase &TConexao::database()
{
    if (!m_driverLoaded) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        m_driverLoaded = true;
        apply();
    }
    return m_db;
}

void TConexao::setSettings(const ConnectionSettings &settings)
{
    m_settings = settings;
    apply();
}

// Compression only pays across a network. On this machine (the local socket, or loopback) it
// costs CPU on both ends for every row and saves nothing.
bool reachesServerLocally(const ConnectionSettings &settings)
{
    const QString host = settings.host.trimmed().toLower();
    return host.isEmpty() || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1")
           || host == QLatin1String("::1");
}

void TConexao::apply()
{
    if (!m_driverLoaded)
        return;
    m_db.setHostName(m_settings.host);
    m_db.setDatabaseName(m_settings.schema);
    m_db.setUserName(m_settings.user);
    m_db.setPassword(m_settings.password);
    m_db.setPort(m_settings.port);
    QStringList options;
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(m_settings.timeoutSeconds);
    if (m_settings.compression && !reachesServerLocally(m_settings))
        options << QStringLiteral("CLIENT_COMPRESS");
    if (!m_settings.socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(m_settings.socket);
    m_db.setConnectOptions(options.join(u';'));
}

bool TConexao::isOpen() const
{
    return m_driverLoaded && m_db.isOpen();
}

QString TConexao::messageOf(const QSqlError &error)
{
    const QString server = error.databaseText().trimmed();
    if (!server.isEmpty())
        return server;
    const QString driver = error.driverText().trimmed();
    return driver.isEmpty() ? error.text() : driver;
}

void TConexao::open()
{
    QSqlDatabase &db = database();
    db.close();
    apply();
    if (!db.open())
        throw DbError(messageOf(db.lastError()));
}

void TConexao::ensureOpen()
{
    if (!isOpen())
        open();
}

void TConexao::close()
{
    if (m_driverLoaded)
        m_db.close();
}

bool TConexao::readSettingsFiles(const SettingsFileLocations &locations, bool readStationMarker)
{
    const auto serverPath = locations.find(QStringLiteral("sys.txt"));
    if (!serverPath)
        return false;
    const ServerFile server = readServerFile(*serverPath);
    close();
    m_settings.host = server.host;
    if (readStationMarker && server.stationMarker)
        m_settings.password = m_installation.stationPassword;
    if (const auto schemaPath = locations.find(QStringLiteral("banco.txt")))
        m_settings.schema = readSchemaFile(*schemaPath);
    apply();
    return true;
}

void TConexao::DataModuleCreate(const SettingsFileLocations &locations)
{
    if (readSettingsFiles(locations, true))
        open();
}

void TConexao::reopenFromSettingsFiles(const SettingsFileLocations &locations)
{
    if (readSettingsFiles(locations, false))
        open();
}

} // namespace kav
