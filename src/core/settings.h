#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kav {

// What the connection uses to reach the server.
struct ConnectionSettings
{
    QString host = QStringLiteral("localhost");
    QString schema = QStringLiteral("beleza");
    QString user;
    QString password;
    int port = 3306;
    QString socket;
    int timeoutSeconds = 30;
    bool compression = true;
    // TLS to a shared server: the CA that signed the server's certificate (when set, the
    // connection is encrypted and a server whose certificate that CA did not sign is refused),
    // and optionally this station's own certificate and key.
    QString sslCa;
    QString sslCert;
    QString sslKey;
};

// Installation settings from kavelor.conf: the server account, its two passwords and the
// workstation tools. Nothing secret has a value in code; the files carry it.
struct InstallationSettings
{
    QString user = QStringLiteral("root");
    QString password;
    QString stationPassword;
    int port = 3306;
    QString socket;
    int timeoutSeconds = 30;
    bool compression = true;
    QString sslCa;
    QString sslCert;
    QString sslKey;
    QString calculator;
    QString supportUrl;
    QString supportSha256;
    // The print queue of a dot-matrix printer that takes raw ESC/P; empty prints through the
    // print dialog.
    QString dotMatrixQueue;
    // Where the database copies go; empty means backup/ under the data directory.
    QString backupFolder;
    // How many copies are kept; the oldest go first.
    int backupsKept = 30;

    // The connection settings in force before any sys.txt or banco.txt is read.
    ConnectionSettings builtInConnection() const;
};

// Reads the given files in order; a key in a later file overrides the same key in an earlier one.
// Missing files are skipped.
InstallationSettings loadInstallationSettings(const QStringList &files);

// The usual files: the one beside the program, then the one in the data directory.
QStringList installationSettingsFiles();

// The data directory holds the settings with the server's password, the database copies and
// the private server: creates it, or narrows an existing one, for its owner alone (0700), and
// makes its kavelor.conf readable by the owner only (0600). Throws DbError when it cannot.
void secureDataDirectory(const QString &folder);

// The two places where sys.txt and banco.txt are looked for, in order.
struct SettingsFileLocations
{
    QString programDirectory;
    QString fallbackDirectory;

    static SettingsFileLocations standard();
    // The first existing path of the named file, or nothing.
    std::optional<QString> find(const QString &fileName) const;
};

// sys.txt: the host on its first line exactly as read; a later line that trims to "pdv"
// marks a station that uses the alternative password.
struct ServerFile
{
    QString host;
    bool stationMarker = false;
};

// Both readers throw DbError when the file exists but cannot be read.
ServerFile readServerFile(const QString &path);
// banco.txt: only the first line, exactly as read.
QString readSchemaFile(const QString &path);

// Splits text into lines at CR LF, LF or CR, as a text reader does.
QStringList textLines(const QByteArray &content);
// Removes leading and trailing blanks and control characters.
QString trimBlanksAndControls(const QString &text);

} // namespace kav
