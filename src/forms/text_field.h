#pragma once

#include "forms/field.h"

class QLineEdit;

namespace forms {

// A line edit as wide as the column and limited to its length; an empty
// text is stored as NULL.
class TextField final : public Field {
public:
    TextField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
              QWidget* parent);

    QWidget* editor() const override;
    void load() override;

private:
    void typed(const QString& text);

    QLineEdit* m_edit;
};

} // namespace forms
