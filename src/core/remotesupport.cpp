#include "core/remotesupport.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/programlauncher.h"
#include "core/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace kav {

namespace {

const QString title = QStringLiteral("Atenção");
const QString downloadPath = QStringLiteral("/sistema/AA_v3.exe");
constexpr int transferTimeoutMs = 60 * 1000;

enum class Download { Saved, Mismatch, NoConnection, Failed };

// The download address: the configured server with the fixed path. A path in the setting is
// replaced, so a full address to the same file works as well.
QUrl downloadUrl(const QString &server)
{
    QUrl url(server.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    url.setPath(downloadPath);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool isSha256(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(text.trimmed()).hasMatch();
}

bool sameDigest(const QByteArray &digest, const QString &expected)
{
    return QString::fromLatin1(digest.toHex()).compare(expected.trimmed(), Qt::CaseInsensitive)
           == 0;
}

// Failures of reaching the server at all, as opposed to a server that answered with an error.
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // what the transfer time-out reports
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// Fetches the file into a temporary file beside the target. Only a complete download whose
// digest matches replaces the target; anything else leaves no file behind.
Download download(const QUrl &url, const QString &target, const QString &expectedSha256)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return Download::Failed;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool writeFailed = false;

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = network.get(request);
    // Written as it arrives rather than held in memory.
    auto take = [&] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || writeFailed)
            return;
        if (file.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        hash.addData(chunk);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);

    // The screen waits for the download; keyboard and mouse stay out until it ends, so the key
    // that started it cannot start a second one.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    take(); // anything that came with the end
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (writeFailed)
        return Download::Failed;
    if (error != QNetworkReply::NoError)
        return isConnectionFailure(error) ? Download::NoConnection : Download::Failed;

    if (!sameDigest(hash.result(), expectedSha256))
        return Download::Mismatch; // the temporary file goes with `file`
    return file.commit() ? Download::Saved : Download::Failed;
}

bool fileMatches(const QString &path, const QString &expectedSha256)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return sameDigest(hash.result(), expectedSha256);
}

void reportMismatch(Dialogs &dialogs, const QString &file)
{
    dialogs.message(title,
                    QStringLiteral("O arquivo baixado não confere com o SHA-256 configurado "
                                   "e foi apagado sem ser executado.\n\nArquivo:\n")
                        + QDir::toNativeSeparators(file),
                    Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok);
}

} // namespace

QString remoteSupportFolder()
{
    return dataDirectory() + QStringLiteral("/ATUALIZACAO/");
}

QString remoteSupportFile(const QString &folder)
{
    return joinPath(folder, QStringLiteral("AA_v3.exe"));
}

RemoteSupportOutcome runRemoteSupport(Dialogs &dialogs, const InstallationSettings &settings,
                                      ProgramLauncher &launcher, const QString &folder)
{
    QDir().mkpath(folder);

    // Without an expected checksum nothing downloaded could be trusted, so nothing is run.
    const QUrl url = downloadUrl(settings.supportUrl);
    if (url.isEmpty() || !isSha256(settings.supportSha256)) {
        dialogs.message(
            title,
            QStringLiteral(
                "A ferramenta de suporte remoto não está configurada.\n\n"
                "Informe no arquivo kavelor.conf, na seção [support]:\n"
                "url= o endereço http(s) do servidor de download "
                "(por exemplo http://servidor:8080)\n"
                "sha256= o SHA-256 esperado do programa (64 dígitos hexadecimais)"),
            Dialogs::Icon::Information, Dialogs::Ok, Dialogs::Ok);
        return RemoteSupportOutcome::NotConfigured;
    }

    const QString file = remoteSupportFile(folder);
    if (!QFile::exists(file)) {
        if (dialogs.message(title, QStringLiteral("Deseja baixar o programa Ammy Admin?"),
                            Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::Yes)
            != Dialogs::Yes)
            return RemoteSupportOutcome::Declined;

        switch (download(url, file, settings.supportSha256)) {
        case Download::NoConnection:
            dialogs.message(title, QStringLiteral("Não há conectividade com a internet"),
                            Dialogs::Icon::Information, Dialogs::Ok, Dialogs::Ok);
            return RemoteSupportOutcome::NoConnection;
        case Download::Failed:
            return RemoteSupportOutcome::DownloadFailed;
        case Download::Mismatch:
            reportMismatch(dialogs, file);
            return RemoteSupportOutcome::ChecksumMismatch;
        case Download::Saved:
            break;
        }
        dialogs.message(title,
                        QStringLiteral("Versão baixada com sucesso.") + QStringLiteral("\n\n")
                            + QStringLiteral("Na pasta:") + QStringLiteral("\n") + folder,
                        Dialogs::Icon::Information, Dialogs::Ok, Dialogs::Ok);
    }

    // Checked again on every start: the file in the folder may have been replaced since.
    if (!fileMatches(file, settings.supportSha256)) {
        QFile::remove(file);
        reportMismatch(dialogs, file);
        return RemoteSupportOutcome::ChecksumMismatch;
    }
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
    return launcher.openWithDesktop(file) ? RemoteSupportOutcome::Started
                                          : RemoteSupportOutcome::StartFailed;
}

} // namespace kav
