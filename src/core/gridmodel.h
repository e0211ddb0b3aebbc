#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace kav {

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

// What every list grid offers its screen, whether it holds all its rows or reads them by pages:
// the screen skeleton opens, reselects and refreshes a row through this alone.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The column's value in a row, or nothing when the row does not exist. Throws DbError.
    virtual QVariant value(int row, const QString &column) const = 0;
    // The first row whose column holds the value, or -1 when no row known to the model does.
    virtual int findRow(const QString &column, const QVariant &value) const = 0;
    virtual const QList<GridColumn> &columns() const = 0;
    // Runs the last statement again. Throws DbError.
    virtual void refresh() = 0;
    virtual void clear() = 0;
};

} // namespace kav
