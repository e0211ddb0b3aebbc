/*
 * Computes and verifies a CNPJ's two check digits: checkCnpj keeps only the typed digits, requires
 * fourteen, and compares the last two with those cnpjCheckDigits derives from the first twelve.
 */
#include "registries/cnpj.h"

#include <array>

namespace kav {

namespace {

int checkDigit(const QString &digits, const std::array<int, 13> &weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits.at(i).digitValue() * weights[size_t(i)];
    // A remainder of 0 or 1 gives 11 or 10, both mapped to 0; for example, sum 200 → 200 % 11 = 2
    // → digit 9.
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

} // namespace

QString cnpjCheckDigits(const QString &baseDigits)
{
    static constexpr std::array<int, 13> first{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0};
    static constexpr std::array<int, 13> second{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int d1 = checkDigit(baseDigits, first, 12);
    const int d2 = checkDigit(baseDigits + QString::number(d1), second, 13);
    return QString::number(d1) + QString::number(d2);
}

CnpjCheck checkCnpj(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (c.isDigit())
            digits += c;
    }
    if (digits.isEmpty())
        return CnpjCheck::Empty;
    if (digits.size() != 14)
        return CnpjCheck::Invalid;
    return cnpjCheckDigits(digits.left(12)) == digits.mid(12) ? CnpjCheck::Valid
                                                              : CnpjCheck::Invalid;
}

} // namespace kav
