/*
 * Runs statements on a TConexao and turns their failures into DbError. Sql::exec is the single
 * path for plain statements, and scalar, firstRow, rows, insert and execute all read the query it
 * returns. PreparedStatement keeps a small pool of prepared queries tied to the connection's
 * generation, and its Result objects return their query to that pool when they end. A statement
 * that loses a write conflict runs once more unless a Transaction is open on the same connection,
 * which the per-connection count records. fail reopens a lost connection before throwing.
 */
#include "core/sql.h"

#include "core/conexao.h"
#include "core/errors.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <map>

namespace kav {

namespace {

// Server has gone away / lost connection: the session is gone, so reopen and say so.
bool connectionLost(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("2006") || code == QLatin1String("2013");
}

// A deadlock, or on a Galera cluster a write that lost certification to another node's: the
// server has rolled back the whole statement (and any transaction around it).
bool writeConflict(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("1213");
}

// Connections with a Transaction open. A conflict inside one has already thrown away the earlier
// statements of that unit of work, so only a statement standing alone may be run again.
QMutex transactionsMutex;
// Counts per connection address, so nested Transaction objects on one connection keep it marked
// until the last one closes. Every access takes the mutex.
std::map<const TConexao *, int> openTransactions;

bool inTransaction(const TConexao &conexao)
{
    const QMutexLocker lock(&transactionsMutex);
    const auto found = openTransactions.find(&conexao);
    return found != openTransactions.end() && found->second > 0;
}

void transactionOpened(const TConexao &conexao)
{
    const QMutexLocker lock(&transactionsMutex);
    ++openTransactions[&conexao];
}

void transactionClosed(const TConexao &conexao)
{
    const QMutexLocker lock(&transactionsMutex);
    const auto found = openTransactions.find(&conexao);
    // The entry is erased at zero, so the map holds only connections with an open transaction.
    if (found != openTransactions.end() && --found->second <= 0)
        openTransactions.erase(found);
}

bool run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    // Without values the text runs as is, with no prepare step. With values they bind by position,
    // the first to the first placeholder.
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    return query.exec();
}

bool runPrepared(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    return query.exec();
}

[[noreturn]] void fail(TConexao &conexao, const QSqlError &error)
{
    const DbError failure = TConexao::errorOf(error);
    // Any other error is thrown unchanged.
    if (!connectionLost(error))
        throw failure;
    QString message = failure.message();
    QString serverText = failure.serverText();
    // The original message and server code are kept. The outcome of reopening is appended to the
    // message, and a failed reopen's server text to the server text.
    try {
        conexao.open();
        message += QStringLiteral("\nA conexão com o servidor foi reaberta.");
    } catch (const DbError &reopen) {
        message += QStringLiteral("\nA conexão não pôde ser reaberta: ") + reopen.message();
        serverText += u'\n' + reopen.serverText();
    }
    throw DbError(message, failure.serverCode(), serverText);
}

} // namespace

Sql::Sql(TConexao &conexao)
    : m_conexao(conexao)
{
}

QSqlQuery Sql::exec(const QString &statement, const QVariantList &values) const
{
    m_conexao.ensureOpen();
    QSqlQuery query(m_conexao.database());
    bool ok = run(query, statement, values);
    // A statement on its own that lost a conflict left nothing behind: one more try.
    if (!ok && writeConflict(query.lastError()) && !inTransaction(m_conexao))
        ok = run(query, statement, values);
    if (!ok)
        fail(m_conexao, query.lastError());
    return query;
}

QVariant Sql::scalar(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = exec(statement, values);
    // No row gives a null QVariant, the same as a row whose first value is null.
    return query.next() ? query.value(0) : QVariant();
}

std::optional<QSqlRecord> Sql::firstRow(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = exec(statement, values);
    if (!query.next())
        return std::nullopt;
    return query.record();
}

std::vector<QSqlRecord> Sql::rows(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = exec(statement, values);
    std::vector<QSqlRecord> result;
    while (query.next())
        result.push_back(query.record());
    return result;
}

qint64 Sql::insert(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = exec(statement, values);
    // The id the driver reports for the last insert on this query.
    return query.lastInsertId().toLongLong();
}

int Sql::execute(const QString &statement, const QVariantList &values) const
{
    return exec(statement, values).numRowsAffected();
}

// The prepared queries not in use, all from the session they were prepared on.
struct PreparedStatement::Result::Pool
{
    TConexao &conexao;
    QString statement;
    quint64 generation = 0;
    std::vector<QSqlQuery> idle;
};

