/*
 * Tests the remote-support download flow and the calculator starter against two doubles: a
 * launcher that records what it was asked to start or open instead of doing it, and a loopback
 * HTTP server that serves the tool's bytes. Each test gets a fresh temporary home, and init resets
 * the shared server's body, file flag and recorded paths, so one data row never sees another's
 * state. firstRun drives runRemoteSupport on an empty folder through scripted dialog answers, then
 * checks the outcome, the messages shown, the requests made and what is left in the folder.
 * existingFile starts with a file already in place, and calculator checks how a command is chosen
 * and started.
 */
#include "core/calculator.h"
#include "core/paths.h"
#include "core/programlauncher.h"
#include "core/remotesupport.h"
#include "core/settings.h"
#include "support/scripteddialogs.h"

#include <QCryptographicHash>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace kav {
// Readable outcomes in failure reports.
char *toString(RemoteSupportOutcome outcome)
{
    // Indexed by the outcome's integer value, so this order has to follow the enum's declaration
    // order or failure reports print the wrong name; the copy from qstrdup is what QtTest expects,
    // since it frees the returned string itself.
    static const char *const names[] = {"NotConfigured",    "Declined", "NoConnection",
                                        "DownloadFailed",   "ChecksumMismatch",
                                        "Started",          "StartFailed"};
    return qstrdup(names[static_cast<int>(outcome)]);
}
} // namespace kav

using namespace kav;
using kav::test::ScriptedDialogs;

namespace {

const QString toolPath = QStringLiteral("/sistema/AA_v3.exe");
const QByteArray toolBody = QByteArrayLiteral("MZ remote support program, test build\n");

// toHex gives lowercase digits; the "BODY" row upper-cases this result to show the checksum is
// compared without regard to case.
QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Records what would have been started instead of starting it.
class RecordingLauncher : public ProgramLauncher
{
public:
    // Stores the program and its arguments as one list and answers with accepts, so a row can make
    // every start fail.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started << (QStringList{program} + arguments);
        return accepts;
    }
    // The downloaded tool is expected to come through here, never through startDetached, which
    // firstRun and existingFile check stays empty.
    bool openWithDesktop(const QString &file) override
    {
        opened << file;
        return accepts;
    }
    bool openWebPage(const QUrl &) override { return false; }
    // Answers only from installed, which the calculator rows fill to choose which fallbacks exist.
    bool isInstalled(const QString &program) const override { return installed.contains(program); }

    QStringList installed;
    bool accepts = true;
    QList<QStringList> started; // each: the program, then its arguments
    QStringList opened;
};

// A download server on the loopback interface: answers GET of the tool's path with `body`
// (404 when `hasFile` is false) and 404 for any other path, then closes the connection.
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        // One newConnection signal can stand for several waiting sockets, so all pending ones are
        // drained.
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
    }
    // Port 0 lets the system pick a free port; address() reads back the one it got.
    bool start() { return server.listen(QHostAddress::LocalHost, 0); }
    void stop() { server.close(); }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }

    QByteArray body;
    bool hasFile = true;
    QStringList requestedPaths;

private:
    void serve(QTcpSocket *socket)
    {
        // Parenting to the server keeps sockets alive past this call and frees them with it;
        // deleteLater also frees each one when its peer disconnects.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared so the buffer outlives each readyRead call and gathers a request that arrives in
        // several pieces.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            // Only the headers matter: the request is answered once the blank line ending them has
            // arrived, and any body is ignored.
            const qsizetype end = received->indexOf("\r\n\r\n");
            if (end < 0) {
                if (received->size() > 16 * 1024)
                    socket->abort(); // no real request is this long
                return;
            }
            // A request line such as "GET /x HTTP/1.1" splits into method, path and protocol, so
            // the path is element 1; it is recorded even when the answer is 404, which lets tests
            // count requests.
            const QList<QByteArray> requestLine =
                received->left(received->indexOf("\r\n")).split(' ');
            const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1))
                                                         : QString();
            requestedPaths << path;
            const bool found = requestLine.value(0) == "GET" && path == toolPath && hasFile;
            const QByteArray content = found ? body : QByteArrayLiteral("not found");
            // Content-Length and Connection: close let the client know where the body ends.
            socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                          + QByteArrayLiteral("Content-Type: application/octet-stream\r\n")
                          + "Content-Length: " + QByteArray::number(content.size()) + "\r\n"
                          + "Connection: close\r\n\r\n" + content);
            // Disconnecting after the write lets the queued reply be sent before the socket
            // closes.
            socket->disconnectFromHost();
        });
    }

    QTcpServer server;
};

