/*
 * Validates, completes and formats CNPJ numbers. Every function first requires an exact count of
 * ASCII digits; digitsOf() strips everything else, so callers pass its result. checkDigit()
 * computes one modulus-11 check digit from a weight list, and the second digit's weights also
 * cover the first check digit.
 */
#include "core/cnpj.h"

namespace core::cnpj {

namespace {

// A remainder below 2 gives 0, otherwise 11 - remainder.
const std::initializer_list<int> FirstWeights{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
// Thirteen weights, one more than the first list, so the first check digit is included in the
// second sum.
const std::initializer_list<int> SecondWeights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

// Reads as many digits as there are weights, e.g. 112223330001 gives 102; 102 % 11 = 3, so the
// digit is 11 - 3 = 8, and with the 8 appended the second sum is 120, remainder 10, digit 1.
int checkDigit(QStringView digits, std::initializer_list<int> weights)
{
    int sum = 0;
    qsizetype i = 0;
    for (const int weight : weights)
        sum += digits[i++].digitValue() * weight;
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

} // namespace

QString digitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

bool isValid(QStringView digits)
{
    // Both checks are needed: the size test alone accepts letters, and digitsOf alone accepts
    // separators.
    if (digits.size() != 14 || digitsOf(digits).size() != 14)
        return false;
    return digits[12].digitValue() == checkDigit(digits, FirstWeights) &&
           digits[13].digitValue() == checkDigit(digits, SecondWeights);
}

QString complete(QStringView firstTwelve)
{
    if (firstTwelve.size() != 12 || digitsOf(firstTwelve).size() != 12)
        return {};
    QString digits = firstTwelve.toString();
    digits += QString::number(checkDigit(digits, FirstWeights));
    digits += QString::number(checkDigit(digits, SecondWeights));
    return digits;
}

QString formatted(QStringView digits)
{
    if (digits.size() != 14 || digitsOf(digits).size() != 14)
        return digits.toString();
    const QString d = digits.toString();
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.left(2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

} // namespace core::cnpj
