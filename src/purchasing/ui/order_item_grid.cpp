/*
 * Fills a read-only table, with one selectable row, from order items and keeps a copy of the list
 * so each row maps back to its OrderItem. showItems rebuilds every cell and then restores the
 * current row by item key through moveTo. A refresh therefore keeps the user on the same item
 * while it is still listed. The Receiving layout adds two discount columns, which the constructor
 * and showItems must append in the same order.
 */
#include "purchasing/ui/order_item_grid.h"

#include "core/ptbr.h"

#include <QHeaderView>

namespace purchasing {

OrderItemGrid::OrderItemGrid(Columns columns, QWidget* parent) : QTableWidget(parent), m_columns(columns)
{
    setObjectName(QStringLiteral("grdItens"));
    QStringList heads{QStringLiteral("Nº"),
                      QStringLiteral("Cód. Barras"),
                      QStringLiteral("Produto"),
                      QStringLiteral("Custo"),
                      QStringLiteral("UN"),
                      QStringLiteral("Qtd. Solicitada"),
                      QStringLiteral("Valor Solicitado"),
                      QStringLiteral("Qtd. Fornecida"),
                      QStringLiteral("Valor Fornecido")};
    // Receiving gives 11 columns against 9. showItems appends the two matching cells under the
    // same test.
    if (columns == Columns::Receiving)
        heads << QStringLiteral("Desc. (%)") << QStringLiteral("Desconto");
    setColumnCount(int(heads.size()));
    setHorizontalHeaderLabels(heads);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // Column 2, the product name, takes the width the other columns leave.
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

void OrderItemGrid::showItems(const QList<OrderItem>& items)
{
    // This is read before m_items is replaced, because currentItem indexes the old list.
    const std::optional<OrderItem> current = currentItem();
    m_items = items;
    setRowCount(int(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const OrderItem& i = items[row];
        QStringList cells{QString::number(row + 1),
                          i.barcode,
                          i.name,
                          core::ptbr::money(i.cost),
                          i.unit,
                          core::ptbr::quantity(i.ordered),
                          core::ptbr::money(i.orderedValue),
                          core::ptbr::quantity(i.delivered),
                          core::ptbr::money(i.deliveredValue)};
        if (m_columns == Columns::Receiving)
            cells << core::ptbr::money(i.discountPercent) << core::ptbr::money(i.discount);
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            // Barcode, name and unit (columns 1, 2 and 4) stay left-aligned, and every numeric
            // column is right-aligned.
            if (c != 1 && c != 2 && c != 4)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, c, cell);
        }
    }
    resizeColumnsToContents();
    // The stretch is applied again after sizing the columns to their contents, so the name column
    // still fills the spare width.
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // With no current item, key 0 is sought. Unless some item has key 0, this lands on the first
    // row, or on no row when the list is empty.
    moveTo(current ? current->key : 0);
}

std::optional<OrderItem> OrderItemGrid::currentItem() const
{
    const int row = currentRow();
    // This covers -1 (no current row) and a row left over from a longer table.
    if (row < 0 || row >= m_items.size())
        return std::nullopt;
    return m_items[row];
}

void OrderItemGrid::moveTo(qint64 key)
{
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items[row].key == key) {
            setCurrentCell(row, 0);
            return;
        }
    // When the key is not listed, row 0 becomes current, or -1 clears the current cell when the
    // list is empty.
    setCurrentCell(m_items.isEmpty() ? -1 : 0, 0);
}

} // namespace purchasing
