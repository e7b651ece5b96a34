#pragma once

#include <QVariant>

#include <cstdint>
#include <optional>

namespace reports {

// A Money, Quantity or integer value in units of 0.0001; nothing for any other
// type (floating point included: amounts never travel as double).
std::optional<std::int64_t> decimalUnits(const QVariant& value);

bool isInteger(const QVariant& value);

} // namespace reports
