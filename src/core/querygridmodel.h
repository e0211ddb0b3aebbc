#pragma once

#include "core/gridmodel.h"

#include <QSqlRecord>
#include <QVariantList>
#include <vector>

namespace kav {

class TConexao;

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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QVariant value(int row, const QString &column) const override;
    int findRow(const QString &column, const QVariant &value) const override;
    const QList<GridColumn> &columns() const override { return m_columns; }

private:
    TConexao &m_conexao;
    QList<GridColumn> m_columns;
    QString m_statement;
    QVariantList m_values;
    std::vector<QSqlRecord> m_rows;
};

} // namespace kav
