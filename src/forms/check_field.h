#pragma once

#include "forms/field.h"

#include <QVariant>

class QCheckBox;

namespace forms {

// A check box over a column holding one of two values the registry gives
// ("S" / "N"). A NULL value shows unchecked and stays NULL until clicked.
class CheckField final : public Field {
public:
    CheckField(data::Dataset& dataset, const QString& column, const QString& label, QVariant checkedValue,
               QVariant uncheckedValue, FieldOptions options, QWidget* parent);

    QWidget* editor() const override;
    QCheckBox* checkBox() const { return m_box; }

protected:
    void display(const QVariant& value) override;

private:
    QCheckBox* m_box;
    QVariant m_checked;
    QVariant m_unchecked;
};

} // namespace forms
