/*
 * Edits a product's unit-of-measure column through a combo box. Each item shows "code;description"
 * and carries the bare code as its data, and that data is what gets written to the dataset.
 * reloadUnits() refills the items from the connection and then re-displays the current row.
 * display() selects the matching item, or appends the unknown code as its own item.
 */
#include "catalogue/ui/unit_list_field.h"

#include "catalogue/product_references.h"
#include "data/dataset.h"

#include <QComboBox>

namespace catalogue {

UnitListField::UnitListField(data::Dataset& dataset, const QString& column, const QString& label,
                             forms::FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options), m_box(new QComboBox(parent))
{
    m_box->setObjectName(QStringLiteral("cb") + column);
    // Keeps the box at least 22 characters wide, whatever the length of the loaded items.
    m_box->setMinimumContentsLength(22);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setEditable(true);
    QObject::connect(m_box, &QComboBox::currentIndexChanged, m_box,
                     [this](int index) { store(index < 0 ? QVariant() : m_box->itemData(index)); });
}

void UnitListField::reloadUnits()
{
    const QList<UnitOfMeasure> units = unitsOfMeasure(m_dataset.connection());
    loading([&] {
        m_box->clear();
        for (const UnitOfMeasure& u : units)
            m_box->addItem(u.code + QLatin1Char(';') + u.description, u.code);
    });
    // Clearing the box dropped its selection, so the row's current value is shown again against
    // the new items.
    load();
}

QWidget* UnitListField::editor() const { return m_box; }

void UnitListField::display(const QVariant& value)
{
    loading([&] {
        if (!value.isValid() || value.isNull()) {
            m_box->setCurrentIndex(-1);
            return;
        }
        // Matches on the item data, which is the bare code, not on the shown "code;description"
        // text.
        int index = m_box->findData(value.toString());
        if (index < 0) {
            // A code missing from the list gets an item whose text and data are both the code, so
            // "CX" shows as "CX".
            m_box->addItem(value.toString(), value.toString());
            index = m_box->count() - 1;
        }
        m_box->setCurrentIndex(index);
    });
}

} // namespace catalogue
