#include "forms/field.h"

#include "data/dataset.h"

namespace forms {

Field::Field(data::Dataset& dataset, QString column, QString label, FieldOptions options)
    : m_dataset(dataset)
    , m_column(std::move(column))
    , m_label(std::move(label))
    , m_options(options)
{
}

bool Field::isEmpty() const
{
    const QVariant v = m_dataset.value(m_column);
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

} // namespace forms
