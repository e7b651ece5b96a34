/*
 * Turns a report field's QVariant into pt-BR text according to a Format kind. apply rejects
 * invalid or null values first. It then prints the value by its own type through plainText, or
 * sends numbers through decimal, dates and times through their own readers, and masks through
 * masked. Each path falls back to plainText when the value does not fit the kind.
 */
#include "value_format.h"

#include "data/values.h"

#include "core/money.h"
#include "core/ptbr.h"
#include "core/quantity.h"

#include <QDateTime>

namespace reports {

namespace {

QString plainText(const QVariant& value)
{
    // Money and Quantity are custom meta types, so they are tested before the switch on built-in
    // type ids.
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return core::ptbr::money(value.value<core::Money>());
    if (value.metaType() == QMetaType::fromType<core::Quantity>())
        return core::ptbr::quantity(value.value<core::Quantity>());
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return core::ptbr::date(value.toDate());
    case QMetaType::QTime:
        return core::ptbr::time(value.toTime());
    case QMetaType::QDateTime:
        return core::ptbr::dateTime(value.toDateTime());
    default:
        break;
    }
    if (data::isIntegerValue(value))
        return QString::number(value.toLongLong());
    return value.toString();
}

QString decimal(const QVariant& value, int decimals, core::ptbr::Grouping grouping, const QString& suffix)
{
    // numericUnits yields nothing for a value that is not numeric, such as text under Money, and
    // that value then prints by its type.
    if (const auto units = data::numericUnits(value))
        return core::ptbr::formatDecimal(*units, decimals, grouping) + suffix;
    return plainText(value);
}

QDate dateOf(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

QTime timeOf(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
}

QString masked(const QString& text, const QString& mask)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    // Non-digits are dropped before counting. Example: "12345678000190" has 14 digits and CnpjMask
    // has 14 '#', giving "12.345.678/0001-90"; 13 digits would return the text unchanged.
    if (digits.size() != mask.count(QLatin1Char('#')))
        return text;
    QString out;
    qsizetype next = 0;
    for (QChar m : mask)
        out += m == QLatin1Char('#') ? digits.at(next++) : m;
    return out;
}

} // namespace

QString Format::apply(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    using core::ptbr::Grouping;
    switch (m_kind) {
    case Kind::Automatic:
        return plainText(value);
    case Kind::Money:
        return decimal(value, 2, Grouping::Thousands, {});
    case Kind::Quantity:
        return decimal(value, 3, Grouping::Thousands, {});
    case Kind::Percent:
        // Percent uses no thousands grouping, unlike money and quantity.
        return decimal(value, 2, Grouping::None, QStringLiteral(" %"));
    case Kind::Integer: {
        const auto units = data::numericUnits(value);
        return units ? core::ptbr::formatDecimal(*units, 0, Grouping::None) : plainText(value);
    }
    case Kind::Date: {
        const QDate d = dateOf(value);
        return d.isValid() ? core::ptbr::date(d) : plainText(value);
    }
    case Kind::Time: {
        const QTime t = timeOf(value);
        return t.isValid() ? core::ptbr::time(t) : plainText(value);
    }
    // DateTime prints by type: a QDateTime goes through ptbr::dateTime, and any other value prints
    // as plainText would print it.
    case Kind::DateTime:
        return plainText(value);
    case Kind::Mask:
        return masked(plainText(value), m_mask);
    }
    // Reached only by a Kind value outside the enumerators.
    return plainText(value);
}

} // namespace reports
