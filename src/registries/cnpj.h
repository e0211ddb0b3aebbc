#pragma once

#include <QString>

namespace kav {

enum class CnpjCheck {
    Empty,     // nothing typed: there is nothing to verify
    Valid,
    Invalid,   // a digit missing, or check digits that do not match
};

// The two check digits of a CNPJ's twelve base digits by the Brazilian rule (each 0-9).
// Expects exactly twelve digits.
QString cnpjCheckDigits(const QString &baseDigits);

// Verifies a CNPJ as typed, with or without the mask's points, slash and hyphen.
CnpjCheck checkCnpj(const QString &typed);

} // namespace kav
