#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "pos/price_table.h"

#include <QDate>

namespace pos {

struct SaleProduct;

// What an item of the sale charges: the quantity at the unit price less the
// unit discount, each product rounded to two decimals on its own.
struct ItemAmounts {
    core::Money unitPrice;
    core::Money unitDiscount;
    core::Money discountPercent;
    core::Money subtotal;
    core::Money discount;

    core::Money total() const { return subtotal - discount; }
};

// The amounts of `quantity` at a unit price and unit discount already fixed
// (an item's row, taking more of its product).
ItemAmounts priceItem(core::Money unitPrice, core::Money unitDiscount, core::Quantity quantity);

// The amounts of `quantity` of a product at its price in `table`, less its
// own promotion while that holds on `today`.
ItemAmounts priceItem(const SaleProduct& product, PriceTable table, core::Quantity quantity, const QDate& today);

} // namespace pos
