#pragma once

#include <QHash>
#include <QString>

namespace kav {

class TConexao;

// How much text a column holds. The server counts characters in char and varchar columns, and
// bytes (of UTF-8) in the text types.
struct TextCapacity
{
    qint64 limit = 0;
    bool inBytes = false;

    // The most a line edit may take so that whatever it holds fits: a line edit counts UTF-16
    // units, never fewer than characters, and one unit never takes more than three bytes.
    int maxLength() const;
    bool fits(const QString &text) const;
    // "O campo Observação aceita no máximo 200 caracteres."
    QString refusal(const QString &caption) const;
};

// The text columns of a table with what each holds, keyed by the column's name in lower case
// (the server matches names without regard to case). Read once per table, schema and
// connection, so a screen opening again asks nothing. Throws DbError.
QHash<QString, TextCapacity> textCapacities(TConexao &conexao, const QString &table);

} // namespace kav
