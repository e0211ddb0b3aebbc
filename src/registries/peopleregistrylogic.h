#pragma once

#include <QDate>
#include <QString>

namespace kav {

// The "Tipo:" choice of the employees list.
enum class EmployeeStatus { Ativo, Inativo, Todos };

// The age shown beside a birth date: whole years (days over 365.25) up to today, or nothing
// when there is no valid birth date.
QString ageText(const QDate &birth, const QDate &today);

// The "Pesquisar por:" choice of the vehicles list.
enum class VehicleSearchBy { None, Descricao, Placa, Representante };

// The insurance period of a vehicle. The end is read first, so a missing end is reported
// before a missing start; a start equal to the end is a valid period.
enum class InsurancePeriod { Valid, MissingEnd, MissingStart, StartAfterEnd };
InsurancePeriod checkInsurancePeriod(const QDate &start, const QDate &end);

} // namespace kav
