#pragma once

#include <QString>

namespace core::ean13 {

// The check digit of the first twelve digits; -1 when they are not twelve digits.
int checkDigit(QStringView firstTwelve);
// Twelve digits plus their check digit.
QString complete(QStringView firstTwelve);
bool isValid(QStringView code);

} // namespace core::ean13
