/*
 * Implements the pricing formulas through one helper that multiplies in 128 bits and divides once
 * with halves to even. The profit functions only delegate to amountOf, percentageOf or plain
 * subtraction.
 */
#include "pricing.h"

namespace core::pricing {

namespace {

// a × b / c in units of 0.0001, rounded once; c given in units too.
Money scaled(Money a, std::int64_t bUnits, std::int64_t cUnits)
{
    // A zero divisor, such as a zero base passed to percentageOf, gives 0 instead of dividing.
    if (cUnits == 0)
        return Money();
    return Money::fromUnits(detail::divideHalfEven(static_cast<__int128>(a.units()) * bUnits, cUnits));
}

constexpr std::int64_t Hundred = 100 * Money::Scale;

} // namespace

Money amountOf(Money base, Money percentage) { return scaled(base, percentage.units(), Hundred); }

Money percentageOf(Money base, Money amount) { return scaled(amount, Hundred, base.units()); }

Money profitFromPercentage(Money totalCost, Money percentage) { return amountOf(totalCost, percentage); }

Money profitFromPrice(Money salePrice, Money totalCost) { return salePrice - totalCost; }

Money profitPercentage(Money profit, Money totalCost) { return percentageOf(totalCost, profit); }

} // namespace core::pricing
