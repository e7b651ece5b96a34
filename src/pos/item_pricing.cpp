/*
 * Turns a unit price, a unit discount and a quantity into an item's amounts. The product overload
 * takes the price from the table and the promotion's unit discount (or none), passes both to the
 * plain overload, and adds the promotion's percentage.
 */
#include "pos/item_pricing.h"

#include "pos/sale_product.h"

namespace pos {

ItemAmounts priceItem(core::Money unitPrice, core::Money unitDiscount, core::Quantity quantity)
{
    ItemAmounts amounts;
    amounts.unitPrice = unitPrice;
    amounts.unitDiscount = unitDiscount;
    // The subtotal and the discount are each rounded on their own, so total() is the difference of
    // two rounded amounts.
    amounts.subtotal = (unitPrice * quantity).roundedTo2();
    amounts.discount = (unitDiscount * quantity).roundedTo2();
    return amounts;
}

ItemAmounts priceItem(const SaleProduct& product, PriceTable table, core::Quantity quantity, const QDate& today)
{
    const bool promotion = product.promotionApplies(today);
    ItemAmounts amounts =
        priceItem(product.price(table), promotion ? product.promotionUnitDiscount : core::Money(), quantity);
    if (promotion)
        amounts.discountPercent = product.promotionPercent;
    return amounts;
}

} // namespace pos
