#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QVariant>

#include <optional>

namespace data {

// The text of the DbError for a number beyond the limit of amounts
// (core::MaxUnits).
QString outOfRangeText();

// A number as units of 0.0001 (money, quantity or an integer); nothing for
// NULL and for values that are not numbers (floating point included:
// amounts never travel as double). An integer beyond the limit of amounts is
// a DbError.
std::optional<std::int64_t> numericUnits(const QVariant& value);
bool isIntegerValue(const QVariant& value);
// An integer value as 64 bits; an unsigned one past the signed range is a
// DbError.
std::int64_t integerOf(const QVariant& value);

// The exact value of a number read from or given to a dataset, whichever
// numeric form it holds (money, quantity or an integer); zero for NULL.
core::Money moneyOf(const QVariant& value);
core::Quantity quantityOf(const QVariant& value);

// Between the integer a NUMERIC column of `scale` decimals stores and units of
// 0.0001. Stored values round halves away from zero, units read from more than
// four decimals halves to even. A value beyond the limit of amounts, either
// way, is a DbError.
std::int64_t unitsFromColumn(std::int64_t stored, int scale);
std::int64_t columnFromUnits(std::int64_t units, int scale);
std::int64_t columnFromInteger(std::int64_t n, int scale);

} // namespace data
