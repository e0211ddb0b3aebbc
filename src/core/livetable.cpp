/*
 * Keeps one current row of a table in memory and moves, inserts, edits and deletes through
 * statements keyed on a single column. Moves read through load and fetch, which select every
 * column plus an md5(quote()) image of each, so m_images parallels m_row and lets updateChanged
 * detect another workstation's write. edit and insert keep the row, its images and m_hasRow in the
 * m_saved members, which cancel restores. setValue records changed columns in m_changed, and post
 * writes only those. open must run first: the m_empty it reads supplies the column list and the
 * key's spelling that every other method relies on.
 */
#include "core/livetable.h"

#include "core/conexao.h"
#include "core/errors.h"
#include "core/sql.h"

#include <QSqlField>
#include <QStringList>

namespace kav {

namespace {
// Messages shown to the user: the first when edit or remove finds no current row, the others when
// updateChanged finds the row changed or gone on the server.
const QString emptyDataSet = QStringLiteral(
    "Não é possível executar esta operação: não há registro selecionado.");
const QString changedElsewhere = QStringLiteral(
    "Este registro foi alterado em outra estação. Os dados foram recarregados; confira e salve "
    "novamente.");
const QString deletedElsewhere = QStringLiteral(
    "Este registro foi excluído em outra estação. As alterações não foram gravadas.");
}

LiveTable::LiveTable(TConexao &conexao, const QString &table, const QString &keyColumn,
                     QObject *parent)
    : QObject(parent)
    , m_conexao(conexao)
    , m_table(table)
    , m_key(keyColumn)
{
}

void LiveTable::open()
{
    m_conexao.ensureOpen();
    // m_empty holds the table's fields without values; it serves as the column list, as the blank
    // row an insert starts from, and as the index into m_images.
    m_empty = m_conexao.database().record(m_table);
    if (m_empty.isEmpty())
        throw DbError(QStringLiteral("Tabela '%1' não encontrada.").arg(m_table));
    if (!m_empty.contains(m_key))
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(m_key));
    // QSqlRecord looks names up without regard to case, so the key is replaced by the table's own
    // spelling; m_changed and the statements then use one form of the name.
    m_key = fieldName(m_key);
    // The state must leave Inactive before first(), which throws through requireBrowse while the
    // table is not open.
    setState(State::Browse);
    first();
}

void LiveTable::close()
{
    m_hasRow = false;
    m_row = QSqlRecord();
    m_changed.clear();
    setState(State::Inactive);
    emit currentChanged();
}

QString LiveTable::fieldName(const QString &column) const
{
    const int index = m_empty.indexOf(column);
    if (index < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    return m_empty.fieldName(index);
}

QVariant LiveTable::key() const
{
    return value(m_key);
}

QVariant LiveTable::value(const QString &column) const
{
    // While inserting, m_hasRow may be false, yet m_row holds the new row begun from m_empty.
    if (!m_hasRow && m_state != State::Insert)
        return {};
    const int index = m_row.indexOf(column);
    return index < 0 ? QVariant() : m_row.value(index);
}

QStringList LiveTable::columns() const
{
    QStringList names;
    for (int i = 0; i < m_empty.count(); ++i)
        names << m_empty.fieldName(i);
    return names;
}

bool LiveTable::hasColumn(const QString &column) const
{
    return m_empty.contains(column);
}

void LiveTable::setValue(const QString &column, const QVariant &value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("O registro não está em edição."));
    const QString name = fieldName(column);
    const QVariant old = m_row.value(name);
    // Nullness is compared as well as equality, so setting null over a non-null value, or the
    // reverse, still counts as a change.
    if (old == value && old.isNull() == value.isNull())
        return;
    m_row.setValue(name, value);
    m_changed.insert(name);
    emit valueChanged(name);
}

void LiveTable::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void LiveTable::requireBrowse(const char *operation) const
{
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("Não é possível %1: a tabela não está aberta.")
                          .arg(QLatin1String(operation)));
}

