/*
 * Holds a statement's result as plain value rows and shows them through the columns GridModel was
 * given. setQuery stores the statement and its bound values, then calls refresh. refresh runs the
 * statement through Sql, maps each lower-cased result column name to its position, and swaps in
 * the new rows under a model reset. syncRows brings the held rows to a new list by key, sending
 * the smallest signals it can. value, findRow and data all reach a cell through the same
 * name-to-position map, and gridCell turns it into display text or an alignment by the column's
 * format.
 */
#include "core/querygridmodel.h"

#include "core/formats.h"
#include "core/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <utility>

namespace kav {

QueryGridModel::QueryGridModel(TConexao &conexao, const QList<GridColumn> &columns, QObject *parent)
    : GridModel(columns, parent)
    , m_conexao(conexao)
{
}

void QueryGridModel::setQuery(const QString &statement, const QVariantList &values)
{
    m_statement = statement;
    m_values = values;
    // Runs at once. If the statement fails, this throws with the new statement already stored and
    // the old rows still shown.
    refresh();
}

void QueryGridModel::refresh()
{
    // With no statement yet there is nothing to run, and the current rows stay as they are.
    if (m_statement.isEmpty())
        return;
    // The statement runs and every row is read before the reset begins, so an exception from Sql
    // leaves the rows, the map and the views untouched.
    QSqlQuery query = Sql(m_conexao).exec(m_statement, m_values);
    const QSqlRecord names = query.record();
    QHash<QString, int> indexOf;
    for (int i = 0; i < names.count(); ++i) {
        // The first of two columns of one name wins, as a record's lookup does.
        const QString name = names.fieldName(i).toLower();
        if (!indexOf.contains(name))
            indexOf.insert(name, i);
    }
    std::vector<QVariantList> rows;
    const int columns = names.count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows.push_back(std::move(row));
    }
    // Map, width and rows are swapped together inside one reset, so the views never see rows of
    // one statement with the column places of another.
    beginResetModel();
    m_indexOf = std::move(indexOf);
    m_width = columns;
    m_rows = std::move(rows);
    endResetModel();
}

