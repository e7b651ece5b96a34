/*
 * Binds a combo box to a dataset column. Choosing an item stores that item's text, and index -1
 * stores NULL. display selects the item whose text matches the column's value.
 */
#include "forms/list_field.h"

#include "data/dataset.h"

#include <QComboBox>

namespace forms {

ListField::ListField(data::Dataset& dataset, const QString& column, const QString& label, const QStringList& items,
                     FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options), m_box(new QComboBox(parent))
{
    m_box->setObjectName(QStringLiteral("cb") + column);
    m_box->addItems(items);
    // Starts with no item chosen, which the handler below reads as NULL.
    m_box->setCurrentIndex(-1);
    setEditable(true);
    QObject::connect(m_box, &QComboBox::currentIndexChanged, m_box,
                     [this](int index) { store(index < 0 ? QVariant() : QVariant(m_box->itemText(index))); });
}

void ListField::setItems(const QStringList& items)
{
    // clear() drops the index to -1 and emits currentIndexChanged, so the rebuild runs inside
    // loading(). Afterwards, load() picks the column's value again from the new items.
    loading([&] {
        m_box->clear();
        m_box->addItems(items);
    });
    load();
}

QWidget* ListField::editor() const { return m_box; }

void ListField::display(const QVariant& value)
{
    // A value that is not among the items also gives -1 from findText, so the box shows no choice.
    const int index = value.isValid() && !value.isNull() ? m_box->findText(value.toString()) : -1;
    loading([&] { m_box->setCurrentIndex(index); });
}

} // namespace forms
