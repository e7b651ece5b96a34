#pragma once

#include "forms/field.h"

#include <optional>

class QLineEdit;

namespace forms {

// A box whose text is read into a value of the column: an empty box is NULL;
// text that parse() refuses is not written and leaves the input invalid.
class ParsedField : public Field {
public:
    QWidget* editor() const override;
    QLineEdit* lineEdit() const { return m_edit; }
    bool hasValidInput() const override { return m_valid; }

protected:
    ParsedField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
                QWidget* parent);

    void display(const QVariant& value) override;
    // The value's text in the box; empty for NULL.
    virtual QString format(const QVariant& value) const = 0;
    // The value of the trimmed, non-empty text; nothing when it is none.
    virtual std::optional<QVariant> parse(const QString& text) const = 0;

private:
    void changed(const QString& text);

    QLineEdit* m_edit;
    bool m_valid = true;
};

} // namespace forms