void QueryGridModel::clear()
{
    // Only the rows go. The column map and width stay, so value and findRow still resolve names
    // and simply find no row.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void QueryGridModel::syncRows(const GridRows &rows, const QString &keyColumn)
{
    // Where each given column goes in the model's rows, found once for all the rows.
    std::vector<std::pair<int, int>> places;
    // A given column that the statement did not return gets no place and is skipped.
    for (qsizetype given = 0; given < rows.columns.size(); ++given) {
        const int place = indexOf(rows.columns.at(given));
        if (place >= 0)
            places.emplace_back(int(given), place);
    }
    std::vector<QVariantList> wanted;
    wanted.reserve(rows.rows.size());
    for (const QVariantList &values : rows.rows) {
        // Every row gets the statement's width. A column missing from the given list stays a null
        // QVariant, and values.value gives null for a row shorter than its column list.
        QVariantList row(m_width);
        for (const auto &[given, place] : places)
            row[place] = values.value(given);
        wanted.push_back(std::move(row));
    }
    const int key = indexOf(keyColumn);
    const auto keyOf = [key](const QVariantList &row) { return row.at(key).toString(); };
    QSet<QString> wantedKeys;
    QSet<QString> heldKeys;
    if (key >= 0) {
        for (const QVariantList &row : wanted)
            wantedKeys.insert(keyOf(row));
        for (const QVariantList &row : m_rows)
            heldKeys.insert(keyOf(row));
    }
    // With no key column, or two wanted rows whose keys have the same text, rows cannot be
    // matched, so they are replaced by a full reset.
    if (key < 0 || wantedKeys.size() != qsizetype(wanted.size())) {
        beginResetModel();
        m_rows = std::move(wanted);
        endResetModel();
        return;
    }
    // Both lists walked together: equal keys are compared, a key only the new list has is
    // inserted, a key only the model has is removed.
    size_t at = 0;
    // Example: held keys A, B, C and wanted A, C, D. A matches at 0 and is compared. For C at 1, B
    // is not wanted and is removed, then C matches. D is not held and is inserted at 2. Wanted B,
    // A against held A, B instead: A is wanted so it stays, A is not B and B is held, so the model
    // resets.
    for (const QVariantList &row : wanted) {
        const QString wantedKey = keyOf(row);
        // Held rows whose keys the new list lacks are dropped before the comparison, each with its
        // own remove signal.
        while (at < m_rows.size() && !wantedKeys.contains(keyOf(m_rows[at]))) {
            beginRemoveRows({}, int(at), int(at));
            m_rows.erase(m_rows.begin() + qsizetype(at));
            endRemoveRows();
        }
        if (at < m_rows.size() && keyOf(m_rows[at]) == wantedKey) {
            if (m_rows[at] != row) {
                m_rows[at] = row;
                // A row is reported changed only when a value differs, and then across every shown
                // column.
                emit dataChanged(index(int(at), 0), index(int(at), columnCount() - 1));
            }
        } else if (!heldKeys.contains(wantedKey)) {
            beginInsertRows({}, int(at), int(at));
            m_rows.insert(m_rows.begin() + qsizetype(at), row);
            endInsertRows();
        } else {
            // A row changed places: not worth moving rows one by one.
            beginResetModel();
            m_rows = std::move(wanted);
            endResetModel();
            return;
        }
        ++at;
    }
    // Whatever held rows remain past the last placed one are removed in a single range.
    if (at < m_rows.size()) {
        beginRemoveRows({}, int(at), int(m_rows.size()) - 1);
        m_rows.erase(m_rows.begin() + qsizetype(at), m_rows.end());
        endRemoveRows();
    }
}

int QueryGridModel::indexOf(const QString &column) const
{
    // Names are matched in lower case, as refresh stored them. An unknown name gives -1.
    return m_indexOf.value(column.toLower(), -1);
}

int QueryGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QueryGridModel::value(int row, const QString &column) const
{
    const int place = indexOf(column);
    if (row < 0 || row >= int(m_rows.size()) || place < 0)
        return {};
    return m_rows[size_t(row)].at(place);
}

int QueryGridModel::findRow(const QString &column, const QVariant &value) const
{
    const int place = indexOf(column);
    if (place < 0)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Compared as text, so 5 and "5" match, and the first matching row is returned.
        if (m_rows[i].at(place).toString() == value.toString())
            return int(i);
    }
    return -1;
}

QVariant gridCell(const GridColumn &column, const QVariant &value, int role)
{
    // Alignment depends only on the format, which is why data passes no value for this role.
    if (role == Qt::TextAlignmentRole) {
        if (column.format == GridColumn::Format::Money || column.format == GridColumn::Format::Integer
            || column.format == GridColumn::Format::Quantity)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Only display text is produced, and a null cell shows nothing rather than a zero or a default
    // date.
    if (role != Qt::DisplayRole || value.isNull())
        return {};
    switch (column.format) {
    case GridColumn::Format::Money: return formatMoney(value.toDouble());
    case GridColumn::Format::Date: return formatDate(value.toDate());
    case GridColumn::Format::Quantity:
        // Quantities print with as many decimals as the value needs, in the locale brazil()
        // returns.
        return brazil().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case GridColumn::Format::Integer:
    case GridColumn::Format::Text: break;
    }
    return value.toString();
}

GridModel::GridModel(const QList<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal titles come from the columns. Any other header, or a section past the last
    // column, is left to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant QueryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &column = m_columns.at(index.column());
    // The cell is found by the column's name in the result, not by its grid position, so grid and
    // statement columns may differ in order and number.
    return gridCell(column, role == Qt::DisplayRole ? value(index.row(), column.column) : QVariant(),
                    role);
}

} // namespace kav
