/*
 * Starts a database server of the test's own with TLS, whose certificates a throwaway CA made with
 * openssl has signed. Each case then writes the settings file with ssl_ca, ssl_cert and ssl_key
 * lines, opens a connection, and checks whether it opened encrypted or which refusal text came
 * back. initTestCase must succeed first, since it makes the certificates and starts the server;
 * cleanupTestCase stops it. openWith turns the result of one opening into "nothing" or the error
 * message.
 */
#include "core/conexao.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;

namespace {

// Runs a program to its end; false (with its output in the log) when it fails.
bool run(const QString &program, const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    // Output channels are merged, so one readAll gives both streams for the log. Waiting is capped
    // at 120 seconds, and a crash or a non-zero exit counts as failure.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 process.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

// The TLS settings of kavelor.conf against a server of this test's own, whose certificate a
// throwaway CA signed. Every case reads its settings from a kavelor.conf, as a station does.
class TestTls : public QObject
{
    Q_OBJECT
private:
    // Holds the keys, certificates, settings file and server folder for the whole test case; it is
    // removed with the object.
    QTemporaryDir m_dir;
    QString m_server;

    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString socket() const { return m_server + QStringLiteral("/mysqld.sock"); }
    QString script() const
    {
        return qEnvironmentVariable("KAVELOR_SOURCE_DIR") + QStringLiteral("/tools/mariadb-server.sh");
    }

    bool openssl(const QStringList &arguments)
    {
        return run(QStringLiteral("openssl"), arguments);
    }
    // A key and a certificate signed by the given CA (or by itself when none).
    bool makeCertificate(const QString &name, const QString &subject, const QString &ca = {})
    {
        // With no CA, a single req -x509 call writes both the key and a self-signed certificate,
        // valid for two days.
        if (ca.isEmpty())
            return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                            "-subj", subject, "-keyout", file(name + ".key"), "-out",
                            file(name + ".pem")});
        // With a CA, a request is made first and then signed. The serial number is derived from
        // the name.
        return openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", subject, "-keyout",
                        file(name + ".key"), "-out", file(name + ".csr")})
               && openssl({"x509", "-req", "-days", "2", "-in", file(name + ".csr"), "-CA",
                           file(ca + ".pem"), "-CAkey", file(ca + ".key"), "-set_serial",
                           QString::number(qHash(name)), "-out", file(name + ".pem")});
    }

    // Installation settings read from a kavelor.conf holding the given [database] lines.
    InstallationSettings settingsWith(const QString &serverSocket, const QStringList &lines)
    {
        // Every call writes the same path with Truncate, so only the lines of the latest call
        // count.
        const QString path = file(QStringLiteral("kavelor.conf"));
        QFile conf(path);
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        // Root with an empty password over the given socket, followed by the case's own [database]
        // lines.
        conf.write(QStringLiteral("[database]\nuser=root\npassword=\nsocket=%1\n%2\n")
                       .arg(serverSocket, lines.join(u'\n'))
                       .toUtf8());
        conf.close();
        return loadInstallationSettings({path});
    }

    // Opens a connection with the settings; the error's message, or nothing when it opened.
    static std::optional<QString> openWith(const InstallationSettings &installation,
                                           QString *cipher = nullptr)
    {
        TConexao conexao(installation, QStringLiteral("tls"));
        ConnectionSettings settings = conexao.settings();
        // The schema is cleared, so the opening needs no schema on the test server.
        settings.schema.clear();
        conexao.setSettings(settings);
        try {
            conexao.open();
        } catch (const DbError &error) {
            // An error that still leaves the connection open is reported as a failure of its own,
            // so the test cannot mistake it for a refusal.
            if (conexao.isOpen())
                return QStringLiteral("the connection stayed open: ") + error.message();
            return error.message();
        }
        // The cipher the session negotiated; an empty value would mean the link is not encrypted.
        if (cipher) {
            *cipher = Sql(conexao).firstRow(QStringLiteral("show status like 'Ssl_cipher'"))
                          ->value(1)
                          .toString();
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_server = file(QStringLiteral("server"));
        // Two CAs, then a server certificate for localhost and a station certificate, both signed
        // by "ca". "outra-ca" signs nothing.
        QVERIFY(makeCertificate("ca", "/CN=Kavelor Teste CA"));
        QVERIFY(makeCertificate("outra-ca", "/CN=Outra CA"));
        QVERIFY(makeCertificate("servidor", "/CN=localhost", "ca"));
        QVERIFY(makeCertificate("estacao", "/CN=estacao", "ca"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KAVELOR_FRESH"), QStringLiteral("1"));
        // The server is started with the CA, its certificate and its key, so it offers TLS.
        environment.insert(QStringLiteral("KAVELOR_DB_EXTRA"),
                           QStringLiteral("--ssl-ca=%1 --ssl-cert=%2 --ssl-key=%3")
                               .arg(file("ca.pem"), file("servidor.pem"), file("servidor.key")));
        QVERIFY(run(script(), {QStringLiteral("start"), m_server}, environment));
    }
    void cleanupTestCase()
    {
        // m_server is set only in initTestCase, so nothing is stopped if setup never got that far.
        if (!m_server.isEmpty())
            run(script(), {QStringLiteral("stop"), m_server});
    }

    void caSetting_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");  // a part of the refusal

        // "@" is replaced with the temporary folder in caSetting, in both the lines and the
        // expected message.
        QTest::newRow("the CA that signed the server: encrypted")
            << QStringList{"ssl_ca=@/ca.pem"} << true << QString();
        // The empty expected message matches any refusal, since every string contains the empty
        // string; only a non-empty refusal is required.
        QTest::newRow("another CA: the server is not trusted")
            << QStringList{"ssl_ca=@/outra-ca.pem"} << false << QString();
        QTest::newRow("a CA file that cannot be read")
            << QStringList{"ssl_ca=@/nao-existe.pem"} << false
            << "Não foi possível ler o arquivo @/nao-existe.pem (ssl_ca em kavelor.conf)";
        QTest::newRow("a certificate without its key")
            << QStringList{"ssl_ca=@/ca.pem", "ssl_cert=@/estacao.pem"} << false
            << "ssl_cert e ssl_key vão juntos";
        QTest::newRow("a station certificate without a CA")
            << QStringList{"ssl_cert=@/estacao.pem", "ssl_key=@/estacao.key"} << false
            << "só valem junto com ssl_ca";
        // The quoted path contains a semicolon and must be refused with its own message.
        QTest::newRow("a path the driver's options would split")
            << QStringList{"ssl_ca=\"@/a;b.pem\""} << false << "não pode conter ponto e vírgula";
    }
    void caSetting()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        lines.replaceInStrings(QStringLiteral("@"), m_dir.path());
        message.replace(u'@', m_dir.path());
        QString cipher;
        const auto refusal = openWith(settingsWith(socket(), lines), &cipher);
        if (opens) {
            // When the opening should succeed, any refusal text is printed as the failure message.
            QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
            QVERIFY(!cipher.isEmpty());
        } else {
            QVERIFY(refusal);
            QVERIFY2(!refusal->isEmpty(), "a refusal without words");
            QVERIFY2(refusal->contains(message), qPrintable(*refusal));
        }
    }

    // The station's own certificate reaches the server: an account that demands one signs in
    // with it and only with it.
    void stationCertificateReachesTheServer()
    {
        // Root connects without TLS lines to create the account; the check first makes sure that
        // opening works at all.
        const auto admin = openWith(settingsWith(socket(), {}));
        QVERIFY2(!admin, qPrintable(admin.value_or(QString())));
        {
            TConexao conexao(settingsWith(socket(), {}), QStringLiteral("admin"));
            ConnectionSettings settings = conexao.settings();
            settings.schema.clear();
            conexao.setSettings(settings);
            // The account requires a client certificate, which the next openings try to present.
            Sql(conexao).exec(QStringLiteral("create or replace user 'estacao'@'localhost' "
                                             "require x509"));
        }
        auto station = [&](const QStringList &lines) {
            InstallationSettings s = settingsWith(socket(), lines);
            s.user = QStringLiteral("estacao");
            return openWith(s);
        };
        const QString ca = QStringLiteral("ssl_ca=%1").arg(file("ca.pem"));
        const auto withCertificate = station(
            {ca, "ssl_cert=" + file("estacao.pem"), "ssl_key=" + file("estacao.key")});
        QVERIFY2(!withCertificate, qPrintable(withCertificate.value_or(QString())));
        // With the CA alone and no station certificate, the same account is refused.
        QVERIFY(station({ca}).has_value());
    }

    // A server that offers no TLS at all (the run's server has no certificate) is refused when
    // a CA is set: the client library alone would carry on in clear text.
    void serverWithoutTlsRefused()
    {
        // The shared test server, started without a certificate.
        const QString plainServer = test::serverInstallation().socket;
        // Without a CA, a plain opening to that server succeeds.
        const auto noCa = openWith(settingsWith(plainServer, {}));
        QVERIFY2(!noCa, qPrintable(noCa.value_or(QString())));
        // Setting a CA must turn the missing TLS into a refusal, not a connection in clear text.
        const auto refusal =
            openWith(settingsWith(plainServer, {QStringLiteral("ssl_ca=") + file("ca.pem")}));
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(QStringLiteral("não aceitou uma conexão cifrada (TLS)")),
                 qPrintable(*refusal));
    }
};

QTEST_MAIN(TestTls)
#include "tst_tls.moc"
