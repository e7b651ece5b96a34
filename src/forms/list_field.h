#pragma once

#include "forms/field.h"

#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace forms {

// A drop-down list of the texts the column may hold: fixed items, or the
// first column of a query's rows. No item chosen is NULL.
class ListField final : public Field {
public:
    ListField(data::Dataset& dataset, const QString& column, const QString& label, const QStringList& items,
              FieldOptions options, QWidget* parent);

    // Replaces the items; the value shown stays the column's.
    void setItems(const QStringList& items);

    QWidget* editor() const override;
    QComboBox* comboBox() const { return m_box; }

protected:
    void display(const QVariant& value) override;

private:
    QComboBox* m_box;
};

} // namespace forms
