/*
 * Converts between QVariant numbers, the core Money and Quantity types and the scaled integers of
 * NUMERIC columns, all as the units the core types carry. Each conversion that can overflow runs
 * inside inRange, so core::OutOfRange leaves this layer as a DbError with one shared text.
 * numericUnits decides which variants count as numbers. unitsOf builds on it, turning NULL into
 * zero and anything else it does not recognise into an error, and moneyOf and quantityOf wrap its
 * result.
 */
#include "values.h"

#include "db_error.h"

#include <limits>

namespace data {

namespace {

// Runs a conversion of core fixed-point values, reporting an overflow as the
// data layer's error.
template <typename F>
auto inRange(F convert)
{
    try {
        // The lambda's return type becomes inRange's, so when nothing overflows the caller gets
        // the converted value unchanged.
        return convert();
    } catch (const core::OutOfRange&) {
        throw DbError(outOfRangeText());
    }
}

} // namespace

QString outOfRangeText() { return QString::fromUtf8(core::OutOfRangeText); }

bool isIntegerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

std::int64_t integerOf(const QVariant& value)
{
    // Only the unsigned types can exceed qint64's maximum, so only they are checked before
    // toLongLong is asked for a value it cannot hold.
    const bool isUnsigned = value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong;
    if (isUnsigned && value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
        throw DbError(outOfRangeText());
    return value.toLongLong();
}

std::optional<std::int64_t> numericUnits(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Money and Quantity give their stored units directly. Only integers go through fromInt, which
    // can pass the limit of amounts.
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return value.value<core::Money>().units();
    if (value.metaType() == QMetaType::fromType<core::Quantity>())
        return value.value<core::Quantity>().units();
    if (isIntegerValue(value))
        return inRange([&] { return core::Money::fromInt(integerOf(value)).units(); });
    return std::nullopt;
}

namespace {

std::int64_t unitsOf(const QVariant& value)
{
    // NULL becomes zero here, before numericUnits, which returns nothing for NULL and would lead
    // to the non-numeric error.
    if (!value.isValid() || value.isNull())
        return 0;
    if (const auto units = numericUnits(value))
        return *units;
    // A double or a string ends here even when it holds a number, because amounts are accepted
    // only in exact forms.
    throw DbError(QStringLiteral("Valor não numérico: %1").arg(value.toString()));
}

} // namespace

core::Money moneyOf(const QVariant& value) { return core::Money::fromUnits(unitsOf(value)); }

core::Quantity quantityOf(const QVariant& value) { return core::Quantity::fromUnits(unitsOf(value)); }

std::int64_t unitsFromColumn(std::int64_t stored, int scale)
{
    // Money does the scaling for all three column conversions, so quantities and amounts share one
    // rounding rule.
    return inRange([&] { return core::Money::fromScaled(stored, scale).units(); });
}

std::int64_t columnFromUnits(std::int64_t units, int scale)
{
    return inRange([&] { return core::Money::fromUnits(units).toScaled(scale); });
}

std::int64_t columnFromInteger(std::int64_t n, int scale)
{
    return inRange([&] { return core::Money::fromInt(n).toScaled(scale); });
}

} // namespace data
