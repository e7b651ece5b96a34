#pragma once

#include "purchasing/purchase_orders.h"

#include <QTableWidget>

#include <optional>

namespace purchasing {

// The items of the current order as both order screens list them: the row's
// position, barcode, name, cost, unit, quantity and value ordered and
// delivered, and, on the receipt, the discount too.
class OrderItemGrid final : public QTableWidget {
    Q_OBJECT
public:
    enum class Columns { Ordering, Receiving };
    explicit OrderItemGrid(Columns columns, QWidget* parent = nullptr);

    void showItems(const QList<OrderItem>& items);
    const QList<OrderItem>& items() const { return m_items; }
    // The item of the current row; nothing without one.
    std::optional<OrderItem> currentItem() const;
    // Moves to the item of that key (or the first row when it is gone).
    void moveTo(qint64 key);

private:
    Columns m_columns;
    QList<OrderItem> m_items;
};

} // namespace purchasing
