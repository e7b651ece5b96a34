/*
 * The base of the bound controls. load hands the row's value to the subclass's display. Subclasses
 * call store to write edits, which reach the dataset only while it is inserting or editing, and
 * never during a loading call.
 */
#include "forms/field.h"

#include "data/dataset.h"

#include <QWidget>

namespace forms {

Field::Field(data::Dataset& dataset, QString column, QString label, FieldOptions options)
    : m_dataset(dataset), m_column(std::move(column)), m_label(std::move(label)), m_options(options)
{
}

bool Field::isEmpty() const
{
    const QVariant v = m_dataset.value(m_column);
    if (!v.isValid() || v.isNull())
        return true;
    // Only string values are trimmed; a zero number or a value of any other type counts as
    // present.
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

QString Field::requiredText() const
{
    if (!m_requiredText.isEmpty())
        return m_requiredText;
    // The label fills the quoted place.
    return QStringLiteral("O campo \"%1\" é obrigatório!").arg(m_label);
}

void Field::load() { display(m_dataset.value(m_column)); }

// The read-only option wins: such a field is disabled even when editable is true.
void Field::setEditable(bool editable) { editor()->setEnabled(editable && !isReadOnly()); }

void Field::store(const QVariant& value)
{
    const auto state = m_dataset.state();
    // Skipping writes during loading keeps display from writing back into the row what it has just
    // read from it.
    if (m_loading || (state != data::Dataset::State::Insert && state != data::Dataset::State::Edit))
        return;
    m_dataset.setValue(m_column, value);
}

} // namespace forms
