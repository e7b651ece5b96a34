#pragma once

#include "forms/field.h"

class QComboBox;

namespace catalogue {

// The unit a product is sold in: a list of the units as "SIGLA;DESCRICAO",
// storing the SIGLA. A unit the list does not hold (one removed since)
// shows as its SIGLA alone.
class UnitListField final : public forms::Field {
public:
    UnitListField(data::Dataset& dataset, const QString& column, const QString& label, forms::FieldOptions options,
                  QWidget* parent);

    // Reads the units again (after one was added).
    void reloadUnits();

    QWidget* editor() const override;
    QComboBox* comboBox() const { return m_box; }

protected:
    void display(const QVariant& value) override;

private:
    QComboBox* m_box;
};

} // namespace catalogue
