#include "forms/row_look_delegate.h"

namespace forms {

RowLookDelegate::RowLookDelegate(Rule rule, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rule(std::move(rule))
{
}

void RowLookDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const RowLook look = m_rule(index.row());
    if (look.struck)
        option->font.setStrikeOut(true);
    if (look.colour.isValid()) {
        option->palette.setColor(QPalette::Text, look.colour);
        option->palette.setColor(QPalette::HighlightedText, look.colour.lighter(170));
    }
}

} // namespace forms
