#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QVariant>

#include <optional>

namespace data {

// A number as units of 0.0001 (money, quantity or an integer); nothing for
// NULL and for values that are not numbers (floating point included:
// amounts never travel as double).
std::optional<std::int64_t> numericUnits(const QVariant& value);
bool isIntegerValue(const QVariant& value);

// The exact value of a number read from or given to a dataset, whichever
// numeric form it holds (money, quantity or an integer); zero for NULL.
core::Money moneyOf(const QVariant& value);
core::Quantity quantityOf(const QVariant& value);

} // namespace data
