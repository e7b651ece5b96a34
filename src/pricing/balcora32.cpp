/*
 * Wraps the program's exact core::pricing formulas in C functions that take and return doubles.
 * Each entry point passes its two numbers through apply, which turns them into Money, runs the
 * formula and turns the result back into a double. Both CalculaVL_ACRESCIMO and
 * CalculaVL_ACRESCIMO_QUALQUER run amountOf. Both percentage pairs run percentageOf.
 */
#include "pricing/balcora32.h"

#include "core/pricing.h"

#include <cmath>
#include <limits>
#include <optional>

using core::Money;

namespace {

std::optional<Money> moneyOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The value is scaled and rounded to whole units with nearbyint, which uses the current
    // rounding mode (ties to even by default). The range check comes before the cast to int64, so
    // an out-of-range value never reaches the conversion.
    const double units = std::nearbyint(value * Money::Scale);
    if (std::fabs(units) >= static_cast<double>(core::MaxUnits))
        return std::nullopt;
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

double numberOf(Money value) { return static_cast<double>(value.units()) / Money::Scale; }

// Runs one formula on two numbers; nothing escapes to a C caller.
double apply(Money (*formula)(Money, Money), double first, double second)
{
    const std::optional<Money> a = moneyOf(first);
    const std::optional<Money> b = moneyOf(second);
    // NaN marks a failed argument. It is also what a caught core::OutOfRange from the formula
    // becomes.
    if (!a || !b)
        return std::numeric_limits<double>::quiet_NaN();
    try {
        return numberOf(formula(*a, *b));
    } catch (const core::OutOfRange&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace

extern "C" {

double CalculaVL_ACRESCIMO(double base, double percentage) { return apply(core::pricing::amountOf, base, percentage); }

double CalculaPCT_ACRESCIMO(double base, double amount) { return apply(core::pricing::percentageOf, base, amount); }

double CalculaVL_LPU_Com_PCT_LPU_Informado(double totalCost, double profitPercentage)
{
    return apply(core::pricing::profitFromPercentage, totalCost, profitPercentage);
}

double CalculaVL_LPU(double salePrice, double totalCost)
{
    return apply(core::pricing::profitFromPrice, salePrice, totalCost);
}

double CalculaPCT_LPU(double profit, double totalCost)
{
    return apply(core::pricing::profitPercentage, profit, totalCost);
}

double CalculaVL_ACRESCIMO_QUALQUER(double base, double percentage)
{
    return apply(core::pricing::amountOf, base, percentage);
}

double CalculaPCT_ACRESCIMO_QUALQUER(double base, double amount)
{
    return apply(core::pricing::percentageOf, base, amount);
}

} // extern "C"
