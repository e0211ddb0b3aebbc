#pragma once

#include "core/errors.h"

#include <QObject>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace kav {

class TConexao;

// post() found that another workstation changed or deleted the row after it was read here.
// Nothing was written; on a change the row was read again with the typed values kept on top.
class RowChangedElsewhere : public DbError
{
public:
    RowChangedElsewhere(const QString &message, bool deleted)
        : DbError(message)
        , m_deleted(deleted)
    {
    }
    bool deleted() const { return m_deleted; }

private:
    bool m_deleted;
};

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
    // An update writes only while the changed columns still hold what was read; otherwise it
    // throws RowChangedElsewhere, so one workstation never silently overwrites another's save.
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
    // Takes these columns as they stand in the database now, as if just read, also while the
    // row is being edited: for columns this program has itself just written through other
    // statements (a block's totals), which must neither be written back nor be taken for
    // another workstation's change. Throws DbError.
    void rereadColumns(const QStringList &columns);

signals:
    void currentChanged();
    void stateChanged(kav::LiveTable::State state);
    void valueChanged(const QString &column);

private:
    struct Fetched
    {
        QSqlRecord row;
        // The server's own image of each column's value, to see later whether it changed.
        QVariantList images;
    };
    std::optional<Fetched> fetch(const QString &where, const QVariantList &values,
                                 const QString &order) const;
    QString imageOf(const QString &column) const;
    void updateChanged(const QStringList &names, const QVariantList &values);
    // Throws RowChangedElsewhere after reading the row again; returns only when it is gone.
    void reloadKeepingTyped(const QVariant &keyValue);
    void moveNear(const QVariant &goneKey);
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
    QVariantList m_images;
    QVariantList m_savedImages;
    bool m_hasRow = false;
    bool m_savedHasRow = false;
    QSet<QString> m_changed;
    State m_state = State::Inactive;
};

} // namespace kav
