#include "catalogue/cnpj.h"

namespace catalogue {

namespace {

int checkDigit(const QList<int>& digits, const int* weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits[i] * weights[i];
    const int c = 11 - sum % 11;
    return c >= 10 ? 0 : c;
}

} // namespace

bool isValidCnpj(const QString& cnpj)
{
    QList<int> d;
    for (const QChar c : cnpj) {
        if (c.isDigit())
            d << c.digitValue();
    }
    if (d.size() != 14)
        return false;
    static const int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(d, first, 12) == d[12] && checkDigit(d, second, 13) == d[13];
}

} // namespace catalogue
