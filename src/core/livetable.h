#pragma once

#include <QObject>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace kav {

class TConexao;

// One current row of one table, for screens that edit rows in bound fields. It never loads the
// table: moving reads the one row it needs by key.
class LiveTable : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    Q_ENUM(State)

    LiveTable(TConexao &conexao, const QString &table, const QString &keyColumn,
              QObject *parent = nullptr);

    // Reads the table's columns and moves to its first row. Throws DbError.
    void open();
    void close();

    QString table() const { return m_table; }
    QString keyColumn() const { return m_key; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }
    // No current row (an empty table, or a search that found nothing).
    bool isEmpty() const { return !m_hasRow && m_state != State::Insert; }
    QVariant key() const;

    QVariant value(const QString &column) const;
    // Only while inserting or editing; throws DbError otherwise or for an unknown column.
    void setValue(const QString &column, const QVariant &value);
    QStringList columns() const;
    bool hasColumn(const QString &column) const;

    void insert();
    void edit();
    // Writes the row (insert or update of the changed columns) and rereads it, so defaults
    // and the new key show. Stays in its state when the server refuses it.
    void post();
    void cancel();
    // Deletes the current row (during an insert, drops the new row) and moves to the next.
    void remove();

    bool first();
    bool last();
    bool next();
    bool prior();
    // Moves to the row with this key; false (and no move) when there is none.
    bool locate(const QVariant &key);
    // Moves to the first row whose column is equal to or after the text, in that column's order.
    bool findNearest(const QString &column, const QVariant &value);
    // Reads the current row again.
    void refresh();

signals:
    void currentChanged();
    void stateChanged(kav::LiveTable::State state);
    void valueChanged(const QString &column);

private:
    bool load(const QString &where, const QVariantList &values, const QString &order);
    void setState(State state);
    void requireBrowse(const char *operation) const;
    QString fieldName(const QString &column) const;

    TConexao &m_conexao;
    QString m_table;
    QString m_key;
    QSqlRecord m_empty;
    QSqlRecord m_row;
    QSqlRecord m_saved;
    bool m_hasRow = false;
    bool m_savedHasRow = false;
    QSet<QString> m_changed;
    State m_state = State::Inactive;
};

} // namespace kav
