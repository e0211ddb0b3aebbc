#pragma once

#include "core/sql.h"
#include "registries/peopleregistrylogic.h"

#include <QSqlRecord>
#include <QString>
#include <vector>

namespace kav {

class QueryGridModel;
class TConexao;

// What the people registries read: the employees (among them the representatives), the sales
// routes and the vehicles. Each row itself is edited through the screen's live table. Every
// method throws DbError on a data-layer failure.
class PeopleStore
{
public:
    explicit PeopleStore(TConexao &conexao);

    // The employees whose name begins with the typed text (taken literally), of the chosen
    // status, by name. Rows without a name never match.
    void showEmployees(QueryGridModel &grid, const QString &typed, EmployeeStatus status) const;

    // Every employee's code and name ("codfunc", "nome"), by name: the drop-downs that name an
    // employee.
    std::vector<QSqlRecord> employeeNames() const;

    // The representatives a route may name, every column, by code.
    std::vector<QSqlRecord> routeRepresentatives() const;
    // Every route with its representative's nickname or name ("representante"); a missing
    // representative shows empty.
    void showRoutes(QueryGridModel &grid) const;

    // Every vehicle with its representative's name; with a choice, only those whose chosen
    // column contains the typed text (taken literally). Without a choice the text is ignored.
    void showVehicles(QueryGridModel &grid, const QString &typed, VehicleSearchBy by) const;

private:
    Sql m_sql;
};

} // namespace kav
