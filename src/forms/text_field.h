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
    QLineEdit* lineEdit() const { return m_edit; }

protected:
    void display(const QVariant& value) override;

private:
    void changed(const QString& text);

    QLineEdit* m_edit;
};

// Characters a column needs on screen, and the width of a box of that many.
int widthInCharacters(data::Dataset& dataset, const QString& column);
int boxWidth(const QWidget* box, int characters);

} // namespace forms