void LiveTable::insert()
{
    requireBrowse("incluir");
    if (isEditing())
        cancel();
    // The current row is kept so that cancel returns to it; the new row starts with every column
    // null and no images.
    m_saved = m_row;
    m_savedHasRow = m_hasRow;
    m_savedImages = m_images;
    m_row = m_empty;
    m_images.clear();
    m_changed.clear();
    setState(State::Insert);
    emit currentChanged();
}

void LiveTable::edit()
{
    requireBrowse("editar");
    if (isEditing())
        return;
    // Editing needs a current row; an empty table or a failed search leaves none.
    if (!m_hasRow)
        throw DbError(emptyDataSet);
    m_saved = m_row;
    m_savedHasRow = m_hasRow;
    m_savedImages = m_images;
    m_changed.clear();
    setState(State::Edit);
}

void LiveTable::post()
{
    if (!isEditing())
        return;
    Sql sql(m_conexao);
    QStringList names;
    QVariantList values;
    // Walking m_row in column order keeps names and values paired for the statement.
    for (int i = 0; i < m_row.count(); ++i) {
        const QString name = m_row.fieldName(i);
        if (m_changed.contains(name)) {
            names << name;
            values << m_row.value(i);
        }
    }
    QVariant newKey;
    if (m_state == State::Insert) {
        QString statement;
        if (names.isEmpty()) {
            // With no column set, the insert sends an empty column list and the server fills every
            // column itself.
            statement = QStringLiteral("insert into %1 () values ()").arg(m_table);
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            statement = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(m_table, names.join(u','), marks.join(u','));
        }
        const qint64 id = sql.insert(statement, values);
        // The row is found again by the key the user typed, if any, else by the id that sql.insert
        // returns.
        newKey = m_changed.contains(m_key) ? m_row.value(m_key) : QVariant(id);
    } else {
        if (!names.isEmpty())
            updateChanged(names, values);
        newKey = m_row.value(m_key);
    }
    // The state must be Browse before locate, which would otherwise cancel the edit and restore
    // the old row over the one just written; if the write throws, the state stays as it was.
    m_changed.clear();
    setState(State::Browse);
    if (!locate(newKey)) {
        m_hasRow = false;
        emit currentChanged();
    }
}

void LiveTable::cancel()
{
    if (!isEditing())
        return;
    m_row = m_saved;
    m_hasRow = m_savedHasRow;
    m_images = m_savedImages;
    m_changed.clear();
    setState(State::Browse);
    emit currentChanged();
}

void LiveTable::remove()
{
    requireBrowse("excluir");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (!m_hasRow)
        throw DbError(emptyDataSet);
    // In Edit the key may have been retyped, so the delete uses the key as read.
    const QVariant doomed = m_state == State::Edit ? m_saved.value(m_key) : key();
    Sql(m_conexao).exec(QStringLiteral("delete from %1 where %2=?").arg(m_table, m_key),
                        {doomed});
    m_changed.clear();
    setState(State::Browse);
    moveNear(doomed);
}

void LiveTable::moveNear(const QVariant &goneKey)
{
    // The next higher key is tried first, then the next lower; deleting 5 among keys 3, 5 and 8
    // moves to 8, and deleting 8 among 3 and 8 moves to 3.
    if (!load(QStringLiteral("%1 > ?").arg(m_key), {goneKey}, QStringLiteral("%1").arg(m_key))
        && !load(QStringLiteral("%1 < ?").arg(m_key), {goneKey},
                 QStringLiteral("%1 desc").arg(m_key))) {
        m_hasRow = false;
        m_row = QSqlRecord();
        m_images.clear();
        emit currentChanged();
    }
}

QString LiveTable::imageOf(const QString &column) const
{
    // QUOTE renders any value, null included, as the server itself writes it, and MD5 keeps
    // long texts from travelling twice; comparing these images needs no client-side
    // conversion of doubles, decimals or dates, nor the columns' case-blind collation.
    return QStringLiteral("md5(quote(%1))").arg(quoteIdentifier(column));
}

