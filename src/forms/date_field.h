#pragma once

#include "forms/parsed_field.h"

class QLineEdit;

namespace forms {

// A plain box of a day ("dd/mm/aaaa") for a search period, as wide as a date.
QLineEdit* periodDateEdit(const char* objectName);

// A box of a date ("dd/mm/aaaa", a DATE column) or of a date and time
// ("dd/mm/aaaa hh:mm:ss", a TIMESTAMP column; the seconds may be left out).
// An empty box is NULL; text that is no such date is not written and leaves
// the input invalid.
class DateField final : public ParsedField {
public:
    enum class Kind { Date, DateTime };

    DateField(data::Dataset& dataset, const QString& column, const QString& label, Kind kind, FieldOptions options,
              QWidget* parent);

protected:
    QString format(const QVariant& value) const override;
    std::optional<QVariant> parse(const QString& text) const override;

private:
    Kind m_kind;
};

} // namespace forms
