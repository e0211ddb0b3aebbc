#pragma once

#include "core/sql.h"
#include "registries/productlogic.h"

#include <QStringList>

namespace kav {

class PagedQueryModel;
class TConexao;

// What the products registry reads: the list its search finds, and the settings switch that
// decides whether sold vehicles can be left out of it. The editing of the current product goes
// through the screen's live table.
class ProductStore
{
public:
    explicit ProductStore(TConexao &conexao);

    // The order of the list, the key last so that paging is stable. The list's grid is built
    // with it.
    static QStringList listOrder();

    // Shows in the grid the products the search finds. The settings are read afresh each time:
    // another station may have changed them. Throws DbError.
    void showProducts(PagedQueryModel &grid, const ProductSearch &search) const;

    // Whether the firm resells vehicles: cadparametos.RevendaVeiculos is anything but 'N'.
    // When it does not, the sold-vehicle filter is off, whatever the list's box says.
    bool vehicleResale() const;

private:
    Sql m_sql;
};

} // namespace kav
