/*
 * Implements the drop-down list of matching products. The constructor builds a hidden, read-only
 * table that never takes the focus. showChoices fills it, sizes it and places it under the
 * caller's boxes. moveBy steps its single selected row, so arrow keys typed in those boxes can
 * move through the choices.
 */
#include "stock/ui/product_choice_list.h"

#include <QHeaderView>

#include <algorithm>

namespace stock {

ProductChoiceList::ProductChoiceList(QWidget* parent) : QTableWidget(0, 3, parent)
{
    setObjectName(QStringLiteral("dbgProdutos"));
    setHorizontalHeaderLabels({QStringLiteral("Cód. Barras"), QStringLiteral("Produto"), QStringLiteral("Referência")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without the focus, typing stays in the barcode or name box while the list is open.
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    hide();
}

void ProductChoiceList::showChoices(const QList<ProductChoice>& choices, QWidget* barcode, QWidget* name)
{
    setRowCount(int(choices.size()));
    for (int r = 0; r < choices.size(); ++r) {
        const ProductChoice& c = choices[r];
        const QString cells[] = {c.barcode, c.name, c.reference};
        for (int column = 0; column < 3; ++column)
            setItem(r, column, new QTableWidgetItem(cells[column]));
    }
    QWidget* window = parentWidget();
    // The list's top left corner sits 2 pixels below the barcode box, in the coordinates of the
    // parent window, so it lies over whatever the window shows there.
    const QPoint under = barcode->mapTo(window, QPoint(0, barcode->height() + 2));
    const int width = name->mapTo(window, QPoint(name->width(), 0)).x() - under.x();
    // Room for one to ten rows: an empty list still keeps one row's height, and twenty choices
    // show ten with a scroll bar.
    const int rows = std::clamp(int(choices.size()), 1, 10);
    setGeometry(under.x(), under.y(), width,
                horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize() +
                    2 * frameWidth());
    setColumnWidth(0, barcode->width());
    // The name column takes what is left after the barcode column and 140 pixels, which the
    // stretched reference column fills.
    setColumnWidth(1, width - barcode->width() - 140);
    show();
    raise();
    if (!choices.isEmpty())
        selectRow(0);
}

int ProductChoiceList::moveBy(int step)
{
    if (rowCount() == 0)
        return -1;
    // With no current row (-1), a step of 1 selects row 0 and a step of -1 is clamped to row 0 as
    // well.
    const int row = std::clamp(currentRow() + step, 0, rowCount() - 1);
    selectRow(row);
    return row;
}

} // namespace stock
