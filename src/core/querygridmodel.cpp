#include "core/querygridmodel.h"

#include "core/formats.h"
#include "core/sql.h"

namespace kav {

QueryGridModel::QueryGridModel(TConexao &conexao, const QList<GridColumn> &columns, QObject *parent)
    : GridModel(parent)
    , m_conexao(conexao)
    , m_columns(columns)
{
}

void QueryGridModel::setQuery(const QString &statement, const QVariantList &values)
{
    m_statement = statement;
    m_values = values;
    refresh();
}

void QueryGridModel::refresh()
{
    if (m_statement.isEmpty())
        return;
    std::vector<QSqlRecord> rows = Sql(m_conexao).rows(m_statement, m_values);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void QueryGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int QueryGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryGridModel::value(int row, const QString &column) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return m_rows[size_t(row)].value(column);
}

int QueryGridModel::findRow(const QString &column, const QVariant &value) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].value(column).toString() == value.toString())
            return int(i);
    }
    return -1;
}

QVariant gridCell(const GridColumn &column, const QVariant &value, int role)
{
    if (role == Qt::TextAlignmentRole) {
        if (column.format == GridColumn::Format::Money || column.format == GridColumn::Format::Integer
            || column.format == GridColumn::Format::Quantity)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole || value.isNull())
        return {};
    switch (column.format) {
    case GridColumn::Format::Money: return formatMoney(value.toDouble());
    case GridColumn::Format::Date: return formatDate(value.toDate());
    case GridColumn::Format::Quantity:
        return brazil().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case GridColumn::Format::Integer:
    case GridColumn::Format::Text: break;
    }
    return value.toString();
}

QVariant gridHeader(const QList<GridColumn> &columns, int section, Qt::Orientation orientation,
                    int role)
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
        return columns.at(section).title;
    return {};
}

QVariant QueryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &column = m_columns.at(index.column());
    return gridCell(column, role == Qt::DisplayRole ? value(index.row(), column.column) : QVariant(),
                    role);
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant header = gridHeader(m_columns, section, orientation, role);
    return header.isValid() ? header : QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kav
