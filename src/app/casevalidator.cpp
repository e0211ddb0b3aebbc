/*
 * Rewrites the whole input into the chosen case and accepts every text, so nothing typed is ever
 * refused.
 */
#include "app/casevalidator.h"

namespace kav {

CaseValidator::CaseValidator(Case textCase, QObject *parent)
    : QValidator(parent)
    , m_case(textCase)
{
}

QValidator::State CaseValidator::validate(QString &input, int &) const
{
    input = m_case == Case::Upper ? input.toUpper() : input.toLower();
    return Acceptable;
}

} // namespace kav
