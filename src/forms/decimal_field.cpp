/*
 * A pt-BR decimal box. parse reads text into exact scaled units with core::ptbr and wraps them as
 * core::Quantity or core::Money by kind. format turns a stored numeric value back into text with
 * the kind's number of decimals.
 */
#include "forms/decimal_field.h"

#include "core/ptbr.h"
#include "data/values.h"
#include "forms/text_field.h"

#include <QLineEdit>

namespace forms {

DecimalField::DecimalField(data::Dataset& dataset, const QString& column, const QString& label, DecimalKind kind,
                           FieldOptions options, QWidget* parent)
    : ParsedField(dataset, column, label, options, parent), m_kind(kind)
{
    lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEdit()->setFixedWidth(boxWidth(lineEdit(), 14));
}

// Money and Percentage both get two decimals.
int DecimalField::decimals() const { return m_kind == DecimalKind::Quantity ? 3 : 2; }

QString DecimalField::format(const QVariant& value) const
{
    const auto units = data::numericUnits(value);
    // A value that numericUnits cannot read shows as an empty box.
    return units ? core::ptbr::formatDecimal(*units, decimals()) : QString();
}

std::optional<QVariant> DecimalField::parse(const QString& text) const
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const auto units = core::ptbr::parseDecimalUnits(text);
    // Digits after the first comma are counted. With two decimals, "1,234" has three and is
    // refused even though it parses.
    if (!units || (comma >= 0 && text.size() - comma - 1 > decimals()))
        return std::nullopt;
    if (m_kind == DecimalKind::Quantity)
        return QVariant::fromValue(core::Quantity::fromUnits(*units));
    // Percentage falls through to here and is stored as Money.
    return QVariant::fromValue(core::Money::fromUnits(*units));
}

} // namespace forms
