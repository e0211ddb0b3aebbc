#include "core/sql.h"

#include "core/conexao.h"
#include "core/errors.h"

#include <QSqlError>

namespace kav {

namespace {

// Server has gone away / lost connection: the session is gone, so reopen and say so.
bool connectionLost(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("2006") || code == QLatin1String("2013");
}

[[noreturn]] void fail(TConexao &conexao, const QSqlError &error)
{
    const DbError failure = TConexao::errorOf(error);
    if (!connectionLost(error))
        throw failure;
    QString message = failure.message();
    QString serverText = failure.serverText();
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
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        if (ok) {
            for (qsizetype i = 0; i < values.size(); ++i)
                query.bindValue(int(i), values.at(i));
            ok = query.exec();
        }
    }
    if (!ok)
        fail(m_conexao, query.lastError());
    return query;
}

QVariant Sql::scalar(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = exec(statement, values);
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
    return query.lastInsertId().toLongLong();
}

int Sql::execute(const QString &statement, const QVariantList &values) const
{
    return exec(statement, values).numRowsAffected();
}

Transaction::Transaction(TConexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.ensureOpen();
    if (!m_conexao.database().transaction())
        fail(m_conexao, m_conexao.database().lastError());
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        m_conexao.database().rollback();
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_active = false;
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
    doubled.replace(u'`', QStringLiteral("``"));
    return u'`' + doubled + u'`';
}

} // namespace kav
