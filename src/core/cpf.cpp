/*
 * Validates, completes and formats CPF numbers, reusing the CNPJ digit filter. Each check digit
 * sums the leading digits with weights counting down; the first uses weights 10 to 2 over nine
 * digits, and the second uses 11 to 2 over ten digits, including the first check digit.
 */
#include "core/cpf.h"

#include "core/cnpj.h"

namespace core::cpf {

namespace {

// Digit i (from 0) weighs first - i; a remainder below 2 gives 0, otherwise
// 11 - remainder.
int checkDigit(QStringView digits, int count, int first)
{
    // For 111444777 the sum is 162, remainder 8, so the digit is 3; over 1114447773 with weights
    // 11 to 2 the sum is 204, remainder 6, so the digit is 5.
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits[i].digitValue() * (first - i);
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

bool allDigits(QStringView text, qsizetype size)
{
    // Requires an exact length of ASCII digits only, so punctuated input must go through digitsOf
    // first.
    return text.size() == size && core::cnpj::digitsOf(text).size() == size;
}

} // namespace

QString digitsOf(QStringView text) { return core::cnpj::digitsOf(text); }

bool isValid(QStringView digits)
{
    if (!allDigits(digits, 11))
        return false;
    return digits[9].digitValue() == checkDigit(digits, 9, 10) && digits[10].digitValue() == checkDigit(digits, 10, 11);
}

QString complete(QStringView firstNine)
{
    if (!allDigits(firstNine, 9))
        return {};
    QString digits = firstNine.toString();
    digits += QString::number(checkDigit(digits, 9, 10));
    digits += QString::number(checkDigit(digits, 10, 11));
    return digits;
}

QString formatted(QStringView digits)
{
    // Input other than eleven digits is returned unchanged.
    if (!allDigits(digits, 11))
        return digits.toString();
    const QString d = digits.toString();
    return QStringLiteral("%1.%2.%3-%4").arg(d.left(3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

} // namespace core::cpf
