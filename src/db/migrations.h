#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace kav {

class Sql;
class TConexao;

// One numbered step of the schema. Steps run in order, once each; kavelor_meta keeps the
// number of the last one applied. Every step also runs on a schema the firm's earlier software
// made (`kavelor --setup` takes it over): tables, columns and indexes that already exist are
// kept as they are.
struct Migration
{
    int version;
    QString name;
    std::function<void(const Sql &)> apply;
};

const std::vector<Migration> &migrations();
int latestSchemaVersion();
// The version recorded in the connected schema; 0 for a schema this program never set up.
int schemaVersion(const Sql &sql);
bool isManagedSchema(const Sql &sql);
// Applies every pending step to the connected schema. Throws DbError.
void migrate(TConexao &conexao);
// Brings a schema this program manages up to date and leaves any other alone. Throws DbError.
void upgradeManagedSchema(TConexao &conexao);
// Runs the statements of a script resource, split at a ";" that ends a line.
void runSqlScript(const Sql &sql, const QString &resourcePath);

} // namespace kav
