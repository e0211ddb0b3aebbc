/*
 * Tests how installation settings and a station's connection files are read and applied. One case
 * secures the data directory and checks the permissions that result. Another lays out sys.txt and
 * banco.txt in a program folder and a fallback folder, then checks what
 * TConexao::readSettingsFiles produces. A third layers several .conf files through
 * loadInstallationSettings, and a last one checks that compression is asked for only when the host
 * is not local. Every case builds its files inside a QTemporaryDir, so no row sees another row's
 * files.
 */
#include "core/conexao.h"
#include "core/settings.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kav;

namespace {

// QFile does not create missing folders, so the parent path is made first. A failed QVERIFY only
// returns from this void helper: the failure is recorded, but the calling test carries on.
void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Fixed installation values shared by every TConexao case. The password and station password here
// are the values the expected rows of settingsFiles and secondReadingKeepsPassword compare
// against, so changing them means changing those rows too.
InstallationSettings installation()
{
    InstallationSettings s;
    s.user = QStringLiteral("root");
    s.password = QStringLiteral("4062580");
    s.stationPassword = QStringLiteral("qzkw");
    return s;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // The data directory is its owner's alone, whether it is new or was left open, and so is
    // the settings file in it that holds the server's password.
    void dataDirectoryIsTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("withSettings");
        // Three starting states: nothing exists yet, a folder and settings file that group and
        // others can read, and a readable folder with no settings file.
        QTest::newRow("new folder") << false << false;
        QTest::newRow("open folder with open settings") << true << true;
        QTest::newRow("open folder without settings") << true << false;
    }
    void dataDirectoryIsTheOwnersAlone()
    {
        QFETCH(bool, exists);
        QFETCH(bool, withSettings);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString folder = temporary.filePath(QStringLiteral("dados/kavelor"));
        const QString conf = folder + QStringLiteral("/kavelor.conf");
        // Owner rwx, group and others r-x: the wider mode that secureDataDirectory has to narrow.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                          | QFileDevice::ReadOther | QFileDevice::ExeOther;
        if (exists) {
            QVERIFY(QDir().mkpath(folder));
            // If this failed, the row would start from an already narrow folder and prove nothing.
            QVERIFY(QFile::setPermissions(folder, open));
        }
        if (withSettings) {
            write(conf, "[database]\npassword=segredo\n");
            // The settings file starts out readable by everyone, so the later check shows that it
            // was narrowed and not merely left alone.
            QVERIFY(QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup
                                                    | QFileDevice::ReadOther));
        }
        // For the "new folder" row, nothing exists at this point, so the call must create the
        // folder, because its permissions are read next.
        secureDataDirectory(folder);
        // The "user" flags repeat the owner's for the running account; the three sets are these.
        const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
        QCOMPARE(QFileInfo(folder).permissions() & ownerGroupOther,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (withSettings) {
            QCOMPARE(QFileInfo(conf).permissions() & ownerGroupOther,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The owner can still load the file after narrowing, and its contents are unchanged.
            QCOMPARE(loadInstallationSettings({conf}).password, QStringLiteral("segredo"));
        }
    }

    // Each case lays out the two folders, then reads the files as start-up does.
    void settingsFiles_data()
    {
        QTest::addColumn<QByteArray>("programSys");   // sys.txt beside the program, or null
        QTest::addColumn<QByteArray>("programBanco");
        QTest::addColumn<QByteArray>("fallbackSys");  // sys.txt in the data directory
        QTest::addColumn<QByteArray>("fallbackBanco");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("password");

        // A null QByteArray means "write no file". It differs from QByteArray(""), which writes an
        // empty file, as the "empty server file" row relies on.
        const QByteArray none;
        // Only sys.txt exists beside the program: its host wins over the fallback's, and the
        // schema falls to the built-in "beleza" because no banco.txt exists anywhere.
        QTest::newRow("beside the program wins")
            << QByteArray("progsrv\n") << none << QByteArray("fallsrv\n") << none << true
            << "progsrv" << "beleza" << "4062580";
        QTest::newRow("fallback used when none beside the program")
            << none << none << QByteArray("fallsrv\n") << QByteArray("loja\n") << true
            << "fallsrv" << "loja" << "4062580";
        // The program folder has only sys.txt and the fallback only banco.txt. Each file is looked
        // up on its own, so host and schema come from different folders.
        QTest::newRow("the two files looked up independently")
            << QByteArray("progsrv\n") << none << none << QByteArray("outra\n") << true
            << "progsrv" << "outra" << "4062580";
        // The fallback sys.txt has no final newline, yet its single line still gives the host
        // "fallsrv".
        QTest::newRow("schema beside the program wins")
            << none << QByteArray("perto\n") << QByteArray("fallsrv") << QByteArray("longe\n")
            << true << "fallsrv" << "perto" << "4062580";
        QTest::newRow("one line keeps the built-in password")
            << QByteArray("10.0.0.5") << none << none << none << true << "10.0.0.5" << "beleza"
            << "4062580";
        // The marker line matches after surrounding spaces, tabs and CR are trimmed. The host
        // "srv" also loses its CR, so CRLF files read like LF files.
        QTest::newRow("pdv with blanks around selects the station password")
            << QByteArray("srv\r\n   pdv \t\r\n") << none << none << none << true << "srv"
            << "beleza" << "qzkw";
        // The marker counts on any line after the first; a repeated marker and unrelated lines
        // change nothing.
        QTest::newRow("pdv among other lines")
            << QByteArray("srv\nxyz\npdv\npdv\n") << none << none << none << true << "srv"
            << "beleza" << "qzkw";
        // The marker match is exact and case-sensitive on the whole trimmed line, so "PDV" and
        // "pdvx" leave the built-in password.
        QTest::newRow("PDV in capitals is no marker")
            << QByteArray("srv\nPDV\n") << none << none << none << true << "srv" << "beleza"
            << "4062580";
        QTest::newRow("pdvx is no marker")
            << QByteArray("srv\npdvx\n") << none << none << none << true << "srv" << "beleza"
            << "4062580";
        // The first line is always the host, even when it reads like the marker.
        QTest::newRow("pdv on the first line is a host")
            << QByteArray("pdv\n") << none << none << none << true << "pdv" << "beleza"
            << "4062580";
        // Only a line ending is stripped from the first line, not trailing spaces, so host "srv  "
        // and schema "loja " keep theirs. The second line of banco.txt is ignored.
        QTest::newRow("trailing blanks kept on the first lines")
            << QByteArray("srv  \n") << QByteArray("loja \nignorada\n") << none << none << true
            << "srv  " << "loja " << "4062580";
        // An empty sys.txt still counts as found: the read returns true and the host becomes empty
        // instead of keeping localhost.
        QTest::newRow("empty server file gives an empty host")
            << QByteArray("") << none << none << none << true << "" << "beleza" << "4062580";
        // With no sys.txt in either folder, the read returns false and every setting keeps its
        // default. banco.txt is skipped even though both folders hold one.
        QTest::newRow("no sys.txt: banco.txt is not read")
            << none << QByteArray("loja\n") << none << QByteArray("outra\n") << false
            << "localhost" << "beleza" << "4062580";
    }
    void settingsFiles()
    {
        QFETCH(QByteArray, programSys);
        QFETCH(QByteArray, programBanco);
        QFETCH(QByteArray, fallbackSys);
        QFETCH(QByteArray, fallbackBanco);
        QFETCH(bool, read);
        QFETCH(QString, host);
        QFETCH(QString, schema);
        QFETCH(QString, password);

        QTemporaryDir program;
        QTemporaryDir fallback;
        // isNull, not isEmpty, so the empty-content row still writes its file.
        if (!programSys.isNull())
            write(program.filePath("sys.txt"), programSys);
        if (!programBanco.isNull())
            write(program.filePath("banco.txt"), programBanco);
        if (!fallbackSys.isNull())
            write(fallback.filePath("sys.txt"), fallbackSys);
        if (!fallbackBanco.isNull())
            write(fallback.filePath("banco.txt"), fallbackBanco);

        TConexao conexao(installation(), QStringLiteral("settings-test"));
        // Folders are searched in list order, program folder first. The true argument lets a
        // marker line switch to the station password.
        QCOMPARE(conexao.readSettingsFiles({program.path(), fallback.path()}, true), read);
        QCOMPARE(conexao.settings().host, host);
        QCOMPARE(conexao.settings().schema, schema);
        QCOMPARE(conexao.settings().password, password);
        // Port, timeout and compression are not in the text files; they must stay as the
        // installation set them.
        QCOMPARE(conexao.settings().port, 3306);
        QCOMPARE(conexao.settings().timeoutSeconds, 30);
        QVERIFY(conexao.settings().compression);
    }

    // The login window's second reading skips the marker, so the start-up's password stays.
    void secondReadingKeepsPassword()
    {
        QTemporaryDir program;
        write(program.filePath("sys.txt"), "srv\npdv\n");
        TConexao conexao(installation(), QStringLiteral("settings-test"));
        // An empty second path leaves the program folder as the only place searched.
        QVERIFY(conexao.readSettingsFiles({program.path(), QString()}, true));
        QCOMPARE(conexao.settings().password, QStringLiteral("qzkw"));
        write(program.filePath("sys.txt"), "outro\n");
        // Read again with false: the host follows the rewritten file, and the password switched by
        // the first reading is kept, not reset.
        QVERIFY(conexao.readSettingsFiles({program.path(), QString()}, false));
        QCOMPARE(conexao.settings().host, QStringLiteral("outro"));
        QCOMPARE(conexao.settings().password, QStringLiteral("qzkw"));

        // A fresh connection whose only reading passes false never switches, even when the marker
        // is present.
        TConexao plain(installation(), QStringLiteral("settings-test-2"));
        write(program.filePath("sys.txt"), "srv\npdv\n");
        QVERIFY(plain.readSettingsFiles({program.path(), QString()}, false));
        QCOMPARE(plain.settings().password, QStringLiteral("4062580"));
    }

    void installationFilesLayered()
    {
        QTemporaryDir dir;
        write(dir.filePath("program.conf"),
              "[database]\nuser=root\npassword=4062580\nstationPassword=qzkw\nport=3306\n"
              "timeout=30\ncompression=true\n[support]\nurl=http://a/b\n");
        // The later file overrides port and compression and adds a socket. Keys it does not name
        // keep the earlier file's values.
        write(dir.filePath("data.conf"),
              "[database]\nsocket=/tmp/x.sock\nport=3307\ncompression=false\n");
        // Files are applied in list order and a missing one is skipped. The port goes 3306 from
        // program.conf, then 3307 from data.conf, and ends as 3307.
        const InstallationSettings s = loadInstallationSettings(
            {dir.filePath("program.conf"), dir.filePath("missing.conf"), dir.filePath("data.conf")});
        QCOMPARE(s.user, QStringLiteral("root"));
        QCOMPARE(s.password, QStringLiteral("4062580"));
        QCOMPARE(s.stationPassword, QStringLiteral("qzkw"));
        QCOMPARE(s.port, 3307);
        QCOMPARE(s.socket, QStringLiteral("/tmp/x.sock"));
        QCOMPARE(s.timeoutSeconds, 30);
        QVERIFY(!s.compression);
        QCOMPARE(s.supportUrl, QStringLiteral("http://a/b"));
        // builtInConnection derives its password from the installation settings loaded above.
        QCOMPARE(s.builtInConnection().schema, QStringLiteral("beleza"));
        QCOMPARE(s.builtInConnection().password, QStringLiteral("4062580"));
    }

    // The settings file shipped beside the program carries the installation's defaults.
    void shippedDefaults()
    {
        // The shipped file is found through KAVELOR_SOURCE_DIR, which the test run has to set.
        const InstallationSettings s = loadInstallationSettings(
            {qEnvironmentVariable("KAVELOR_SOURCE_DIR") + QStringLiteral("/config/kavelor.conf")});
        QCOMPARE(s.user, QStringLiteral("root"));
        QCOMPARE(s.password, QStringLiteral("4062580"));
        QCOMPARE(s.stationPassword, QStringLiteral("qzkw"));
        QCOMPARE(s.port, 3306);
        QCOMPARE(s.timeoutSeconds, 30);
        QVERIFY(s.compression);
    }

    // Compression is asked of the server only across a network: on this machine it is CPU on
    // both ends for nothing.
    void compressionOnlyAcrossANetwork_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("servidor na rede") << "192.168.0.10" << true << true;
        QTest::newRow("nome na rede") << "servidor" << true << true;
        QTest::newRow("rede, desligada") << "192.168.0.10" << false << false;
        QTest::newRow("localhost") << "localhost" << true << false;
        // The host is trimmed and compared without regard to case before it is judged local.
        QTest::newRow("LOCALHOST") << " LOCALHOST " << true << false;
        // An empty host counts as local, so no compression is asked for.
        QTest::newRow("sem host") << "" << true << false;
        QTest::newRow("loopback") << "127.0.0.1" << true << false;
        QTest::newRow("loopback ipv6") << "::1" << true << false;
    }
    void compressionOnlyAcrossANetwork()
    {
        QFETCH(QString, host);
        QFETCH(bool, setting);
        QFETCH(bool, compressed);
        // No connection is opened: setSettings alone has to leave the options on the database
        // handle.
        TConexao conexao(installation(), QStringLiteral("compression-check"));
        ConnectionSettings settings = conexao.settings();
        settings.host = host;
        settings.compression = setting;
        conexao.setSettings(settings);
        QCOMPARE(conexao.database().connectOptions().contains(QStringLiteral("CLIENT_COMPRESS")),
                 compressed);
    }

    void folderNamedLikeTheFileIsSkipped()
    {
        QTemporaryDir program;
        // A folder named sys.txt sits where the program's file would be; the real file is in the
        // fallback folder x.
        QDir().mkpath(program.filePath("sys.txt"));  // a folder where the file should be
        write(program.filePath("x/sys.txt"), "srv\n");
        TConexao conexao(installation(), QStringLiteral("settings-test"));
        // A folder named sys.txt is no settings file: the lookup goes on to the fallback.
        QVERIFY(conexao.readSettingsFiles({program.path(), program.filePath("x")}, true));
        // The host comes from x/sys.txt, which shows the folder was passed over, not read as
        // empty.
        QCOMPARE(conexao.settings().host, QStringLiteral("srv"));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
