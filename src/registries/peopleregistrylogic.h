#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace kav {

// A statement with the values bound to its placeholders, in order.
struct BoundStatement
{
    QString text;
    QVariantList values;
};

// The "Tipo:" choice of the employees list.
enum class EmployeeStatus { Ativo, Inativo, Todos };

// The employees whose name begins with the typed text (taken literally), of the chosen status,
// by name. Rows without a name never match.
BoundStatement employeeSearch(const QString &typed, EmployeeStatus status);

// The age shown beside a birth date: whole years (days over 365.25) up to today, or nothing
// when there is no valid birth date.
QString ageText(const QDate &birth, const QDate &today);

// The representatives a route may name.
QString routeRepresentativesStatement();
// Every route with its representative's nickname or name; a missing representative shows empty.
QString routeListStatement();

// The "Pesquisar por:" choice of the vehicles list.
enum class VehicleSearchBy { None, Descricao, Placa, Representante };

// Every vehicle with its representative's name; with a choice, only those whose chosen column
// contains the typed text (taken literally). Without a choice the text is ignored.
BoundStatement vehicleSearch(const QString &typed, VehicleSearchBy by);

// The insurance period of a vehicle. The end is read first, so a missing end is reported
// before a missing start; a start equal to the end is a valid period.
enum class InsurancePeriod { Valid, MissingEnd, MissingStart, StartAfterEnd };
InsurancePeriod checkInsurancePeriod(const QDate &start, const QDate &end);

} // namespace kav
