#pragma once

#include "core/gridmodel.h"

#include <QCache>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kav {

class TConexao;

// A read-only grid over a result of any size. It counts the rows, then reads only the pages the
// view shows, by offset from whichever end of the order is nearer, and keeps a bounded cache:
// memory does not grow with the table, and jumping to the last row reads only the last page.
class PagedQueryModel : public GridModel
{
    Q_OBJECT
public:
    // `orderColumns` must make the order total (end with the key).
    PagedQueryModel(TConexao &conexao, const QList<GridColumn> &columns,
                    const QStringList &orderColumns, QObject *parent = nullptr);

    // `fromWhere` is the statement after the column list ("from cadprod where ... like ?"), with
    // its values bound. Counts the rows; reads nothing else until asked. Throws DbError.
    void setQuery(const QString &fromWhere, const QVariantList &values = {});
    void refresh() override;
    void clear() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The column's value in a row; reads the row's page when needed. Throws DbError.
    QVariant value(int row, const QString &column) const override;
    // Looks only in the pages already read: finding a row elsewhere would read the whole result.
    int findRow(const QString &column, const QVariant &value) const override;
    const QList<GridColumn> &columns() const override { return m_columns; }
    // The statements as sent, for measuring them apart from the grid.
    QString countStatement() const { return QStringLiteral("select count(*) ") + m_fromWhere; }
    QString pageStatement(int first, int count) const;
    // The whole result in the list's order, as a grid that read everything would ask for it.
    QString wholeStatement() const;
    const QVariantList &values() const { return m_values; }
    static constexpr int pageSize = 100;
    // Pages held at most.
    static constexpr int cachedPages = 40;

private:
    // Values only: a record per row would copy every column's name and type each time.
    using Page = std::vector<QVariantList>;
    const Page *page(int number) const;
    // The value at a place of the select list.
    QVariant valueAt(int row, int selected) const;

    TConexao &m_conexao;
    QList<GridColumn> m_columns;
    QStringList m_order;
    QStringList m_selected;  // the columns of the select list, in order
    QHash<QString, int> m_indexOf;
    std::vector<int> m_shownIndex;  // each grid column's place in the select list
    QString m_select;
    QString m_fromWhere;
    QVariantList m_values;
    int m_rows = 0;
    mutable QCache<int, Page> m_pages;
};

} // namespace kav