void LiveTable::updateChanged(const QStringList &names, const QVariantList &values)
{
    const Sql sql(m_conexao);
    const QVariant oldKey = m_saved.value(m_key);
    QStringList sets;
    QStringList checks;
    QStringList images;
    // Placeholders run as the set values, then the key, then one image check per changed column,
    // so bound is filled in that same order.
    QVariantList bound = values;
    bound << oldKey;
    QVariantList asRead;
    for (const QString &name : names) {
        sets << quoteIdentifier(name) + QStringLiteral("=?");
        checks << imageOf(name) + QStringLiteral("=?");
        images << imageOf(name);
        // m_images is indexed by the column's position in m_empty, as fetch fills it.
        asRead << m_images.value(m_empty.indexOf(name));
    }
    bound << asRead;

    bool deleted = false;
    bool changed = false;
    {
        // Only the path that finds no conflict commits the transaction.
        Transaction work(m_conexao);
        const int touched = sql.execute(QStringLiteral("update %1 set %2 where %3=? and %4")
                                            .arg(m_table, sets.join(u','), m_key,
                                                 checks.join(QStringLiteral(" and "))),
                                        bound);
        if (touched == 0) {
            // The server counts only rows whose values really changed, so no row may also
            // mean the row already held exactly these values. The update keeps the row
            // locked, so this read sees what the update saw.
            const auto now = sql.firstRow(
                QStringLiteral("select %1 from %2 where %3=? for update")
                    .arg(images.join(u','), m_table, m_key),
                {oldKey});
            // No row means another workstation deleted it; any image that differs from the one
            // read means another workstation changed that column.
            deleted = !now;
            for (int i = 0; now && i < images.size(); ++i)
                changed = changed || now->value(i) != asRead.at(i);
        }
        // Values already equal to the typed ones leave nothing to write, so this counts as a
        // successful update.
        if (!deleted && !changed) {
            work.commit();
            return;
        }
    }
    // reloadKeepingTyped throws for a changed row, so the lines after it run only when the row is
    // gone, including when it vanished before the reread.
    if (!deleted)
        reloadKeepingTyped(oldKey);
    m_changed.clear();
    setState(State::Browse);
    moveNear(oldKey);
    throw RowChangedElsewhere(deletedElsewhere, true);
}

void LiveTable::reloadKeepingTyped(const QVariant &keyValue)
{
    auto fresh = fetch(m_key + QStringLiteral(" = ?"), {keyValue}, {});
    if (!fresh)
        return;
    // The user's typing stays on top of the row as it is now, for a second Salvar; Cancelar
    // goes back to the row as it is now.
    const QSqlRecord typed = m_row;
    m_saved = fresh->row;
    m_savedImages = fresh->images;
    m_row = fresh->row;
    m_images = fresh->images;
    // m_changed is kept, so a second post writes the typed columns again, checked against the
    // fresh images.
    for (const QString &name : std::as_const(m_changed))
        m_row.setValue(name, typed.value(name));
    emit currentChanged();
    throw RowChangedElsewhere(changedElsewhere, false);
}

std::optional<LiveTable::Fetched> LiveTable::fetch(const QString &where,
                                                   const QVariantList &values,
                                                   const QString &order) const
{
    QStringList selected;
    QStringList images;
    for (int i = 0; i < m_empty.count(); ++i) {
        selected << quoteIdentifier(m_empty.fieldName(i));
        images << imageOf(m_empty.fieldName(i));
    }
    // Values come first and images after them; with 3 columns, the values are at 0 to 2 and their
    // images at 3 to 5.
    QString statement = QStringLiteral("select %1,%2 from %3")
                            .arg(selected.join(u','), images.join(u','), m_table);
    if (!where.isEmpty())
        statement += QStringLiteral(" where ") + where;
    if (!order.isEmpty())
        statement += QStringLiteral(" order by ") + order;
    statement += QStringLiteral(" limit 1");
    const auto record = Sql(m_conexao).firstRow(statement, values);
    if (!record)
        return std::nullopt;
    Fetched fetched;
    const int count = m_empty.count();
    for (int i = 0; i < count; ++i) {
        // field() keeps each field's name and type, so the fetched row has the same layout as
        // m_empty.
        fetched.row.append(record->field(i));
        fetched.images << record->value(count + i);
    }
    return fetched;
}

