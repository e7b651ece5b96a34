#pragma once

#include "forms/field.h"

class QLineEdit;

namespace forms {

// What a decimal field holds: money and percentages with two decimals
// (core::Money), quantities with three (core::Quantity).
enum class DecimalKind { Money, Percentage, Quantity };

// A right-aligned box of a pt-BR number ("1.234,56"): read and written as an
// exact scaled value, never through floating point. An empty box is NULL;
// text that is not a number, or has more decimals than the kind, is not
// written and leaves the input invalid.
class DecimalField final : public Field {
public:
    DecimalField(data::Dataset& dataset, const QString& column, const QString& label, DecimalKind kind,
                 FieldOptions options, QWidget* parent);

    QWidget* editor() const override;
    QLineEdit* lineEdit() const { return m_edit; }
    bool hasValidInput() const override { return m_valid; }

protected:
    void display(const QVariant& value) override;

private:
    void changed(const QString& text);
    int decimals() const;

    QLineEdit* m_edit;
    DecimalKind m_kind;
    bool m_valid = true;
};

} // namespace forms
