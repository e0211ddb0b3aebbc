/*
 * Keeps an ordered list of numbered schema steps and applies the pending ones to the connected
 * MySQL-dialect database. Each step's number is written to kavelor_meta right after it runs.
 * migrate reads the recorded version, runs every later step in list order under a named server
 * lock, and releases that lock whether or not a step throws. upgradeManagedSchema calls migrate
 * only when kavelor_meta exists and its version is behind the last step. Script steps read SQL
 * text from compiled-in resources and run it statement by statement through runSqlScript.
 */
#include "db/migrations.h"

#include "core/conexao.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/sql.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// The scripts live in the static library, whose resources must be registered by hand.
static void registerMigrationScripts()
{
    // Must run before any ":/migrations" path is opened, or QFile cannot find the scripts;
    // runSqlScript triggers it on its first call.
    Q_INIT_RESOURCE(db);
}

namespace kav {

namespace {

// The rows the system only reads: global settings, the administrators' profile, and the two
// means of payment the block settlement writes.
void seedReadOnlyRows(const Sql &sql)
{
    // The settings row is inserted only into an empty table, so running this step again keeps
    // settings already saved.
    if (sql.scalar(QStringLiteral("select count(*) from cadparametos")).toInt() == 0) {
        // The stored folder path ends with a slash.
        const QString fotos = joinPath(dataDirectory(), QStringLiteral("fotos")) + u'/';
        QDir().mkpath(fotos);
        sql.exec(QStringLiteral("insert into cadparametos (fotos, RevendaVeiculos) values (?, ?)"),
                 {fotos, QStringLiteral("N")});
    }
    // "insert ignore" keeps an existing profile 1 as it is, so the step also passes on a schema
    // that already has it.
    sql.exec(QStringLiteral(
        "insert ignore into cadperfil (codperfil, perfil, cadclient, cadfuncionario, cadempresa, "
        "cadproduto, caddepartamento, cadforncedor, cadgrupoconta, cadcontagerencial, opinvale, "
        "opbaixavale, relaniversario, relclientessemmovimentacao) "
        "values (1, 'ADMINISTRADOR', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S')"));
    // The same applies to currencies 1 and 2: codes already present are left unchanged.
    sql.exec(QStringLiteral(
        "insert ignore into cadmoeda (codmoeda, moeda) values (1, 'DINHEIRO'), (2, 'CHEQUE')"));
}

// A hash is far longer than the typed password; a schema taken over from the earlier software
// may keep the password in a narrow column that would refuse it.
void widenPasswordColumn(const Sql &sql)
{
    // For a varchar column this is its declared length. A varchar(20) gives 20, which is below 255
    // and triggers the alter below; a column of 255 or more is left alone.
    const qint64 width =
        sql.scalar(QStringLiteral("select character_maximum_length from information_schema.columns "
                                  "where table_schema = database() and table_name = 'cadusuario' "
                                  "and column_name = 'senha'"))
            .toLongLong();
    if (width < 255)
        sql.exec(QStringLiteral("alter table cadusuario modify senha varchar(255)"));
}

void recordVersion(const Sql &sql, int version)
{
    // This is an upsert. The first call creates the single schema_version row and later calls
    // overwrite it. The number is stored as text and read back with toInt.
    sql.exec(QStringLiteral("insert into kavelor_meta (chave, valor) values ('schema_version', ?) "
                            "on duplicate key update valor=values(valor)"),
             {QString::number(version)});
}

} // namespace

const std::vector<Migration> &migrations()
{
    // The list is built once, on first use. Versions must rise along the list, because
    // latestSchemaVersion takes the last entry and migrate skips by comparison with the recorded
    // number.
    static const std::vector<Migration> steps = {
        {1, QStringLiteral("tables"),
         [](const Sql &sql) { runSqlScript(sql, QStringLiteral(":/migrations/0001_tables.sql")); }},
        {2, QStringLiteral("read-only rows"), seedReadOnlyRows},
        {3, QStringLiteral("product search indexes"),
         [](const Sql &sql) {
             runSqlScript(sql, QStringLiteral(":/migrations/0003_product_search.sql"));
         }},
        {4, QStringLiteral("client search indexes"),
         [](const Sql &sql) {
             runSqlScript(sql, QStringLiteral(":/migrations/0004_client_search.sql"));
         }},
        {5, QStringLiteral("product description index covers the deleted flag"),
         [](const Sql &sql) {
             runSqlScript(sql, QStringLiteral(":/migrations/0005_product_description.sql"));
         }},
        {6, QStringLiteral("block entries keep the holder and can be cancelled"),
         [](const Sql &sql) {
             runSqlScript(sql, QStringLiteral(":/migrations/0006_block_entries.sql"));
         }},
        {7, QStringLiteral("the password column holds a hash whole"), widenPasswordColumn},
    };
    return steps;
}

int latestSchemaVersion()
{
    // With this list the result is 7.
    return migrations().back().version;
}

bool isManagedSchema(const Sql &sql)
{
    return sql.scalar(QStringLiteral("select count(*) from information_schema.tables "
                                     "where table_schema = database() and table_name = ?"),
                      {QStringLiteral("kavelor_meta")})
               .toInt()
           > 0;
}

int schemaVersion(const Sql &sql)
{
    // A schema without the meta table counts as version 0, so migrate runs it from step 1.
    if (!isManagedSchema(sql))
        return 0;
    return sql.scalar(QStringLiteral("select valor from kavelor_meta where chave = ?"),
                      {QStringLiteral("schema_version")})
        .toInt();
}

void upgradeManagedSchema(TConexao &conexao)
{
    const Sql sql(conexao);
    // A schema without kavelor_meta is never migrated here; only a direct call to migrate sets it
    // up.
    if (isManagedSchema(sql) && schemaVersion(sql) < latestSchemaVersion())
        migrate(conexao);
}

void migrate(TConexao &conexao)
{
    const Sql sql(conexao);
    // Two stations starting at once must not both run the same step.
    sql.exec(QStringLiteral("select get_lock('kavelor_migrate', 60)"));
    try {
        // The version is read after the lock is taken. A station that waited for the lock
        // therefore sees the steps the other station already recorded and skips them.
        const int current = schemaVersion(sql);
        for (const Migration &step : migrations()) {
            if (step.version <= current)
                continue;
            step.apply(sql);
            // The version is recorded after each step, not once at the end. If a later step
            // throws, the steps before it stay recorded, and the next run resumes at the one that
            // failed.
            recordVersion(sql, step.version);
        }
    } catch (...) {
        // The lock is released before rethrowing, so this connection does not keep holding it
        // after a failure.
        sql.exec(QStringLiteral("select release_lock('kavelor_migrate')"));
        throw;
    }
    sql.exec(QStringLiteral("select release_lock('kavelor_migrate')"));
}

void runSqlScript(const Sql &sql, const QString &resourcePath)
{
    // The comma expression runs the registration once, on the first call, through the static's
    // initialisation.
    static const bool registered = (registerMigrationScripts(), true);
    Q_UNUSED(registered);
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Script %1 não encontrado.").arg(resourcePath));
    const QString text = QString::fromUtf8(file.readAll());
    QString statement;
    // Only whole lines that start with "--" count as comments. A "--" after code on the same line
    // stays in the statement.
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || trimmed.isEmpty())
            continue;
        // The untrimmed line is appended, so a statement keeps its own indentation and line
        // breaks.
        statement += line + u'\n';
        // For example, "create table a (", "  x int", ");" accumulate until the last line ends
        // with ";". The text is then trimmed, the final ";" chopped, and the result executed.
        if (trimmed.endsWith(u';')) {
            statement = statement.trimmed();
            statement.chop(1);
            sql.exec(statement);
            statement.clear();
        }
    }
    // A last statement without a closing ";" still runs.
    if (!statement.trimmed().isEmpty())
        sql.exec(statement);
}

} // namespace kav
