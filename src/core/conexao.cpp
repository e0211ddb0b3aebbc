#include "core/conexao.h"

#include "core/errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace kav {

TConexao::TConexao(const InstallationSettings &installation, const QString &connectionName)
    : m_installation(installation)
    , m_settings(installation.builtInConnection())
    , m_name(connectionName)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    apply();
}

TConexao::~TConexao()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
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
    m_db.setHostName(m_settings.host);
    m_db.setDatabaseName(m_settings.schema);
    m_db.setUserName(m_settings.user);
    m_db.setPassword(m_settings.password);
    m_db.setPort(m_settings.port);
    QStringList options;
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(m_settings.timeoutSeconds)
            << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(readTimeoutSeconds)
            << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(writeTimeoutSeconds);
    if (m_settings.compression && !reachesServerLocally(m_settings))
        options << QStringLiteral("CLIENT_COMPRESS");
    if (!m_settings.socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(m_settings.socket);
    m_db.setConnectOptions(options.join(u';'));
}

bool TConexao::isOpen() const
{
    return m_db.isOpen();
}

QString TConexao::messageOf(const QSqlError &error)
{
    const QString server = error.databaseText().trimmed();
    if (!server.isEmpty())
        return server;
    const QString driver = error.driverText().trimmed();
    return driver.isEmpty() ? error.text() : driver;
}

DbError TConexao::errorOf(const QSqlError &error)
{
    bool numbered = false;
    const int code = error.nativeErrorCode().toInt(&numbered);
    return DbError::fromServer(numbered ? code : 0, messageOf(error));
}

QString TConexao::sessionSqlMode()
{
    // The strict modes of MariaDB's and MySQL's own defaults, also on servers configured
    // without them (older MySQL installations run with an empty mode). Zero dates stay
    // allowed: earlier software's rows may hold them.
    return QStringLiteral("STRICT_TRANS_TABLES,STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                          "NO_ENGINE_SUBSTITUTION");
}

void TConexao::setUpSession()
{
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("set session sql_mode=?, session innodb_lock_wait_timeout=?")))
        throw errorOf(query.lastError());
    query.addBindValue(sessionSqlMode());
    query.addBindValue(lockWaitSeconds);
    if (!query.exec())
        throw errorOf(query.lastError());
}

void TConexao::open()
{
    m_db.close();
    apply();
    if (!m_db.open())
        throw errorOf(m_db.lastError());
    try {
        setUpSession();
    } catch (const DbError &) {
        // A session without its rules would cut values silently: better no connection.
        m_db.close();
        throw;
    }
}

void TConexao::ensureOpen()
{
    if (!m_db.isOpen())
        open();
}

void TConexao::close()
{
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
