/*
 * Checks the database schema that TestEnvironment builds. One test compares every table and column
 * against an expected list read from a tab-separated file in the source tree. The others check the
 * storage engine and collation, the rows seeded for a new database, a long data directory path,
 * repeated migration and column defaults. Each test sets up its own environment and queries
 * information_schema or the seeded tables through Sql.
 */
#include "core/sql.h"
#include "db/migrations.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    // Every table and column the system reads or writes exists with its type. The expected
    // list is kept apart from the script that creates the tables.
    void everyColumnExists()
    {
        TestEnvironment env;
        // The path comes from the KAVELOR_SOURCE_DIR environment variable, so the file cannot be
        // opened when that variable is unset.
        QFile file(qEnvironmentVariable("KAVELOR_SOURCE_DIR")
                   + QStringLiteral("/tests/db/expected_columns.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QMap<QString, QString> expected;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Starts at 1 to skip the header row. Lines without exactly three tab-separated cells,
        // such as the empty one after the final newline, are skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> cells = lines.at(i).trimmed().split('\t');
            if (cells.size() != 3)
                continue;
            // Keys are lowercased as table.column, so case differences between the file and
            // information_schema do not count as missing columns.
            expected.insert(QString::fromUtf8(cells[0] + '.' + cells[1]).toLower(),
                            QString::fromUtf8(cells[2]));
        }
        // Guards against a file that parsed to almost nothing, which would otherwise pass
        // trivially.
        QVERIFY(expected.size() > 800);

        QMap<QString, QString> actual;
        const Sql sql(*env.conexao);
        for (const auto &row : sql.rows(QStringLiteral(
                 "select table_name, column_name, data_type, character_maximum_length "
                 "from information_schema.columns where table_schema = database()"))) {
            QString type = row.value(2).toString();
            // Only varchar carries its length, so the file must write for example varchar(50),
            // while other types are compared by bare name.
            if (type == QLatin1String("varchar"))
                type += QStringLiteral("(%1)").arg(row.value(3).toInt());
            actual.insert((row.value(0).toString() + u'.' + row.value(1).toString()).toLower(),
                          type);
        }
        QStringList missing;
        QStringList wrongType;
        // Only expected columns are checked; extra columns in the database are not reported.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (!actual.contains(it.key()))
                missing << it.key();
            else if (actual.value(it.key()) != it.value())
                wrongType << it.key() + u' ' + actual.value(it.key()) + QStringLiteral(" != ")
                                 + it.value();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        QVERIFY2(wrongType.isEmpty(), qPrintable(wrongType.join(u' ')));
    }

    void tablesAreInnoDbCaseInsensitiveUtf8mb4()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // Lists any table that is not InnoDB or not on a case-insensitive utf8mb4 collation.
        const auto odd = sql.rows(QStringLiteral(
            "select table_name from information_schema.tables where table_schema = database() "
            "and (engine <> 'InnoDB' or table_collation not like 'utf8mb4%ci')"));
        QVERIFY(odd.empty());
        // The sign-in and the searches rely on case-insensitive comparison.
        sql.exec(QStringLiteral("insert into cadbanco (banco) values ('Caixa Geral')"));
        // A mixed-case stored value found by an uppercase search proves that the comparison
        // ignores case.
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco where banco = ?"),
                            {QStringLiteral("CAIXA GERAL")}).toInt(),
                 1);
    }

    void readOnlyRowsAreSeeded()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // The picture folder setting must end with a slash, name fotos, and sit in the single
        // parameter row.
        const QString fotos = sql.scalar(QStringLiteral("select fotos from cadparametos")).toString();
        QVERIFY2(fotos.endsWith(u'/'), qPrintable(fotos));
        QVERIFY(fotos.contains(QLatin1String("fotos")));
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadparametos")).toInt(), 1);

        // Profile 1 must exist and have each of these permission flags set to S.
        const auto profile = sql.firstRow(QStringLiteral("select * from cadperfil where codperfil=1"));
        QVERIFY(profile.has_value());
        for (const char *flag : {"cadclient", "cadfuncionario", "cadempresa", "cadproduto",
                                 "caddepartamento", "cadforncedor", "cadgrupoconta",
                                 "cadcontagerencial", "opinvale", "opbaixavale", "relaniversario",
                                 "relclientessemmovimentacao"})
            QCOMPARE(profile->value(QLatin1String(flag)).toString(), QStringLiteral("S"));

        // Exactly two currencies are seeded, and code 2 is CHEQUE.
        QCOMPARE(sql.rows(QStringLiteral("select codmoeda from cadmoeda order by codmoeda")).size(),
                 size_t(2));
        QCOMPARE(sql.scalar(QStringLiteral("select moeda from cadmoeda where codmoeda=2")).toString(),
                 QStringLiteral("CHEQUE"));
    }

    // The picture folder lives under the user's data directory, whose path can be long.
    void longDataDirectoryIsSeededWhole()
    {
        const QByteArray saved = qgetenv("KAVELOR_HOME");
        const QString longHome = QString::fromUtf8(saved) + QStringLiteral("/")
                                 + QString(120, u'x');
        // The variable is restored right after the environment is built, yet the stored path still
        // shows the long value, so it was read during construction.
        qputenv("KAVELOR_HOME", longHome.toUtf8());
        TestEnvironment env;
        qputenv("KAVELOR_HOME", saved);
        const QString fotos =
            Sql(*env.conexao).scalar(QStringLiteral("select fotos from cadparametos")).toString();
        // The whole path, including the 120 extra characters, must be stored untruncated and
        // followed by /fotos/.
        QCOMPARE(fotos, longHome + QStringLiteral("/fotos/"));
    }

    void migratingAgainChangesNothing()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // The environment is already fully migrated. Two further runs must leave the version, the
        // single parameter row and the single profile row unchanged.
        QCOMPARE(schemaVersion(sql), latestSchemaVersion());
        migrate(*env.conexao);
        migrate(*env.conexao);
        QCOMPARE(schemaVersion(sql), latestSchemaVersion());
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadparametos")).toInt(), 1);
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadperfil")).toInt(), 1);
    }

    void defaultsUsersExpect()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // An insert that names only the description must default Excluido to N.
        const qint64 product = sql.insert(QStringLiteral("insert into cadprod (descricao) values ('X')"));
        QCOMPARE(sql.scalar(QStringLiteral("select Excluido from cadprod where codprod=?"), {product})
                     .toString(),
                 QStringLiteral("N"));
        // An empty block insert must leave ativo null rather than filled with a default.
        const qint64 block = sql.insert(QStringLiteral("insert into cadbloco () values ()"));
        QVERIFY(sql.scalar(QStringLiteral("select ativo from cadbloco where codbloco=?"), {block})
                    .isNull());
    }
};

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
