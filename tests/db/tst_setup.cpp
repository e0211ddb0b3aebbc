#include "core/login.h"
#include "core/passwords.h"
#include "core/sql.h"
#include "db/migrations.h"
#include "db/setup.h"
#include "support/testdatabase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestSetup : public QObject
{
    Q_OBJECT
private slots:
    // A schema named in banco.txt is created from nothing, even with an awkward name.
    void createsMissingSchema()
    {
        TestEnvironment env;
        const QString name = QStringLiteral("kt_setup `nova`");
        Sql(*env.conexao).exec(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(name)));
        TConexao conexao(env.installation, QStringLiteral("setup"));
        ConnectionSettings s = conexao.settings();
        s.schema = name;
        conexao.setSettings(s);
        createOrUpgradeSchema(conexao);
        const Sql sql(conexao);
        QCOMPARE(sql.scalar(QStringLiteral("select database()")).toString(), name);
        QCOMPARE(schemaVersion(sql), latestSchemaVersion());
        createOrUpgradeSchema(conexao);  // a second start reuses it
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadmoeda")).toInt(), 2);
        sql.exec(QStringLiteral("drop database %1").arg(quoteIdentifier(name)));
    }

    void firstAdministratorOnlyOnce()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sub/admin-senha.txt"));
        const auto password = ensureFirstAdministrator(*env.conexao, file);
        QVERIFY(password.has_value());
        QCOMPARE(password->size(), 7);
        QCOMPARE(*password, password->toLower());

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains(password->toUtf8()));
        QCOMPARE(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        const Sql sql(*env.conexao);
        const auto row = sql.firstRow(QStringLiteral("select * from cadusuario"));
        QCOMPARE(row->value("login").toString(), QStringLiteral("ADMIN"));
        QCOMPARE(row->value("perfil").toString(), QStringLiteral("1"));
        QVERIFY(isPasswordHash(row->value("senha").toString()));

        SignedInUser user;
        QCOMPARE(signIn(*env.conexao, QStringLiteral("ADMIN"), *password, user),
                 SignInResult::SignedIn);
        QVERIFY(!ensureFirstAdministrator(*env.conexao, file).has_value());
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadusuario")).toInt(), 1);
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
