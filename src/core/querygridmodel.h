#pragma once

#include "core/gridmodel.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kav {

class TConexao;

// Rows as a statement gives them: its column names, then each row's values in that order.
struct GridRows
{
    QStringList columns;
    std::vector<QVariantList> rows;
};

// A read-only grid over the rows of one statement, for the short lists of the registries.
class QueryGridModel : public GridModel
{
    Q_OBJECT
public:
    QueryGridModel(TConexao &conexao, const QList<GridColumn> &columns, QObject *parent = nullptr);

    // Runs the statement and shows its rows. Throws DbError.
    void setQuery(const QString &statement, const QVariantList &values = {});
    // Runs the last statement again.
    void refresh() override;
    void clear() override;
    // Makes the rows equal to these, given in the statement's order and matched by the values
    // of the key column, telling the views only what changed: a row whose values differ is
    // updated in place, a new row is inserted where it stands, a row gone is removed. Rows
    // that changed places reset the model. Values are taken by column name; a column the model
    // was not shown by its statement is ignored.
    void syncRows(const GridRows &rows, const QString &keyColumn);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QVariant value(int row, const QString &column) const override;
    int findRow(const QString &column, const QVariant &value) const override;

private:
    // The place of a result column (lower case, as the server's names are matched).
    int indexOf(const QString &column) const;

    TConexao &m_conexao;
    QString m_statement;
    QVariantList m_values;
    // Values only: a record per row would copy every column's name and type each time.
    QHash<QString, int> m_indexOf;
    int m_width = 0;  // the statement's columns
    std::vector<QVariantList> m_rows;
};

} // namespace kav
