#include "core/pagedquerymodel.h"

#include "core/errors.h"
#include "core/sql.h"

#include <QDebug>
#include <algorithm>
#include <climits>
#include <memory>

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
    for (const QString &o : m_order) {
        m_bareOrder << o.section(u'.', -1);
        m_orderIndex.push_back(m_indexOf.value(o.toLower()));
    }
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        // A few milliseconds at a time, so typing and painting go on between them.
        if (placeNextSignpost())
            m_rest.start(0);
    });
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
    m_rest.stop();
    // The first page, and one row more: a result that fits on it needs no count.
    const Sql sql(m_conexao);
    auto first = std::make_unique<Page>(
        readRows(sql.exec(pageStatement(0, pageSize + 1), m_values), pageSize + 1));
    int rows = int(first->size());
    if (rows > pageSize) {
        first->pop_back();
        rows = sql.scalar(countStatement(), m_values).toInt();
    }
    ++m_pageReads;
    // A search that finds what is shown already (another letter typed, the same rows found)
    // changes nothing on screen: the view keeps its rows and paints nothing. Only when no
    // other page is held, since only then is the first page all the view can be showing.
    const Page *shown = m_pages.object(0);
    const bool unchanged = rows == m_rows && rows > 0 && shown && m_pages.size() == 1
                           && *shown == *first;
    if (!unchanged)
        beginResetModel();
    m_pages.clear();
    m_signposts.clear();
    m_spacedUpTo = -1;
    m_signpostsFailed = false;
    m_rows = rows;
    if (rows > 0) {
        noteSignposts(0, *first);
        m_spacedUpTo = 0;
        m_pages.insert(0, first.release());
    }
    if (!unchanged)
        endResetModel();
    if (wantsSignposts())
        m_rest.start(restMs);
}