PreparedStatement::PreparedStatement(TConexao &conexao, const QString &statement)
    : m_pool(std::make_shared<Result::Pool>(Result::Pool{conexao, statement, 0, {}}))
{
}

PreparedStatement::Result PreparedStatement::exec(const QVariantList &values) const
{
    // The pool is shared with every live Result, each of which holds it only weakly.
    Result::Pool &pool = *m_pool;
    TConexao &conexao = pool.conexao;
    conexao.ensureOpen();
    // When the connection's generation has moved on, every idle query is dropped before any is
    // reused.
    if (pool.generation != conexao.generation()) {
        // Prepared on a session that is gone: the server no longer knows them.
        pool.idle.clear();
        pool.generation = conexao.generation();
    }
    const auto take = [&pool, &conexao] {
        if (pool.idle.empty()) {
            QSqlQuery fresh(conexao.database());
            // A prepare failure throws through fail, so take never returns an unprepared query.
            if (!fresh.prepare(pool.statement))
                fail(conexao, fresh.lastError());
            return fresh;
        }
        QSqlQuery kept = std::move(pool.idle.back());
        pool.idle.pop_back();
        return kept;
    };
    QSqlQuery query = take();
    bool ok = runPrepared(query, values);
    // The same single retry as Sql::exec, on the same prepared query.
    if (!ok && writeConflict(query.lastError()) && !inTransaction(conexao))
        ok = runPrepared(query, values);
    if (!ok)
        fail(conexao, query.lastError());
    // The Result carries the generation it ran under, so giveBack can refuse a query from an older
    // session.
    return Result(std::move(query), m_pool, pool.generation);
}

int PreparedStatement::execute(const QVariantList &values) const
{
    return exec(values)->numRowsAffected();
}

PreparedStatement::Result::Result(QSqlQuery query, std::weak_ptr<Pool> pool, quint64 generation)
    : m_query(std::move(query))
    , m_pool(std::move(pool))
    , m_generation(generation)
{
}

PreparedStatement::Result &PreparedStatement::Result::operator=(Result &&other) noexcept
{
    if (this != &other) {
        // The query this Result held goes back to the pool before the other's is taken over.
        giveBack();
        m_query = std::move(other.m_query);
        m_pool = std::move(other.m_pool);
        m_generation = other.m_generation;
    }
    return *this;
}

PreparedStatement::Result::~Result()
{
    giveBack();
}

void PreparedStatement::Result::giveBack()
{
    // Cleared at once, so this Result gives its query back at most once.
    const std::shared_ptr<Pool> pool = m_pool.lock();
    m_pool.reset();
    // Two idle queries cover a result still being read while the next run goes on; more would
    // only hold statements open on the server.
    if (!pool || m_generation != pool->conexao.generation() || pool->idle.size() >= 2
        || !m_query.isActive())
        return;
    // finish releases the pending result set but keeps the prepared statement, so the query can
    // run again.
    m_query.finish();
    pool->idle.push_back(std::move(m_query));
}

Transaction::Transaction(TConexao &conexao)
    : m_conexao(conexao)
{
    // The count goes up only after BEGIN succeeds, so a failing constructor leaves no count
    // behind.
    m_conexao.ensureOpen();
    if (!m_conexao.database().transaction())
        fail(m_conexao, m_conexao.database().lastError());
    m_active = true;
    transactionOpened(m_conexao);
}

Transaction::~Transaction()
{
    // An uncommitted transaction is rolled back here, including when an exception leaves the
    // scope.
    if (m_active) {
        m_conexao.database().rollback();
        transactionClosed(m_conexao);
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    // Marked closed before committing, so after a failed commit, which is rolled back and thrown
    // below, the destructor neither rolls back nor decrements again.
    m_active = false;
    transactionClosed(m_conexao);
    if (!m_conexao.database().commit()) {
        const QSqlError error = m_conexao.database().lastError();
        m_conexao.database().rollback();
        fail(m_conexao, error);
    }
}

QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Example: 50%_a becomes 50\%\_a, for a LIKE pattern whose escape character is the
        // backslash.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString likeContains(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString likePrefix(const QString &text)
{
    return escapeLike(text) + u'%';
}

QString quoteIdentifier(const QString &name)
{
    QString doubled = name;
    // A backtick inside the name is doubled, so a`b becomes `a``b`.
    doubled.replace(u'`', QStringLiteral("``"));
    return u'`' + doubled + u'`';
}

} // namespace kav
