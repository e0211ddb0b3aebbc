#include "core/pagedquerymodel.h"

#include "core/errors.h"
#include "core/sql.h"

#include <QDebug>
#include <algorithm>

namespace kav {

PagedQueryModel::PagedQueryModel(TConexao &conexao, const QList<GridColumn> &columns,
                                 const QStringList &orderColumns, QObject *parent)
    : GridModel(columns, parent)
    , m_conexao(conexao)
    , m_order(orderColumns)
    , m_pages(cachedPages)
{
    QStringList names;
    for (const GridColumn &c : m_columns)
        names << c.column;
    for (const QString &o : m_order) {
        if (!names.contains(o, Qt::CaseInsensitive))
            names << o;
    }
    m_selected = names;
    for (qsizetype i = 0; i < names.size(); ++i)
        m_indexOf.insert(names.at(i).toLower(), int(i));
    for (const GridColumn &c : m_columns)
        m_shownIndex.push_back(m_indexOf.value(c.column.toLower()));
    m_select = QStringLiteral("select ") + names.join(QStringLiteral(", ")) + u' ';
}

void PagedQueryModel::setQuery(const QString &fromWhere, const QVariantList &values,
                               const QString &rowsFrom)
{
    m_fromWhere = fromWhere;
    m_rowsFrom = rowsFrom;
    m_values = values;
    refresh();
}

void PagedQueryModel::refresh()
{
    if (m_fromWhere.isEmpty())
        return;
    const int rows = Sql(m_conexao).scalar(countStatement(), m_values).toInt();
    beginResetModel();
    m_pages.clear();
    m_rows = rows;
    endResetModel();
}

void PagedQueryModel::clear()
{
    beginResetModel();
    m_fromWhere.clear();
    m_pages.clear();
    m_rows = 0;
    endResetModel();
}

int PagedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QString PagedQueryModel::order(bool reverse) const
{
    QStringList columns;
    for (const QString &column : m_order)
        columns << (reverse ? column + QStringLiteral(" desc") : column);
    return QStringLiteral(" order by ") + columns.join(QStringLiteral(", "));
}

QString PagedQueryModel::wholeStatement() const
{
    if (m_rowsFrom.isEmpty())
        return m_select + m_fromWhere + order(false);
    const QString &key = m_order.last();
    return m_select + m_rowsFrom + QStringLiteral(" join (select ") + key + u' ' + m_fromWhere
           + QStringLiteral(") k using (") + key + u')' + order(false);
}

QString PagedQueryModel::pageStatement(int first, int count, bool reverse) const
{
    const QString limit = QStringLiteral(" limit %1 offset %2").arg(count).arg(first);
    if (m_rowsFrom.isEmpty())
        return m_select + m_fromWhere + order(reverse) + limit;
    // The keys of the page first, from the order's index alone; then those rows only.
    const QString &key = m_order.last();
    return m_select + m_rowsFrom + QStringLiteral(" join (select ") + key + u' ' + m_fromWhere
           + order(reverse) + limit + QStringLiteral(") k using (") + key + u')'
           + order(reverse);
}

const PagedQueryModel::Page *PagedQueryModel::page(int number) const
{
    if (const Page *cached = m_pages.object(number))
        return cached;
    const int first = number * pageSize;
    const int count = std::min(pageSize, m_rows - first);
    if (count <= 0)
        return nullptr;
    // Read from the nearer end: the server still steps over `offset` keys.
    const int fromEnd = m_rows - (first + count);
    const bool reverse = fromEnd < first;
    ++m_pageReads;
    QSqlQuery query =
        Sql(m_conexao).exec(pageStatement(reverse ? fromEnd : first, count, reverse), m_values);
    auto *rows = new Page;
    rows->reserve(size_t(count));
    const int columns = int(m_selected.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows->push_back(std::move(row));
    }
    if (reverse)
        std::reverse(rows->begin(), rows->end());
    m_pages.insert(number, rows);
    return m_pages.object(number);
}

QVariant PagedQueryModel::value(int row, const QString &column) const
{
    return valueAt(row, m_indexOf.value(column.toLower(), -1));
}

int PagedQueryModel::findRow(const QString &column, const QVariant &value) const
{
    const int selected = m_indexOf.value(column.toLower(), -1);
    if (selected < 0)
        return -1;
    int found = -1;
    const QString wanted = value.toString();
    for (int number : m_pages.keys()) {
        const Page *p = m_pages.object(number);
        for (size_t i = 0; i < p->size(); ++i) {
            const int row = number * pageSize + int(i);
            if ((found < 0 || row < found) && (*p)[i].value(selected).toString() == wanted)
                found = row;
        }
    }
    return found;
}

QVariant PagedQueryModel::valueAt(int row, int selected) const
{
    if (row < 0 || row >= m_rows || selected < 0)
        return {};
    const Page *p = page(row / pageSize);
    const int offset = row % pageSize;
    if (!p || offset >= int(p->size()))
        return {};
    return (*p)[size_t(offset)].value(selected);
}

QVariant PagedQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &column = m_columns.at(index.column());
    if (role != Qt::DisplayRole)
        return gridCell(column, {}, role);
    // A held list paints what it has; the rows of pages not read show empty until released.
    if (m_readsHeld && !m_pages.contains(index.row() / pageSize))
        return gridCell(column, {}, role);
    try {
        return gridCell(column, valueAt(index.row(), m_shownIndex[size_t(index.column())]), role);
    } catch (const DbError &error) {
        // A view asks while painting, where nothing can be shown to the user; the next
        // search or refresh reports the failure.
        qWarning() << "grid page could not be read:" << error.message();
        return {};
    }
}

} // namespace kav
