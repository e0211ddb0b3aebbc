#include "core/conexao.h"

#include "core/errors.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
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
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(m_settings.timeoutSeconds)
            << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(readTimeoutSeconds)
            << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(writeTimeoutSeconds);
    if (m_settings.compression && !reachesServerLocally(m_settings))
        options << QStringLiteral("CLIENT_COMPRESS");
    if (!m_settings.socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(m_settings.socket);
    // With a CA the client library encrypts the session and checks the server's certificate
    // chain against it.
    if (!m_settings.sslCa.isEmpty()) {
        options << QStringLiteral("SSL_CA=%1").arg(m_settings.sslCa);
        if (!m_settings.sslCert.isEmpty())
            options << QStringLiteral("SSL_CERT=%1").arg(m_settings.sslCert);
        if (!m_settings.sslKey.isEmpty())
            options << QStringLiteral("SSL_KEY=%1").arg(m_settings.sslKey);
    }
    m_db.setConnectOptions(options.join(u';'));
}

namespace {

// The TLS files are checked before connecting: the client library's own complaint does not say
// which file or which setting is at fault.
void checkTlsFiles(const ConnectionSettings &settings)
{
    if (settings.sslCa.isEmpty()) {
        if (!settings.sslCert.isEmpty() || !settings.sslKey.isEmpty())
            throw DbError(QStringLiteral(
                "Em kavelor.conf, ssl_cert e ssl_key só valem junto com ssl_ca (o certificado da "
                "autoridade que assinou o do servidor)."));
        return;
    }
    if (settings.sslCert.isEmpty() != settings.sslKey.isEmpty())
        throw DbError(QStringLiteral(
            "Em kavelor.conf, ssl_cert e ssl_key vão juntos: informe o certificado da estação "
            "e a sua chave, ou nenhum dos dois."));
    const std::pair<QString, QString> files[] = {{QStringLiteral("ssl_ca"), settings.sslCa},
                                                 {QStringLiteral("ssl_cert"), settings.sslCert},
                                                 {QStringLiteral("ssl_key"), settings.sslKey}};
    for (const auto &[key, path] : files) {
        if (path.isEmpty())
            continue;
        // The driver's options are separated by semicolons.
        if (path.contains(u';'))
            throw DbError(QStringLiteral("O caminho do arquivo %1 (%2 em kavelor.conf) não pode "
                                         "conter ponto e vírgula.")
                              .arg(path, key));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Não foi possível ler o arquivo %1 (%2 em kavelor.conf), "
                                         "necessário para a conexão cifrada com o servidor: %3")
                              .arg(path, key, file.errorString()));
    }
}

// Whether the open session is encrypted.
bool sessionIsEncrypted(QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("show status like 'Ssl_cipher'")) && query.next()
           && !query.value(1).toString().isEmpty();
}

} // namespace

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
    QSqlDatabase &db = database();
    db.close();
    ++m_generation;
    checkTlsFiles(m_settings);
    apply();
    if (!db.open())
        throw errorOf(db.lastError());
    // Whatever the client library settled for, with a CA set nothing goes in clear text.
    if (!m_settings.sslCa.isEmpty() && !sessionIsEncrypted(db)) {
        db.close();
        throw DbError(QStringLiteral("O servidor de banco de dados não aceitou uma conexão "
                                     "cifrada (TLS), exigida por ssl_ca em kavelor.conf. "
                                     "Ative o TLS no servidor ou fale com o responsável por ele."));
    }
    try {
        setUpSession();
    } catch (const DbError &) {
        // A session without its rules would cut values silently: better no connection.
        db.close();
        throw;
    }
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
