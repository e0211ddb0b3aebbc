#pragma once

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QVariantList>
#include <vector>

namespace kav {

class TConexao;

// A column shown by a grid: the result column, its title, its width in pixels and how to show
// its values.
struct GridColumn
{
    // Integer: codes and counts as stored; Quantity: a measured amount in pt_BR ("2,5", "1.200").
    enum class Format { Text, Money, Date, Integer, Quantity };
    QString column;
    QString title;
    int width = 0;
    Format format = Format::Text;
};

// What a grid cell shows for a column's value: the display text, or its alignment.
QVariant gridCell(const GridColumn &column, const QVariant &value, int role);
QVariant gridHeader(const QList<GridColumn> &columns, int section, Qt::Orientation orientation,
                    int role);

// A read-only grid over the rows of one statement, for the short lists of the registries.
class QueryGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    QueryGridModel(TConexao &conexao, const QList<GridColumn> &columns, QObject *parent = nullptr);

    // Runs the statement and shows its rows. Throws DbError.
    void setQuery(const QString &statement, const QVariantList &values = {});
    // Runs the last statement again.
    void refresh();
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QVariant value(int row, const QString &column) const;
    // The first row whose column holds the value, or -1.
    int findRow(const QString &column, const QVariant &value) const;
    const QList<GridColumn> &columns() const { return m_columns; }

private:
    TConexao &m_conexao;
    QList<GridColumn> m_columns;
    QString m_statement;
    QVariantList m_values;
    std::vector<QSqlRecord> m_rows;
};

} // namespace kav
