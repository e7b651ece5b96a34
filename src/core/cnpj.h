#pragma once

#include <QString>

// The company tax number (CNPJ): fourteen digits, the last two check digits
// (modulus 11).
namespace core::cnpj {

// The digits of a typed or stored number, every other character dropped.
QString digitsOf(QStringView text);
// Exactly fourteen digits whose two check digits match.
bool isValid(QStringView digits);
// "11.222.333/0001-81" for fourteen digits; anything else as given.
QString formatted(QStringView digits);

} // namespace core::cnpj
