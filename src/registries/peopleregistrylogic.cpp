/*
 * Derives small values for the people registries: an age text from a birth date, and a verdict on
 * a vehicle's insurance period.
 */
#include "registries/peopleregistrylogic.h"

#include "core/calendar.h"

namespace kav {

QString ageText(const QDate &birth, const QDate &today)
{
    // An invalid today also gives an empty text.
    if (!birth.isValid() || !today.isValid())
        return {};
    return QString::number(wholeYearsBetween(today, birth));
}

InsurancePeriod checkInsurancePeriod(const QDate &start, const QDate &end)
{
    if (!end.isValid())
        return InsurancePeriod::MissingEnd;
    if (!start.isValid())
        return InsurancePeriod::MissingStart;
    return start > end ? InsurancePeriod::StartAfterEnd : InsurancePeriod::Valid;
}

} // namespace kav
