/*
 * Reads the limits of a table's text columns from information_schema and checks text against them.
 * textCapacities queries once per connection, schema and table and keeps the result in a
 * process-wide cache. Each TextCapacity then turns its limit into a line-edit length, a fits test
 * and a refusal message, counting UTF-8 bytes for the text types and characters for char and
 * varchar.
 */
#include "core/columncapacity.h"

#include "core/conexao.h"
#include "core/sql.h"

#include <QSqlRecord>
#include <QStringList>

#include <limits>

namespace kav {

int TextCapacity::maxLength() const
{
    // A limit in bytes is divided by three: a 65535-byte text column gives 21845, which still fits
    // even if every unit takes three bytes.
    const qint64 units = inBytes ? limit / 3 : limit;
    return int(qMin<qint64>(units, std::numeric_limits<int>::max()));
}

bool TextCapacity::fits(const QString &text) const
{
    if (inBytes)
        return text.toUtf8().size() <= limit;
    // A character outside the basic plane is one character to the server and two units here.
    qint64 characters = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate())
            ++it;
        ++characters;
    }
    return characters <= limit;
}

QString TextCapacity::refusal(const QString &caption) const
{
    QString text = QStringLiteral("O campo %1 aceita no máximo %2 caracteres.")
                       .arg(caption)
                       .arg(limit);
    if (inBytes)
        text += QStringLiteral(" Letras acentuadas e símbolos ocupam mais de um.");
    return text;
}

QHash<QString, TextCapacity> textCapacities(TConexao &conexao, const QString &table)
{
    // Nothing ever removes entries from this function-local cache, so a column altered while the
    // program runs keeps the limit first read.
    static QHash<QString, QHash<QString, TextCapacity>> known;
    conexao.ensureOpen();
    const QString cacheKey = conexao.connectionName() + u'\n'
                             + conexao.database().databaseName() + u'\n' + table.toLower();
    const auto found = known.constFind(cacheKey);
    if (found != known.constEnd())
        return *found;

    static const QStringList bytesCounted = {"tinytext", "text", "mediumtext", "longtext"};
    QHash<QString, TextCapacity> capacities;
    QSqlQuery columns = Sql(conexao).exec(
        QStringLiteral("select column_name, data_type, character_maximum_length, "
                       "character_octet_length from information_schema.columns "
                       "where table_schema = database() and table_name = ? "
                       "and data_type in ('char', 'varchar', 'tinytext', 'text', "
                       "'mediumtext', 'longtext')"),
        {table});
    while (columns.next()) {
        TextCapacity capacity;
        capacity.inBytes = bytesCounted.contains(columns.value(1).toString().toLower());
        // The text types take character_octet_length and char or varchar take
        // character_maximum_length, matching what inBytes says is counted.
        capacity.limit = (capacity.inBytes ? columns.value(3) : columns.value(2)).toLongLong();
        capacities.insert(columns.value(0).toString().toLower(), capacity);
    }
    known.insert(cacheKey, capacities);
    return capacities;
}

} // namespace kav
