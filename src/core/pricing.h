#pragma once

#include "money.h"

// The cost and price arithmetic of products and accounts, exact to 0.0001:
// each result is the formula's exact value rounded once, halves to even.
// A zero base or a zero total cost gives 0.
namespace core::pricing {

// amount = base × percentage / 100 (a tax on the purchase value, a surcharge).
Money amountOf(Money base, Money percentage);
// percentage = amount × 100 / base.
Money percentageOf(Money base, Money amount);
// Profit per unit from a profit percentage: total cost × percentage / 100.
Money profitFromPercentage(Money totalCost, Money percentage);
// Profit per unit from a sale price: sale price − total cost.
Money profitFromPrice(Money salePrice, Money totalCost);
// Profit percentage: profit × 100 / total cost.
Money profitPercentage(Money profit, Money totalCost);

} // namespace core::pricing
