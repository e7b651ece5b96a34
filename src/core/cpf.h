#pragma once

#include <QString>

// The personal taxpayer number (CPF): eleven digits, the last two check
// digits (modulus 11).
namespace core::cpf {

// The digits of a typed or stored number, every other character dropped.
QString digitsOf(QStringView text);
// Exactly eleven digits whose two check digits match.
bool isValid(QStringView digits);
// Nine digits followed by their two check digits; empty for anything but
// nine digits.
QString complete(QStringView firstNine);
// "111.444.777-35" for eleven digits; anything else as given.
QString formatted(QStringView digits);

} // namespace core::cpf
