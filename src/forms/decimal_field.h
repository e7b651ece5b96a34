#pragma once

#include "forms/parsed_field.h"

namespace forms {

// What a decimal field holds: money and percentages with two decimals
// (core::Money), quantities with three (core::Quantity).
enum class DecimalKind { Money, Percentage, Quantity };

// A right-aligned box of a pt-BR number ("1.234,56"): read and written as an
// exact scaled value, never through floating point. An empty box is NULL;
// text that is not a number, or has more decimals than the kind, is not
// written and leaves the input invalid.
class DecimalField final : public ParsedField {
public:
    DecimalField(data::Dataset& dataset, const QString& column, const QString& label, DecimalKind kind,
                 FieldOptions options, QWidget* parent);

protected:
    QString format(const QVariant& value) const override;
    std::optional<QVariant> parse(const QString& text) const override;

private:
    int decimals() const;

    DecimalKind m_kind;
};

} // namespace forms
