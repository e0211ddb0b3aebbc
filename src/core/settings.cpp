/*
 * Reads the installation's INI files and the plain-text host and schema files, and restricts the
 * data directory to its owner. loadInstallationSettings lays each existing file over the defaults
 * in turn. builtInConnection carries the account and transport fields into a connection whose host
 * and schema keep their defaults. Both plain-text readers go through readWhole, decode and
 * textLines, so they see the same line split and the same fallback from UTF-8 to Latin-1.
 */
#include "core/settings.h"

#include "core/errors.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

namespace kav {

ConnectionSettings InstallationSettings::builtInConnection() const
{
    // host and schema are not copied, so they keep the ConnectionSettings defaults.
    ConnectionSettings c;
    c.user = user;
    c.password = password;
    c.port = port;
    c.socket = socket;
    c.timeoutSeconds = timeoutSeconds;
    c.compression = compression;
    c.sslCa = sslCa;
    c.sslCert = sslCert;
    c.sslKey = sslKey;
    return c;
}

InstallationSettings loadInstallationSettings(const QStringList &files)
{
    InstallationSettings s;
    for (const QString &file : files) {
        // A missing file leaves every value as the defaults or earlier files set it.
        if (!QFileInfo::exists(file))
            continue;
        QSettings ini(file, QSettings::IniFormat);
        // An absent key changes nothing, so an earlier file's value or the default stays. A key
        // that is present but empty does set an empty string.
        auto text = [&](const char *key, QString &target) {
            if (ini.contains(QLatin1String(key)))
                target = ini.value(QLatin1String(key)).toString();
        };
        // A value that is absent or not an integer, such as abc, keeps the previous number.
        auto number = [&](const char *key, int &target) {
            bool ok = false;
            const int v = ini.value(QLatin1String(key)).toInt(&ok);
            if (ini.contains(QLatin1String(key)) && ok)
                target = v;
        };
        text("database/user", s.user);
        text("database/password", s.password);
        text("database/stationPassword", s.stationPassword);
        number("database/port", s.port);
        text("database/socket", s.socket);
        number("database/timeout", s.timeoutSeconds);
        if (ini.contains(QStringLiteral("database/compression")))
            s.compression = ini.value(QStringLiteral("database/compression")).toBool();
        text("database/ssl_ca", s.sslCa);
        text("database/ssl_cert", s.sslCert);
        text("database/ssl_key", s.sslKey);
        text("tools/calculator", s.calculator);
        text("support/url", s.supportUrl);
        text("support/sha256", s.supportSha256);
        text("printing/impressora_matricial", s.dotMatrixQueue);
        text("backup/folder", s.backupFolder);
        number("backup/keep", s.backupsKept);
    }
    return s;
}

QStringList installationSettingsFiles()
{
    return {joinPath(programDirectory(), QStringLiteral("kavelor.conf")),
            joinPath(dataDirectory(), QStringLiteral("kavelor.conf"))};
}

void secureDataDirectory(const QString &folder)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // mkpath also succeeds for a folder that already exists, so an existing wider folder is
    // narrowed to owner read, write and search.
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner))
        throw DbError(QStringLiteral("Não foi possível reservar a pasta de dados %1 ao seu "
                                     "usuário.")
                          .arg(folder));
    const QString conf = joinPath(folder, QStringLiteral("kavelor.conf"));
    // Only an existing kavelor.conf is narrowed; a missing one is not created.
    if (QFileInfo::exists(conf) && !QFile::setPermissions(conf, ownerOnly))
        throw DbError(QStringLiteral("Não foi possível tornar %1 legível só pelo seu usuário.")
                          .arg(conf));
}

SettingsFileLocations SettingsFileLocations::standard()
{
    return {kav::programDirectory(), kav::dataDirectory()};
}

std::optional<QString> SettingsFileLocations::find(const QString &fileName) const
{
    // An empty folder is skipped rather than joined into a relative path. The program directory
    // wins when both hold the file.
    for (const QString &folder : {programDirectory, fallbackDirectory}) {
        if (folder.isEmpty())
            continue;
        const QString path = joinPath(folder, fileName);
        // isFile rules out a directory of the same name.
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                          .arg(path, file.errorString()));
    return file.readAll();
}

// The files were written in a single-byte code page by older stations; UTF-8 is taken when valid.
QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence sends the whole content to Latin-1, which maps every byte to a
    // character and so cannot fail.
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

QStringList textLines(const QByteArray &content)
{
    QStringList lines;
    const QString text = decode(content);
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Example: a CR LF b LF LF c gives a, b, an empty line and c. CR LF counts as one break,
        // and a lone CR is a break of its own.
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    // A trailing break adds no empty last line, so a LF gives just a.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every character at or below U+0020 counts: space, tab and the other C0 controls. DEL and the
    // non-breaking space are kept.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

ServerFile readServerFile(const QString &path)
{
    const QStringList lines = textLines(readWhole(path));
    ServerFile result;
    if (!lines.isEmpty())
        result.host = lines.first();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines after the first are compared after trimming, so a line of pdv with a leading space
        // and trailing tab marks a station, but PDV does not.
        if (trimBlanksAndControls(lines.at(i)) == QLatin1String("pdv"))
            result.stationMarker = true;
    }
    return result;
}

QString readSchemaFile(const QString &path)
{
    const QStringList lines = textLines(readWhole(path));
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace kav
