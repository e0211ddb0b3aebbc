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
// view shows, from whichever end of the order is nearer, and keeps a bounded cache: memory does
// not grow with the table, and jumping to the last row reads only the last page.
//
// Given the table the rows come from, a page is read by its keys first: a key-only subquery
// (which an index on the order answers) finds the page's keys, and only those rows are read.
// A plain offset would make the server read and throw away every whole row before the page.
class PagedQueryModel : public GridModel
{
    Q_OBJECT
public:
    // `orderColumns` must make the order total (end with the key).
    PagedQueryModel(TConexao &conexao, const QList<GridColumn> &columns,
                    const QStringList &orderColumns, QObject *parent = nullptr);

    // `fromWhere` is the statement after the column list ("from cadprod where ... like ?"), with
    // its values bound. Counts the rows; reads nothing else until asked. Throws DbError.
    // With `rowsFrom` ("from cadprod", or the table with what it joins for the shown columns),
    // `fromWhere` only finds the keys (the last order column) and the rows are read from
    // `rowsFrom` joined to the page's keys.
    void setQuery(const QString &fromWhere, const QVariantList &values = {},
                  const QString &rowsFrom = {});
    void refresh() override;
    void clear() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The column's value in a row; reads the row's page when needed. Throws DbError.
    QVariant value(int row, const QString &column) const override;
    // Looks only in the pages already read: finding a row elsewhere would read the whole result.
    int findRow(const QString &column, const QVariant &value) const override;
    // The statements as sent, for measuring them apart from the grid.
    QString countStatement() const { return QStringLiteral("select count(*) ") + m_fromWhere; }
    // A page in the list's order, or from the far end in reverse order.
    QString pageStatement(int first, int count, bool reverse = false) const;
    // The whole result in the list's order, as a grid that read everything would ask for it.
    QString wholeStatement() const;
    const QVariantList &values() const { return m_values; }
    // Drops the pages read, keeping the count: the next paint reads again what it shows.
    void forgetPages() { m_pages.clear(); }
    // How many pages were read from the server since the model was made.
    int pageReads() const { return m_pageReads; }
    // While held, only pages already read are shown (a dragged scroll bar passes over many
    // pages the user never stops at); releasing lets the next paint read what it shows.
    void holdReads(bool held) { m_readsHeld = held; }
    bool readsHeld() const { return m_readsHeld; }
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
    QStringList m_order;
    QStringList m_selected;  // the columns of the select list, in order
    QHash<QString, int> m_indexOf;
    std::vector<int> m_shownIndex;  // each grid column's place in the select list
    QString m_select;
    QString order(bool reverse) const;

    QString m_fromWhere;
    QString m_rowsFrom;
    QVariantList m_values;
    mutable int m_pageReads = 0;
    bool m_readsHeld = false;
    int m_rows = 0;
    mutable QCache<int, Page> m_pages;
};

} // namespace kav