// The address of a loopback port where nothing listens.
QString closedPortAddress()
{
    // Binds a free port and releases it at once, so the address most likely refuses connections;
    // if binding fails the address is empty.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return {};
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class TestRemoteSupport : public QObject
{
    Q_OBJECT
private:
    // Started once for the whole test case; init resets the fields a row may change.
    LoopbackHttpServer server;
    // Deleting the temporary directory in cleanup removes everything the run left behind.
    std::unique_ptr<QTemporaryDir> home;
    QString folder;
    QString file;

    InstallationSettings settingsFor(const QString &address, const QString &checksum) const
    {
        InstallationSettings s;
        s.supportUrl = address;
        s.supportSha256 = checksum;
        return s;
    }

    QStringList folderEntries() const
    {
        // Hidden entries are listed too, so a leftover hidden temporary file would still make the
        // comparisons fail.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Only called when the row says a question was asked; the question is always the first
    // message.
    void verifyQuestion(const ScriptedDialogs &dialogs)
    {
        QVERIFY(!dialogs.messages.isEmpty());
        const auto &question = dialogs.messages.first();
        QCOMPARE(question.title, QStringLiteral("Atenção"));
        QCOMPARE(question.text, QStringLiteral("Deseja baixar o programa Ammy Admin?"));
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        QCOMPARE(question.buttons, Dialogs::Buttons(Dialogs::Yes | Dialogs::No));
    }

private slots:
    void initTestCase()
    {
        // The test's requests go straight to its own loopback server, whatever the environment.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(server.start());
    }
    void cleanupTestCase() { server.stop(); }

    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        // Parents that do not exist yet, as on a fresh installation.
        folder = home->path() + QStringLiteral("/bkp/ATUALIZACAO/");
        // The expected file path comes from the same folder the code under test is given.
        file = remoteSupportFile(folder);
        // Rows change hasFile, and a later test must start from a server that has the file.
        server.body = toolBody;
        server.hasFile = true;
        server.requestedPaths.clear();
    }
    void cleanup() { home.reset(); }

    void folderIsInTheDataDirectory()
    {
        // cleanPath drops the folder's trailing slash so it can equal absolutePath, which has
        // none.
        QCOMPARE(remoteSupportFolder(), dataDirectory() + QStringLiteral("/ATUALIZACAO/"));
        QCOMPARE(QFileInfo(remoteSupportFile()).fileName(), QStringLiteral("AA_v3.exe"));
        QCOMPARE(QFileInfo(remoteSupportFile()).absolutePath(),
                 QDir::cleanPath(remoteSupportFolder()));
    }

    // Runs on an empty folder, from the settings check to the start.
    void firstRun_data()
    {
        QTest::addColumn<QString>("address");   // "server", "server+path", "closed" or literal
        QTest::addColumn<QString>("checksum");  // "body", "BODY" (capitals), "other" or literal
        QTest::addColumn<QList<Dialogs::Button>>("answers");
        QTest::addColumn<bool>("serverHasFile");
        QTest::addColumn<RemoteSupportOutcome>("outcome");
        QTest::addColumn<bool>("asked");
        // The message after the question: its icon, and either its whole text or parts it holds.
        QTest::addColumn<Dialogs::Icon>("icon");
        QTest::addColumn<QString>("wholeText");
        QTest::addColumn<QStringList>("textParts");
        QTest::addColumn<int>("requests");

        const QList<Dialogs::Button> yes{Dialogs::Yes};
        const QStringList configKeys{"kavelor.conf", "[support]", "url=", "sha256="};
        const QStringList mismatch{"SHA-256", "apagado", "%FILE%"};
        const QString success = "Versão baixada com sucesso.\n\nNa pasta:\n%FOLDER%";
        const auto none = Dialogs::Icon::None;
        const auto info = Dialogs::Icon::Information;

        // Invalid settings stop the run before any question or request, with one message naming
        // the configuration keys.
        QTest::newRow("no address") << "" << "body" << yes << true
            << RemoteSupportOutcome::NotConfigured << false << info << "" << configKeys << 0;
        QTest::newRow("no checksum") << "server" << "" << yes << true
            << RemoteSupportOutcome::NotConfigured << false << info << "" << configKeys << 0;
        QTest::newRow("checksum not 64 hex digits") << "server" << "abc123" << yes << true
            << RemoteSupportOutcome::NotConfigured << false << info << "" << configKeys << 0;
        QTest::newRow("address not http") << "ftp://127.0.0.1/" << "body" << yes << true
            << RemoteSupportOutcome::NotConfigured << false << info << "" << configKeys << 0;
        // Declining ends the run with no message after the question and no request.
        QTest::newRow("declined") << "server" << "body" << QList{Dialogs::No} << true
            << RemoteSupportOutcome::Declined << true << none << "" << QStringList() << 0;
        // Nothing listens on the closed port, so no request is recorded even though a download was
        // tried.
        QTest::newRow("no connection") << "closed" << "body" << yes << true
            << RemoteSupportOutcome::NoConnection << true << info
            << "Não há conectividade com a internet" << QStringList() << 0;
        // A 404 gives DownloadFailed after one request, with nothing said after the question.
        QTest::newRow("not on the server") << "server" << "body" << yes << false
            << RemoteSupportOutcome::DownloadFailed << true << none << "" << QStringList() << 1;
        // The file downloads but fails the check; the warning names the file, and the folder ends
        // empty.
        QTest::newRow("checksum mismatch") << "server" << "other" << yes << true
            << RemoteSupportOutcome::ChecksumMismatch << true << Dialogs::Icon::Warning << ""
            << mismatch << 1;
        QTest::newRow("downloaded and started") << "server" << "body" << yes << true
            << RemoteSupportOutcome::Started << true << info << success << QStringList() << 1;
        QTest::newRow("checksum in capitals") << "server" << "BODY" << yes << true
            << RemoteSupportOutcome::Started << true << info << success << QStringList() << 1;
        QTest::newRow("address with a path of its own") << "server+path" << "body" << yes << true
            << RemoteSupportOutcome::Started << true << info << success << QStringList() << 1;
    }
    void firstRun()
    {
        QFETCH(QString, address);
        QFETCH(QString, checksum);
        QFETCH(QList<Dialogs::Button>, answers);
        QFETCH(bool, serverHasFile);
        QFETCH(RemoteSupportOutcome, outcome);
        QFETCH(bool, asked);
        QFETCH(Dialogs::Icon, icon);
        QFETCH(QString, wholeText);
        QFETCH(QStringList, textParts);
        QFETCH(int, requests);

        // These placeholders stand for addresses known only once the server is listening.
        if (address == "server")
            address = server.address();
        else if (address == "server+path")
            address = server.address() + "/downloads/outro.exe?v=2";
        else if (address == "closed")
            address = closedPortAddress();
        if (checksum == "body")
            checksum = sha256(toolBody);
        else if (checksum == "BODY")
            checksum = sha256(toolBody).toUpper();
        else if (checksum == "other")
            checksum = sha256(toolBody + "tampered");
        server.hasFile = serverHasFile;

        ScriptedDialogs dialogs;
        dialogs.answers = answers;
        RecordingLauncher launcher;
        QCOMPARE(runRemoteSupport(dialogs, settingsFor(address, checksum), launcher, folder),
                 outcome);

        // The folder exists after every run, even one stopped for bad settings, parents included.
        QVERIFY(QFileInfo(folder).isDir());
        if (asked)
            verifyQuestion(dialogs);
        // The question counts once when asked, and any message after it once more: declined gives
        // 1 + 0 = 1, no address 0 + 1 = 1, downloaded 1 + 1 = 2.
        const int expectedMessages = (asked ? 1 : 0) + (icon == Dialogs::Icon::None ? 0 : 1);
        QCOMPARE(dialogs.messages.size(), expectedMessages);
        if (icon != Dialogs::Icon::None) {
            const auto &shown = dialogs.messages.last();
            QCOMPARE(shown.title, QStringLiteral("Atenção"));
            QCOMPARE(shown.icon, icon);
            if (!wholeText.isEmpty())
                QCOMPARE(shown.text, QString(wholeText).replace("%FOLDER%", folder));
            for (const QString &part : textParts)
                QVERIFY2(shown.text.contains(QString(part).replace("%FILE%", file)),
                         qPrintable(part + " missing in: " + shown.text));
        }
        // Builds requests copies of toolPath, so 0 gives an empty list; the row whose address has
        // its own path still expects toolPath to be requested.
        QCOMPARE(server.requestedPaths, QStringList(QList<QString>(requests, toolPath)));
        QVERIFY(launcher.started.isEmpty());

        if (outcome == RemoteSupportOutcome::Started) {
            QCOMPARE(launcher.opened, QStringList{file});
            // Only the final file may remain: no temporary download is left beside it.
            QCOMPARE(folderEntries(), QStringList{"AA_v3.exe"}); // no temporary file left
            QFile downloaded(file);
            QVERIFY(downloaded.open(QIODevice::ReadOnly));
            QCOMPARE(downloaded.readAll(), toolBody);
            QVERIFY(QFileInfo(file).isExecutable());
        } else {
            QVERIFY(launcher.opened.isEmpty());
            // Every outcome but Started leaves the folder empty, so a failed or mismatching
            // download is removed.
            QCOMPARE(folderEntries(), QStringList());
        }
    }

    void secondRunStartsAtOnce()
    {
        const InstallationSettings settings = settingsFor(server.address(), sha256(toolBody));
        ScriptedDialogs dialogs;
        dialogs.answers = {Dialogs::Yes};
        RecordingLauncher launcher;
        QCOMPARE(runRemoteSupport(dialogs, settings, launcher, folder),
                 RemoteSupportOutcome::Started);
        // Clears the first run's answers and messages, so the second run is checked on its own.
        dialogs.clear();

        QCOMPARE(runRemoteSupport(dialogs, settings, launcher, folder),
                 RemoteSupportOutcome::Started);
        QCOMPARE(dialogs.messages.size(), 0);
        // Both runs together make one request: the second uses the file already on disk.
        QCOMPARE(server.requestedPaths, QStringList{toolPath});
        QCOMPARE(launcher.opened, (QStringList{file, file}));
    }

    // Runs with a file already in the folder: it is checked before every start.
    void existingFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("launcherAccepts");
        QTest::addColumn<RemoteSupportOutcome>("outcome");

        QTest::newRow("earlier download") << toolBody << true << RemoteSupportOutcome::Started;
        // "test" and "evil" have the same length, so the replaced file is as large as the real one
        // and only its content differs.
        QTest::newRow("replaced since") << QByteArray(toolBody).replace("test", "evil") << true
                                        << RemoteSupportOutcome::ChecksumMismatch;
        // An empty file is checked like any other and fails the checksum.
        QTest::newRow("empty file") << QByteArray() << true
                                    << RemoteSupportOutcome::ChecksumMismatch;
        // A refused start gives StartFailed with no message, and the file stays.
        QTest::newRow("launcher refuses") << toolBody << false
                                          << RemoteSupportOutcome::StartFailed;
    }
    void existingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, launcherAccepts);
        QFETCH(RemoteSupportOutcome, outcome);

        QVERIFY(QDir().mkpath(folder));
        writeFile(file, content);
        ScriptedDialogs dialogs;
        RecordingLauncher launcher;
        launcher.accepts = launcherAccepts;
        QCOMPARE(runRemoteSupport(dialogs, settingsFor(server.address(), sha256(toolBody)),
                                  launcher, folder),
                 outcome);

        QVERIFY(server.requestedPaths.isEmpty());
        QVERIFY(launcher.started.isEmpty());
        if (outcome == RemoteSupportOutcome::ChecksumMismatch) {
            // A file that fails the check is deleted and never offered to the desktop.
            QVERIFY(!QFile::exists(file));
            QVERIFY(launcher.opened.isEmpty());
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages.first().title, QStringLiteral("Atenção"));
            QCOMPARE(dialogs.messages.first().icon, Dialogs::Icon::Warning);
            QVERIFY(dialogs.messages.first().text.contains("SHA-256"));
        } else {
            // Started or refused, it was offered to the desktop once and nothing was said.
            QCOMPARE(dialogs.messages.size(), 0);
            QCOMPARE(launcher.opened, QStringList{file});
            QVERIFY(QFileInfo(file).isExecutable());
        }
    }

    void calculator_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("launcherAccepts");
        QTest::addColumn<QStringList>("expectedStart"); // program, then arguments; empty: none
        QTest::addColumn<bool>("result");

        // The rows show the fallback order: gnome-calculator, kcalc, galculator, then xcalc.
        const QStringList all{"gnome-calculator", "kcalc", "galculator", "xcalc"};
        // The configured command is split into program and arguments, and a quoted path with
        // spaces stays one piece.
        QTest::newRow("configured with arguments") << "qalculate-gtk --mode basic" << all << true
            << QStringList{"qalculate-gtk", "--mode", "basic"} << true;
        QTest::newRow("configured quoted path") << "\"/opt/minha calc/calc\" -x" << QStringList()
            << true << QStringList{"/opt/minha calc/calc", "-x"} << true;
        // A configured command is used even when fallbacks are installed; when it fails to start,
        // no other program is tried.
        QTest::newRow("configured does not start") << "galculator" << all << false
            << QStringList{"galculator"} << false;
        QTest::newRow("all installed") << "" << all << true
            << QStringList{"gnome-calculator"} << true;
        // The order of the installed list does not matter: with galculator and kcalc both present,
        // kcalc wins by the fixed order.
        QTest::newRow("second and third") << "" << QStringList{"galculator", "kcalc"} << true
            << QStringList{"kcalc"} << true;
        QTest::newRow("third and fourth") << "" << QStringList{"xcalc", "galculator"} << true
            << QStringList{"galculator"} << true;
        QTest::newRow("only the last") << "" << QStringList{"xcalc"} << true
            << QStringList{"xcalc"} << true;
        // A setting of spaces alone counts as none, so the fallbacks are used.
        QTest::newRow("blank setting") << "   " << QStringList{"kcalc"} << true
            << QStringList{"kcalc"} << true;
        // An installed program that fails to start gives false without trying the next one.
        QTest::newRow("installed one does not start") << "" << QStringList{"kcalc"} << false
            << QStringList{"kcalc"} << false;
        QTest::newRow("none installed") << "" << QStringList() << true << QStringList() << false;
        // Installed programs outside the fixed list are never chosen.
        QTest::newRow("only other programs") << "" << QStringList{"bc", "calc.exe"} << true
            << QStringList() << false;
    }
    void calculator()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, installed);
        QFETCH(bool, launcherAccepts);
        QFETCH(QStringList, expectedStart);
        QFETCH(bool, result);

        RecordingLauncher launcher;
        launcher.installed = installed;
        launcher.accepts = launcherAccepts;
        QCOMPARE(startCalculator(configured, launcher), result);
        // At most one start is attempted per call.
        QCOMPARE(launcher.started,
                 expectedStart.isEmpty() ? QList<QStringList>()
                                         : QList<QStringList>{expectedStart});
        QVERIFY(launcher.opened.isEmpty());
    }
};

// Runs without a GUI application: these tests use no widgets.
QTEST_GUILESS_MAIN(TestRemoteSupport)
#include "tst_remotesupport.moc"
