/*
 * Binds a check box to a column holding one of two values given at construction. Toggling the box
 * writes one of them through store. display ticks the box only when the row's value matches the
 * checked value as text.
 */
#include "forms/check_field.h"

#include "data/dataset.h"

#include <QCheckBox>

namespace forms {

CheckField::CheckField(data::Dataset& dataset, const QString& column, const QString& label, QVariant checkedValue,
                       QVariant uncheckedValue, FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options), m_box(new QCheckBox(parent)), m_checked(std::move(checkedValue)),
      m_unchecked(std::move(uncheckedValue))
{
    m_box->setObjectName(QStringLiteral("ck") + column);
    setEditable(true);
    // The connection's context is the box, so it ends with it. Toggles made by display run inside
    // loading, and store ignores them.
    QObject::connect(m_box, &QCheckBox::toggled, m_box,
                     [this](bool checked) { store(checked ? m_checked : m_unchecked); });
}

QWidget* CheckField::editor() const { return m_box; }

void CheckField::display(const QVariant& value)
{
    // The comparison is by text, so a NULL, an invalid value or any value other than the checked
    // one shows unchecked.
    const bool checked = value.isValid() && !value.isNull() && value.toString() == m_checked.toString();
    loading([&] { m_box->setChecked(checked); });
}

} // namespace forms
