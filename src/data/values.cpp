#include "values.h"

#include "db_error.h"

namespace data {

bool isIntegerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

std::optional<std::int64_t> numericUnits(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return value.value<core::Money>().units();
    if (value.metaType() == QMetaType::fromType<core::Quantity>())
        return value.value<core::Quantity>().units();
    if (isIntegerValue(value))
        return value.toLongLong() * core::Money::Scale;
    return std::nullopt;
}

namespace {

std::int64_t unitsOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (const auto units = numericUnits(value))
        return *units;
    throw DbError(QStringLiteral("Valor não numérico: %1").arg(value.toString()));
}

} // namespace

core::Money moneyOf(const QVariant& value)
{
    return core::Money::fromUnits(unitsOf(value));
}

core::Quantity quantityOf(const QVariant& value)
{
    return core::Quantity::fromUnits(unitsOf(value));
}

} // namespace data
