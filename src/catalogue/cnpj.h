#pragma once

#include <QList>
#include <QString>

namespace catalogue {

// Whether fourteen digits (punctuation ignored) carry valid CNPJ check
// digits. Fewer or more digits are not a valid CNPJ.
bool isValidCnpj(const QString& cnpj);

// Twelve digits followed by their two CNPJ check digits; empty when the
// text is not twelve digits.
QString completeCnpj(const QString& firstTwelve);

} // namespace catalogue
