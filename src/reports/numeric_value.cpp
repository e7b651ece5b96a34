/*
 * Converts report values to one count of decimal units, so that amounts, quantities and integers
 * can be compared or summed without floating point.
 */
#include "numeric_value.h"

#include "core/money.h"
#include "core/quantity.h"

namespace reports {

bool isInteger(const QVariant& value)
{
    // Only the built-in signed and unsigned integer types count here. Bool, the char types and
    // floating types all give false.
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

std::optional<std::int64_t> decimalUnits(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return value.value<core::Money>().units();
    if (value.metaType() == QMetaType::fromType<core::Quantity>())
        return value.value<core::Quantity>().units();
    // Integers are scaled by Money::Scale, so 3 becomes 3 × Scale units, the same count as a money
    // amount of 3.
    if (isInteger(value))
        return value.toLongLong() * core::Money::Scale;
    return std::nullopt;
}

} // namespace reports
