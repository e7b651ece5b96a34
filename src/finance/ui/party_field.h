#pragma once

#include "forms/field.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace finance {

// Whom an account is with (a customer, a supplier): its code and name,
// shown only, and the button that opens its search (where the focus goes).
// The field's column is the name; the code is read from `codeColumn`.
class PartyField final : public forms::Field {
public:
    struct Names {
        const char* code;   // the code box's object name
        const char* name;   // the name box's
        const char* button; // the search button's
        QString hint;       // the search button's tooltip
    };

    PartyField(data::Dataset& dataset, const QString& column, const QString& label, QString codeColumn, Names names,
               std::function<void()> find, QWidget* parent);

    QWidget* editor() const override { return m_editor; }
    QWidget* focusTarget() const override;

protected:
    void display(const QVariant& value) override;

private:
    QString m_codeColumn;
    QWidget* m_editor;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QPushButton* m_find;
};

} // namespace finance
