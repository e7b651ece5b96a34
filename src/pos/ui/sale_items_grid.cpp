#include "pos/ui/sale_items_grid.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>

namespace pos {

SaleItemsGrid::SaleItemsGrid(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {}

void SaleItemsGrid::appendRow()
{
    m_appending = true;
    const auto done = qScopeGuard([this] { m_appending = false; });
    setRowCount(rowCount() + 1);
    // The layout the new row asked for, now, while it is known to be only a
    // row more: the other rows keep their places and their pixels.
    executeDelayedItemsLayout();
}

void SaleItemsGrid::doItemsLayout()
{
    if (!m_appending) {
        QTableWidget::doItemsLayout();
        return;
    }
    QHeaderView* rows = verticalHeader();
    const int before = rows->offset();
    updateGeometries();
    // The rows start where a whole layout would start them (at the end of
    // the scroll range the last row sits on the bottom edge, elsewhere a row
    // on the top edge); what moved is scrolled, not drawn again.
    const QScrollBar* bar = verticalScrollBar();
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        rows->setOffset(bar->value());
    else if (bar->maximum() > 0 && bar->value() == bar->maximum())
        rows->setOffsetToLastSection();
    else
        rows->setOffsetToSectionPosition(bar->value());
    if (const int moved = before - rows->offset())
        viewport()->scroll(0, moved);
    const int row = rowCount() - 1;
    viewport()->update(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

} // namespace pos
