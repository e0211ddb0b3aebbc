#pragma once

#include "core/errors.h"
#include "core/settings.h"

#include <QSqlDatabase>
#include <QString>

namespace kav {

// True when the settings reach a server on this machine, where compressing is pure cost.
bool reachesServerLocally(const ConnectionSettings &settings);

// The one connection of the program. Every query, list and live table of every screen runs on
// it; nothing opens a second one.
class TConexao
{
public:
    explicit TConexao(const InstallationSettings &installation,
                      const QString &connectionName = QStringLiteral("kavelor"));
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // Start-up: reads sys.txt (host and station marker) and banco.txt (schema), then opens.
    // Without sys.txt in either place nothing is read and nothing is opened. Throws DbError.
    void DataModuleCreate(const SettingsFileLocations &locations);
    // The login window's second reading: the same without the station marker, so the
    // password chosen at start-up stays. Throws DbError.
    void reopenFromSettingsFiles(const SettingsFileLocations &locations);

    // Reads sys.txt and banco.txt into the settings in force (closing the connection), without
    // opening it. False, and nothing changed, when there is no sys.txt in either place.
    bool readSettingsFiles(const SettingsFileLocations &locations, bool readStationMarker);

    const ConnectionSettings &settings() const { return m_settings; }
    void setSettings(const ConnectionSettings &settings);
    const InstallationSettings &installation() const { return m_installation; }

    bool isOpen() const;
    // Opens with the settings in force; throws DbError with the server's message.
    void open();
    // Opens when closed: every statement goes through here first.
    void ensureOpen();
    void close();
    // Counts the openings: a statement prepared on an earlier session is gone with it.
    quint64 generation() const { return m_generation; }
    QSqlDatabase &database();
    QString connectionName() const { return m_name; }

    // The message of the driver's last error, preferring the server's own text.
    static QString messageOf(const class QSqlError &error);
    // The driver's last error as a DbError: its number, the server's text and, for the common
    // errors, our sentence.
    static DbError errorOf(const class QSqlError &error);

    // What every session of the program runs under, whatever the server's own defaults: a value
    // that does not fit is refused, never cut, and a row another workstation holds is given up
    // after a few seconds instead of the server's long wait.
    static QString sessionSqlMode();
    static constexpr int lockWaitSeconds = 5;
    // Bounds for a server that stops answering in the middle of a statement (a network gone
    // quiet). Wide enough for the longest report query; backups run their own tools.
    static constexpr int readTimeoutSeconds = 600;
    static constexpr int writeTimeoutSeconds = 60;

private:
    void apply();
    void setUpSession();

    InstallationSettings m_installation;
    ConnectionSettings m_settings;
    QString m_name;
    QSqlDatabase m_db;
    bool m_driverLoaded = false;
    quint64 m_generation = 0;
};

} // namespace kav
