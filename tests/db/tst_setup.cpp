/*
 * Checks the first-start setup: creating a schema that does not exist yet, taking over a schema
 * made outside this system, and creating the first administrator. The schema tests drop or degrade
 * a database through Sql, call createOrUpgradeSchema, and inspect information_schema and the data.
 * They then call it again to show that a second run is harmless. The administrator test checks the
 * password file written to disk, the stored user row, and sign-in with the returned password.
 */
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
        // The name holds a space and a backtick, so every statement that uses it must go through
        // quoteIdentifier.
        const QString name = QStringLiteral("kt_setup `nova`");
        // Dropped first so that a database left over from an earlier test run cannot make creation
        // look successful.
        Sql(*env.conexao).exec(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(name)));
        // A separate connection, named setup, whose settings point at the new schema; the
        // environment's own connection is used only to drop it.
        TConexao conexao(env.installation, QStringLiteral("setup"));
        ConnectionSettings s = conexao.settings();
        s.schema = name;
        conexao.setSettings(s);
        createOrUpgradeSchema(conexao);
        const Sql sql(conexao);
        // The connection ends up using the new schema, and that schema is at the latest version.
        QCOMPARE(sql.scalar(QStringLiteral("select database()")).toString(), name);
        QCOMPARE(schemaVersion(sql), latestSchemaVersion());
        createOrUpgradeSchema(conexao);  // a second start reuses it
        // After the second call there are still exactly two seeded currencies, so seeding was not
        // repeated.
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadmoeda")).toInt(), 2);
        sql.exec(QStringLiteral("drop database %1").arg(quoteIdentifier(name)));
    }

    // A schema the firm's earlier software made (no kavelor_meta, the password in a 50-character
    // column, a user with a plain-text password, a table and an index missing) is taken over by
    // setup: what is missing is added, nothing stored is lost, and the password column then
    // holds a hash, so the next sign-in keeps the password as a hash.
    void takesOverASchemaMadeByOtherSoftware()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // Turns the test database into one made elsewhere. It drops the meta table and a whole
        // table, narrows the password column, and removes two indexes and a column. It also adds a
        // user with a plain-text password and a route row.
        sql.exec(QStringLiteral("drop table kavelor_meta"));
        sql.exec(QStringLiteral("drop table cadcontagerencial"));
        sql.exec(QStringLiteral("alter table cadusuario modify senha varchar(50)"));
        sql.exec(QStringLiteral("alter table cadcliente drop index ix_cadcliente_ie"));
        sql.exec(QStringLiteral("alter table cadprod drop index ix_cadprod_descricao"));
        sql.exec(QStringLiteral("alter table contasreceber drop column titular"));
        sql.exec(QStringLiteral("insert into cadusuario (login, senha, perfil, status) "
                                "values ('JOSE', 'ABC123', '1', 'S')"));
        sql.exec(QStringLiteral("insert into cadrotavenda (Descricao) values ('ROTA ANTIGA')"));
        // Without kavelor_meta, the schema is not recognised as managed.
        QVERIFY(!isManagedSchema(sql));

        createOrUpgradeSchema(*env.conexao);

        QVERIFY(isManagedSchema(sql));
        QCOMPARE(schemaVersion(sql), latestSchemaVersion());
        const auto width = [&](const char *table, const char *column) {
            return sql
                .scalar(QStringLiteral("select character_maximum_length from "
                                       "information_schema.columns where table_schema = "
                                       "database() and table_name = ? and column_name = ?"),
                        {QString::fromLatin1(table), QString::fromLatin1(column)})
                .toInt();
        };
        // The password column is widened back to 255, and the dropped titular column returns with
        // width 50.
        QCOMPARE(width("cadusuario", "senha"), 255);
        QCOMPARE(width("contasreceber", "titular"), 50);
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from information_schema.tables where "
                                           "table_schema = database() and table_name = ?"),
                            {QStringLiteral("cadcontagerencial")})
                     .toInt(),
                 1);
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from information_schema.statistics "
                                           "where table_schema = database() and index_name = ?"),
                            {QStringLiteral("ix_cadcliente_ie")})
                     .toInt(),
                 1);
        // The description index comes back whole: description and the deleted flag.
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from information_schema.statistics "
                                           "where table_schema = database() and index_name = ?"),
                            {QStringLiteral("ix_cadprod_descricao")})
                     .toInt(),
                 2);
        // Stored rows survive the upgrade: the plain-text password is unchanged until sign-in, and
        // the old route is still there.
        QCOMPARE(sql.scalar(QStringLiteral("select senha from cadusuario where login = 'JOSE'"))
                     .toString(),
                 QStringLiteral("ABC123"));
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadrotavenda where Descricao = ?"),
                            {QStringLiteral("ROTA ANTIGA")})
                     .toInt(),
                 1);

        SignedInUser user;
        // The password is typed in a different case from the stored ABC123, and sign-in still
        // succeeds. Afterwards the column holds a hash that matches the typed form.
        QCOMPARE(signIn(*env.conexao, QStringLiteral("JOSE"), QStringLiteral("abc123"), user),
                 SignInResult::SignedIn);
        const QString stored =
            sql.scalar(QStringLiteral("select senha from cadusuario where login = 'JOSE'"))
                .toString();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(passwordMatches(stored, QStringLiteral("abc123")));
        createOrUpgradeSchema(*env.conexao);  // a second run changes nothing
        QCOMPARE(schemaVersion(sql), latestSchemaVersion());
    }

    void firstAdministratorOnlyOnce()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        // The file sits in a sub directory that does not exist yet, so the call must create it.
        const QString file = dir.filePath(QStringLiteral("sub/admin-senha.txt"));
        const auto password = ensureFirstAdministrator(*env.conexao, file);
        QVERIFY(password.has_value());
        // The generated password has seven characters, none of which lowercasing changes.
        QCOMPARE(password->size(), 7);
        QCOMPARE(*password, password->toLower());

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains(password->toUtf8()));
        // The file must not be readable or writable by group or others.
        QCOMPARE(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        const Sql sql(*env.conexao);
        // The only user is ADMIN, with profile 1 and a hashed password.
        const auto row = sql.firstRow(QStringLiteral("select * from cadusuario"));
        QCOMPARE(row->value("login").toString(), QStringLiteral("ADMIN"));
        QCOMPARE(row->value("perfil").toString(), QStringLiteral("1"));
        QVERIFY(isPasswordHash(row->value("senha").toString()));

        SignedInUser user;
        QCOMPARE(signIn(*env.conexao, QStringLiteral("ADMIN"), *password, user),
                 SignInResult::SignedIn);
        // Once this user exists, a second call creates nothing and returns no password.
        QVERIFY(!ensureFirstAdministrator(*env.conexao, file).has_value());
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadusuario")).toInt(), 1);
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
