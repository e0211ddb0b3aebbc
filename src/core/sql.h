#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace kav {

class TConexao;

// Prepares, binds and executes statements on the one connection. Every value that comes from
// outside goes in as a bound value; every driver error comes out as a DbError.
class Sql
{
public:
    explicit Sql(TConexao &conexao);

    // Runs a statement and returns it positioned before its first row.
    QSqlQuery exec(const QString &statement, const QVariantList &values = {}) const;
    // The first column of the first row, or a null value when there is no row.
    QVariant scalar(const QString &statement, const QVariantList &values = {}) const;
    // The first row, if any.
    std::optional<QSqlRecord> firstRow(const QString &statement,
                                       const QVariantList &values = {}) const;
    // Every row. Meant for small results only.
    std::vector<QSqlRecord> rows(const QString &statement, const QVariantList &values = {}) const;
    // Runs an insert and returns the key the server gave the new row.
    qint64 insert(const QString &statement, const QVariantList &values = {}) const;
    // Runs an update or delete and returns the number of rows it touched.
    int execute(const QString &statement, const QVariantList &values = {}) const;

    TConexao &conexao() const { return m_conexao; }

private:
    TConexao &m_conexao;
};

// A statement prepared once and run again with new values, for the few statements repeated at a
// scanner's pace: preparing each time costs the server a round trip and a parse every run. It
// is prepared again on the first run after the connection was reopened. Errors come out as
// from Sql::exec, with the same reopening and the same retry.
class PreparedStatement
{
public:
    PreparedStatement(TConexao &conexao, const QString &statement);

    // One run's rows. While it is alive its query is the holder's alone: a second run of the
    // statement meanwhile gets a query of its own, so these rows are never reset under it.
    class Result
    {
    public:
        Result(Result &&other) noexcept = default;
        Result &operator=(Result &&other) noexcept;
        ~Result();
        Result(const Result &) = delete;
        Result &operator=(const Result &) = delete;

        QSqlQuery &query() { return m_query; }
        QSqlQuery *operator->() { return &m_query; }

    private:
        friend class PreparedStatement;
        struct Pool;
        Result(QSqlQuery query, std::weak_ptr<Pool> pool, quint64 generation);
        void giveBack();

        QSqlQuery m_query;
        std::weak_ptr<Pool> m_pool;
        quint64 m_generation = 0;
    };

    Result exec(const QVariantList &values = {}) const;
    // Runs an update or delete and returns the number of rows it touched.
    int execute(const QVariantList &values = {}) const;

private:
    std::shared_ptr<Result::Pool> m_pool;
};

// One unit of work: rolled back unless commit() is reached.
class Transaction
{
public:
    explicit Transaction(TConexao &conexao);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    TConexao &m_conexao;
    bool m_active = false;
};

// LIKE patterns for typed text, with %, _ and the escape character taken literally.
QString escapeLike(const QString &text);
QString likeContains(const QString &text);
QString likePrefix(const QString &text);

// Quotes an identifier (a schema or table name from a settings file) for the rare statements
// that cannot take it as a bound value.
QString quoteIdentifier(const QString &name);

} // namespace kav
