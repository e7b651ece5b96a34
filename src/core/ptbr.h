#pragma once

#include "money.h"
#include "quantity.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Brazilian Portuguese text of numbers, dates and times, independent of the
// machine's locale.
namespace core::ptbr {

enum class Grouping { Thousands, None };

// Any fixed-point value with `decimals` places (rounded halves away from zero):
// "1.234,56" with thousands separators, "1234,56" without.
QString formatDecimal(std::int64_t units4, int decimals, Grouping grouping = Grouping::Thousands);

inline QString money(Money v, Grouping g = Grouping::Thousands) { return formatDecimal(v.units(), 2, g); }
inline QString quantity(Quantity v, Grouping g = Grouping::Thousands) { return formatDecimal(v.units(), 3, g); }

QString date(const QDate& d);          // dd/MM/yyyy
QString longDate(const QDate& d);      // "terça-feira, 10 de março de 2026"
QString time(const QTime& t);          // HH:mm:ss
QString dateTime(const QDateTime& dt); // dd/MM/yyyy HH:mm:ss

// Reads "1.234,56", "1234,56", "-0,5", "12". Dots are thousands separators.
// Returns nothing for text that is not a number, has more than four decimals
// or lies beyond the limit of amounts (core::MaxUnits).
std::optional<std::int64_t> parseDecimalUnits(QStringView text);
std::optional<Money> parseMoney(QStringView text);
std::optional<Quantity> parseQuantity(QStringView text);
std::optional<QDate> parseDate(QStringView text); // dd/MM/yyyy

} // namespace core::ptbr
