/*
 * Holds the out-of-line helpers for FixedPoint: a throw point that cannot be inlined, powers of
 * ten, half-even division and rounding of units to fewer places. Each result passes through
 * toUnits, so it throws OutOfRange instead of wrapping.
 */
#include "fixed_point.h"

namespace core::detail {

void throwOutOfRange() { throw OutOfRange(); }

std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    // n of zero or less yields 1.
    while (n-- > 0)
        r *= 10;
    return r;
}

std::int64_t divideHalfEven(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Division truncates toward zero, and the remainder takes the numerator's sign; with a
    // positive denominator, twice the absolute remainder compares directly with it. 25/10 stays 2,
    // 35/10 becomes 4, and -25/10 stays -2.
    __int128 q = numerator / denominator;
    __int128 r = numerator % denominator;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > denominator || (twice == denominator && (q % 2) != 0))
        q += numerator < 0 ? -1 : 1;
    return toUnits(q);
}

std::int64_t roundUnitsAwayFromZero(std::int64_t units, int places)
{
    if (places >= 4)
        return units;
    // Negative places are treated as 0. For two places the factor is 100, so 12345 units (1.2345)
    // become 12300 and 12350 become 12400.
    const std::int64_t factor = pow10(4 - (places < 0 ? 0 : places));
    std::int64_t q = units / factor;
    const std::int64_t r = units % factor;
    if ((r < 0 ? -r : r) * 2 >= factor)
        q += units < 0 ? -1 : 1;
    // Rounding up can exceed MaxUnits near the limit, which is why the product is widened and
    // checked.
    return toUnits(static_cast<__int128>(q) * factor);
}

} // namespace core::detail
