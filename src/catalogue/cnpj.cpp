/*
 * Validates and completes CNPJ numbers with their modulo-11 check digits. digitsOf keeps only the
 * digits of the text. checkDigit weights the first twelve digits to get the first check digit,
 * then weights all thirteen, that digit included, to get the second.
 */
#include "catalogue/cnpj.h"

namespace catalogue {

namespace {

int checkDigit(const QList<int>& digits, const int* weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits[i] * weights[i];
    // Remainders 0 and 1 give 11 and 10, and both map to 0; a remainder of 3 gives 8.
    const int c = 11 - sum % 11;
    return c >= 10 ? 0 : c;
}

const int FirstWeights[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
const int SecondWeights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

QList<int> digitsOf(const QString& text)
{
    QList<int> d;
    for (const QChar c : text) {
        if (c.isDigit())
            d << c.digitValue();
    }
    return d;
}

} // namespace

bool isValidCnpj(const QString& cnpj)
{
    const QList<int> d = digitsOf(cnpj);
    if (d.size() != 14)
        return false;
    return checkDigit(d, FirstWeights, 12) == d[12] && checkDigit(d, SecondWeights, 13) == d[13];
}

QString completeCnpj(const QString& firstTwelve)
{
    QList<int> d = digitsOf(firstTwelve);
    // Checking the raw length as well refuses any punctuation, so twelve digits mixed with dots or
    // slashes give an empty result.
    if (d.size() != 12 || firstTwelve.size() != 12)
        return {};
    d << checkDigit(d, FirstWeights, 12);
    d << checkDigit(d, SecondWeights, 13);
    return firstTwelve + QString::number(d[12]) + QString::number(d[13]);
}

} // namespace catalogue
