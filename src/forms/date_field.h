#pragma once

#include "forms/field.h"

class QLineEdit;

namespace forms {

// A box of a date ("dd/mm/aaaa", a DATE column) or of a date and time
// ("dd/mm/aaaa hh:mm:ss", a TIMESTAMP column; the seconds may be left out).
// An empty box is NULL; text that is no such date is not written and leaves
// the input invalid.
class DateField final : public Field {
public:
    enum class Kind { Date, DateTime };

    DateField(data::Dataset& dataset, const QString& column, const QString& label, Kind kind, FieldOptions options,
              QWidget* parent);

    QWidget* editor() const override;
    QLineEdit* lineEdit() const { return m_edit; }
    bool hasValidInput() const override { return m_valid; }

protected:
    void display(const QVariant& value) override;

private:
    void changed(const QString& text);
    QVariant parse(const QString& text) const;

    QLineEdit* m_edit;
    Kind m_kind;
    bool m_valid = true;
};

} // namespace forms