// On no match the current row is left as it was, so next at the last row returns false and stays
// there.
bool LiveTable::load(const QString &where, const QVariantList &values, const QString &order)
{
    auto fetched = fetch(where, values, order);
    if (!fetched)
        return false;
    m_row = std::move(fetched->row);
    m_images = std::move(fetched->images);
    m_hasRow = true;
    emit currentChanged();
    return true;
}

bool LiveTable::first()
{
    requireBrowse("posicionar");
    if (isEditing())
        cancel();
    // On an empty table, no current row remains.
    if (load({}, {}, m_key))
        return true;
    m_hasRow = false;
    m_row = QSqlRecord();
    emit currentChanged();
    return false;
}

bool LiveTable::last()
{
    requireBrowse("posicionar");
    if (isEditing())
        cancel();
    return load({}, {}, m_key + QStringLiteral(" desc"));
}

bool LiveTable::next()
{
    requireBrowse("posicionar");
    // While editing or with no current row, next and prior do not move and return false.
    if (isEditing() || !m_hasRow)
        return false;
    return load(m_key + QStringLiteral(" > ?"), {key()}, m_key);
}

bool LiveTable::prior()
{
    requireBrowse("posicionar");
    if (isEditing() || !m_hasRow)
        return false;
    return load(m_key + QStringLiteral(" < ?"), {key()}, m_key + QStringLiteral(" desc"));
}

bool LiveTable::locate(const QVariant &keyValue)
{
    requireBrowse("posicionar");
    if (isEditing())
        cancel();
    // A null key matches no row, so no query is sent.
    if (keyValue.isNull())
        return false;
    return load(m_key + QStringLiteral(" = ?"), {keyValue}, {});
}

bool LiveTable::findNearest(const QString &column, const QVariant &target)
{
    requireBrowse("posicionar");
    if (isEditing())
        cancel();
    const QString name = fieldName(column);
    // Ordering by the key after the column makes ties fall to the lowest key.
    return load(name + QStringLiteral(" >= ?"), {target},
                name + QStringLiteral(", ") + m_key);
}

void LiveTable::rereadColumns(const QStringList &columns)
{
    // A row still being inserted is not in the table yet, so there is nothing to reread.
    if (!m_hasRow || m_state == State::Insert || columns.isEmpty())
        return;
    QStringList selected;
    QStringList images;
    for (const QString &column : columns) {
        selected << quoteIdentifier(fieldName(column));
        images << imageOf(fieldName(column));
    }
    // While editing, the row is found by the key as read, since a retyped key may not exist in the
    // table.
    const QVariant keyValue = m_state == State::Edit ? m_saved.value(m_key) : key();
    const auto now = Sql(m_conexao).firstRow(QStringLiteral("select %1,%2 from %3 where %4=?")
                                                 .arg(selected.join(u','), images.join(u','),
                                                      m_table, m_key),
                                             {keyValue});
    if (!now)
        return;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = fieldName(columns.at(i));
        const int index = m_empty.indexOf(name);
        const QVariant value = now->value(int(i));
        // The images follow the values in the result, so column i's image is at columns.size() +
        // i.
        const QVariant image = now->value(int(columns.size() + i));
        m_row.setValue(name, value);
        if (index >= 0 && index < m_images.size())
            m_images[index] = image;
        // Updating the saved row and its images makes later conflict checks compare against what
        // this program wrote; removing the column from m_changed keeps it out of the next update.
        if (m_state == State::Edit) {
            m_saved.setValue(name, value);
            if (index >= 0 && index < m_savedImages.size())
                m_savedImages[index] = image;
        }
        m_changed.remove(name);
        emit valueChanged(name);
    }
}

void LiveTable::refresh()
{
    if (isEditing() || !m_hasRow)
        return;
    // If the row is no longer found by its key, no current row remains.
    if (!locate(key())) {
        m_hasRow = false;
        emit currentChanged();
    }
}

} // namespace kav
