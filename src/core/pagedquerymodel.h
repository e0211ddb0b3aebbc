#pragma once

#include "core/gridmodel.h"

#include <QCache>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <algorithm>
#include <map>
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
//
// Such a list also keeps signposts: the order's values at known rows (the first and last row of
// every page read, and, once a large list has rested a moment, one every `signpostSpacing` rows).
// A page is then sought from the nearest signpost, so a jump to the middle of 200,000 rows steps
// over a few thousand keys instead of a hundred thousand.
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
    // The statement, with its values, that reads the page holding `row` now: from an end or from
    // the nearest signpost.
    struct PageRead
    {
        QString statement;
        QVariantList values;
        bool reverse = false;
        int skipped = 0;   // keys the server steps over before the page
    };
    PageRead pageRead(int row) const;
    // The whole result in the list's order, as a grid that read everything would ask for it.
    QString wholeStatement() const;
    const QVariantList &values() const { return m_values; }
    // Drops the pages read and the signposts they left, keeping the count and the spaced
    // signposts: the next paint reads again what it shows.
    void forgetPages();
    // How many pages were read from the server since the model was made.
    int pageReads() const { return m_pageReads; }
    // While held, only pages already read are shown (a dragged scroll bar passes over many
    // pages the user never stops at); releasing lets the next paint read what it shows.
    void holdReads(bool held) { m_readsHeld = held; }
    bool readsHeld() const { return m_readsHeld; }
    static constexpr int pageSize = 100;
    // Pages held at most.
    static constexpr int cachedPages = 40;

    // Rows between the signposts a resting list places (tests use small spacings).
    void setSignpostSpacing(int rows) { m_spacing = std::max(1, rows); }
    int signpostSpacing() const { return m_spacing; }
    // Places every remaining signpost now, as a resting list does a few at a time.
    void placeSignposts();
    // Whether a resting list has placed all the signposts it wants.
    bool signpostsPlaced() const;
    int signpostCount() const { return int(m_signposts.size()); }
    // How long a list must rest before it places signposts.
    static constexpr int restMs = 300;

private:
    // Values only: a record per row would copy every column's name and type each time.
    using Page = std::vector<QVariantList>;
    const Page *page(int number) const;
    // Every row of a page statement's result, as values.
    Page readRows(QSqlQuery query, int expected) const;
    // The value at a place of the select list.
    QVariant valueAt(int row, int selected) const;

    TConexao &m_conexao;
    QStringList m_order;
    QStringList m_selected;  // the columns of the select list, in order
    QHash<QString, int> m_indexOf;
    std::vector<int> m_shownIndex;  // each grid column's place in the select list
    QString m_select;
    QString order(bool reverse) const;
    QStringList m_bareOrder;        // the order's columns without a table name
    std::vector<int> m_orderIndex;  // each order column's place in the select list
    QString ordered() const;
    QString bareOrder(bool reverse) const;
    QString seekCondition(const QVariantList &at, bool forward, QVariantList &values) const;
    void noteSignposts(int first, const Page &rows) const;
    // Keeps only the spaced signposts.
    void dropPageSignposts() const;
    // Places the next spaced signpost; false when none is left to place.
    bool placeNextSignpost();
    bool wantsSignposts() const;
    QVariantList orderValues(const QVariantList &row) const;

    QString m_fromWhere;
    QString m_rowsFrom;
    QVariantList m_values;
    mutable int m_pageReads = 0;
    bool m_readsHeld = false;
    int m_rows = 0;
    mutable QCache<int, Page> m_pages;
    // Row number -> the order's values at that row.
    mutable std::map<int, QVariantList> m_signposts;
    int m_spacing = 5000;
    int m_spacedUpTo = -1;   // the row of the last spaced signpost placed, or -1
    bool m_signpostsFailed = false;
    QTimer m_rest;
};

} // namespace kav