void PagedQueryModel::clear()
{
    m_rest.stop();
    beginResetModel();
    m_fromWhere.clear();
    m_pages.clear();
    m_signposts.clear();
    m_spacedUpTo = -1;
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

QString PagedQueryModel::ordered() const
{
    // The order's columns alone, so the server merges this into the statement around it and
    // walks the order's index; `kav_s` names it for a signpost's condition.
    return QStringLiteral(" from (select ") + m_order.join(QStringLiteral(", ")) + u' '
           + m_fromWhere + QStringLiteral(") kav_s");
}

QString PagedQueryModel::bareOrder(bool reverse) const
{
    QStringList columns;
    for (const QString &column : m_bareOrder)
        columns << (reverse ? column + QStringLiteral(" desc") : column);
    return QStringLiteral(" order by ") + columns.join(QStringLiteral(", "));
}

// The rows at or after the signpost's values (forward), or at or before them, in the list's
// order: ascending, where the server puts nulls first. Each value is bound.
QString PagedQueryModel::seekCondition(const QVariantList &at, bool forward,
                                       QVariantList &values) const
{
    QString condition;
    const qsizetype last = m_bareOrder.size() - 1;
    // Built from the last column outwards: each column wraps the condition of those after it.
    for (qsizetype i = last; i >= 0; --i) {
        const QString column = QStringLiteral("kav_s.") + m_bareOrder.at(i);
        const QVariant &value = at.at(i);
        const bool isNull = value.isNull();
        QString here;
        if (i == last) {
            if (forward)
                here = isNull ? QStringLiteral("1=1") : column + QStringLiteral(" >= ?");
            else
                here = isNull ? column + QStringLiteral(" is null")
                              : QStringLiteral("(%1 is null or %1 <= ?)").arg(column);
        } else if (forward) {
            here = isNull ? QStringLiteral("(%1 is not null or (%1 is null and %2))")
                                .arg(column, condition)
                          : QStringLiteral("(%1 > ? or (%1 = ? and %2))").arg(column, condition);
        } else {
            here = isNull ? QStringLiteral("(%1 is null and %2)").arg(column, condition)
                          : QStringLiteral("(%1 is null or %1 < ? or (%1 = ? and %2))")
                                .arg(column, condition);
        }
        condition = here;
    }
    // The placeholders, in the order they stand in the text.
    for (qsizetype i = 0; i <= last; ++i) {
        const QVariant &value = at.at(i);
        if (value.isNull())
            continue;
        values << value;
        if (i < last)
            values << value;
    }
    return condition;
}

PagedQueryModel::PageRead PagedQueryModel::pageRead(int row) const
{
    const int first = (row / pageSize) * pageSize;
    const int count = std::min(pageSize, m_rows - first);
    const int lastRow = first + count - 1;
    const int fromEnd = m_rows - (first + count);
    PageRead read;
    read.values = m_values;
    read.reverse = fromEnd < first;
    read.skipped = read.reverse ? fromEnd : first;
    // The nearest signposts before and after the page.
    const std::pair<int, const QVariantList *> none{-1, nullptr};
    std::pair<int, const QVariantList *> before = none;
    std::pair<int, const QVariantList *> after = none;
    if (!m_rowsFrom.isEmpty() && !m_signposts.empty()) {
        auto next = m_signposts.upper_bound(first);
        if (next != m_signposts.begin()) {
            const auto at = std::prev(next);
            before = {at->first, &at->second};
        }
        auto from = m_signposts.lower_bound(lastRow);
        if (from != m_signposts.end())
            after = {from->first, &from->second};
    }
    const int beforeSkip = before.second ? first - before.first : INT_MAX;
    const int afterSkip = after.second ? after.first - lastRow : INT_MAX;
    if (std::min(beforeSkip, afterSkip) >= read.skipped) {
        read.statement = pageStatement(read.skipped, count, read.reverse);
        return read;
    }
    const bool forward = beforeSkip <= afterSkip;
    read.reverse = !forward;
    read.skipped = forward ? beforeSkip : afterSkip;
    const QString condition =
        seekCondition(forward ? *before.second : *after.second, forward, read.values);
    const QString &key = m_order.last();
    read.statement = m_select + m_rowsFrom + QStringLiteral(" join (select ")
                     + m_bareOrder.last() + ordered() + QStringLiteral(" where ") + condition
                     + bareOrder(read.reverse)
                     + QStringLiteral(" limit %1 offset %2").arg(count).arg(read.skipped)
                     + QStringLiteral(") k using (") + key + u')' + order(read.reverse);
    return read;
}

QVariantList PagedQueryModel::orderValues(const QVariantList &row) const
{
    QVariantList values;
    values.reserve(qsizetype(m_orderIndex.size()));
    for (const int at : m_orderIndex)
        values << row.value(at);
    return values;
}

void PagedQueryModel::forgetPages()
{
    m_pages.clear();
    dropPageSignposts();
}

void PagedQueryModel::dropPageSignposts() const
{
    for (auto it = m_signposts.begin(); it != m_signposts.end();) {
        if (it->first % m_spacing != 0 || it->first > m_spacedUpTo)
            it = m_signposts.erase(it);
        else
            ++it;
    }
}

void PagedQueryModel::noteSignposts(int first, const Page &rows) const
{
    if (m_rowsFrom.isEmpty() || rows.empty())
        return;
    // Pages read while scrolling about leave two each; a long session must not pile them up.
    if (m_signposts.size() > 4096)
        dropPageSignposts();
    m_signposts[first] = orderValues(rows.front());
    m_signposts[first + int(rows.size()) - 1] = orderValues(rows.back());
}

bool PagedQueryModel::wantsSignposts() const
{
    // A list that short is read quickly enough from its nearer end.
    return !m_rowsFrom.isEmpty() && !m_signpostsFailed && m_rows > 2 * m_spacing;
}

bool PagedQueryModel::signpostsPlaced() const
{
    return !wantsSignposts() || m_spacedUpTo + m_spacing >= m_rows;
}

bool PagedQueryModel::placeNextSignpost()
{
    if (signpostsPlaced())
        return false;
    const int target = m_spacedUpTo + m_spacing;
    try {
        QVariantList values = m_values;
        QString statement =
            QStringLiteral("select ") + m_bareOrder.join(QStringLiteral(", ")) + ordered();
        int skip = target;
        if (m_spacedUpTo >= 0) {
            const auto at = m_signposts.find(m_spacedUpTo);
            if (at != m_signposts.end()) {
                statement += QStringLiteral(" where ") + seekCondition(at->second, true, values);
                skip = m_spacing;
            }
        }
        statement += bareOrder(false) + QStringLiteral(" limit 1 offset %1").arg(skip);
        const auto row = Sql(m_conexao).firstRow(statement, values);
        if (!row) {
            m_spacedUpTo = m_rows;   // the list has shrunk since it was counted
            return false;
        }
        QVariantList at;
        for (int i = 0; i < row->count(); ++i)
            at << row->value(i);
        m_signposts[target] = at;
        m_spacedUpTo = target;
    } catch (const DbError &error) {
        // Only a help: the pages are still read from the nearer end.
        qWarning() << "list signposts could not be placed:" << error.message();
        m_signpostsFailed = true;
        return false;
    }
    return !signpostsPlaced();
}

void PagedQueryModel::placeSignposts()
{
    m_rest.stop();
    while (placeNextSignpost()) {
    }
}

PagedQueryModel::Page PagedQueryModel::readRows(QSqlQuery query, int expected) const
{
    Page rows;
    rows.reserve(size_t(expected));
    const int columns = int(m_selected.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

const PagedQueryModel::Page *PagedQueryModel::page(int number) const
{
    if (const Page *cached = m_pages.object(number))
        return cached;
    const int first = number * pageSize;
    const int count = std::min(pageSize, m_rows - first);
    if (count <= 0)
        return nullptr;
    const PageRead read = pageRead(first);
    ++m_pageReads;
    auto *rows = new Page(readRows(Sql(m_conexao).exec(read.statement, read.values), count));
    if (read.reverse)
        std::reverse(rows->begin(), rows->end());
    noteSignposts(first, *rows);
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
