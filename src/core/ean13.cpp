/*
 * Computes, appends and checks the EAN-13 check digit. Weights alternate 1 and 3 from the leftmost
 * digit, and checkDigit returns -1 for anything but twelve ASCII digits.
 */
#include "ean13.h"

namespace core::ean13 {

int checkDigit(QStringView firstTwelve)
{
    if (firstTwelve.size() != 12)
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = firstTwelve[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // For 400638133393 the weight-1 digits add to 20 and the weight-3 digits to 23, giving 89
        // in all, so the check digit is 1.
        sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // The outer % 10 turns a sum that is already a multiple of ten into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

QString complete(QStringView firstTwelve)
{
    const int digit = checkDigit(firstTwelve);
    // Invalid input yields an empty string.
    return digit < 0 ? QString() : firstTwelve.toString() + QChar(u'0' + digit);
}

bool isValid(QStringView code) { return code.size() == 13 && checkDigit(code.left(12)) == code[12].unicode() - '0'; }

} // namespace core::ean13
