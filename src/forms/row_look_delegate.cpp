/*
 * Lets a grid draw each row its own way. Each time a cell is drawn, the delegate asks its rule for
 * that cell's row and changes the style option to match. cancelledRowsLook builds one such rule,
 * which reads the CANCELADO column of a dataset.
 */
#include "forms/row_look_delegate.h"

#include "data/dataset.h"
#include "data/values.h"

namespace forms {

RowLookDelegate::RowLookDelegate(Rule rule, QObject* parent) : QStyledItemDelegate(parent), m_rule(std::move(rule)) {}

void RowLookDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The rule gets only the row number, so every cell of a row is drawn the same way, whatever
    // its column.
    const RowLook look = m_rule(index.row());
    if (look.struck)
        option->font.setStrikeOut(true);
    if (look.colour.isValid()) {
        option->palette.setColor(QPalette::Text, look.colour);
        // Selected cells use the same colour made 70% lighter, the effect of QColor::lighter(170).
        option->palette.setColor(QPalette::HighlightedText, look.colour.lighter(170));
    }
}

RowLookDelegate* cancelledRowsLook(const data::Dataset& rows, QObject* parent)
{
    // rows is captured by reference, so the dataset must outlive the delegate. A CANCELADO of
    // anything but 1 gives the default RowLook, which leaves the grid's own look.
    return new RowLookDelegate(
        [&rows](int row) {
            return data::integerOf(rows.valueAt(row, QStringLiteral("CANCELADO"))) == 1
                       ? RowLook{QColor(150, 150, 150), true}
                       : RowLook{};
        },
        parent);
}

} // namespace forms
