#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace core {

// Amounts and quantities hold at most ±922.337.203.685.477,5807: the 64-bit
// count of 0.0001 units. A NUMERIC(18,2) column holds more (up to
// 9.999.999.999.999.999,99); the smaller limit is the one the program accepts,
// typed, computed, stored or read.
inline constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();

// Text of every refusal of a value beyond MaxUnits.
inline constexpr char OutOfRangeText[] = "Valor fora do limite: o maior aceito é 922.337.203.685.477,5807.";

// A result beyond MaxUnits: the value is refused, never wrapped or clamped.
class OutOfRange : public std::overflow_error {
public:
    OutOfRange() : std::overflow_error(OutOfRangeText) {}
};

namespace detail {
[[noreturn]] void throwOutOfRange();
// The 128-bit value as units, or OutOfRange.
constexpr std::int64_t toUnits(__int128 value)
{
    if (value > MaxUnits || value < -MaxUnits)
        throwOutOfRange();
    return static_cast<std::int64_t>(value);
}
std::int64_t divideHalfEven(__int128 numerator, __int128 denominator);
std::int64_t roundUnitsAwayFromZero(std::int64_t units, int places);
std::int64_t pow10(int n);
} // namespace detail

// Exact decimal with four places, held as a count of 0.0001 units. Every
// operation is checked: a result beyond MaxUnits throws OutOfRange.
// Money and Quantity are distinct instantiations so they cannot be mixed by
// accident; a product or quotient takes the type of its left operand.
template <typename Tag>
class FixedPoint {
public:
    static constexpr int Places = 4;
    static constexpr std::int64_t Scale = 10000;

    constexpr FixedPoint() = default;

    static constexpr FixedPoint fromUnits(std::int64_t units)
    {
        FixedPoint v;
        v.m_units = detail::toUnits(units);
        return v;
    }
    static constexpr FixedPoint fromInt(std::int64_t whole)
    {
        return fromUnits(detail::toUnits(static_cast<__int128>(whole) * Scale));
    }
    // A value stored with `scale` decimals (e.g. a NUMERIC(18,2) column holds
    // cents); more than four decimals round halves to even.
    static FixedPoint fromScaled(std::int64_t value, int scale);
    template <typename Other>
    static constexpr FixedPoint from(FixedPoint<Other> other)
    {
        return fromUnits(other.units());
    }

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Rounds to `places` decimals (0..4), halves away from zero.
    FixedPoint rounded(int places) const;
    FixedPoint roundedTo2() const { return rounded(2); }
    // The integer a NUMERIC column of `scale` decimals stores: rounded to that
    // scale, halves away from zero.
    std::int64_t toScaled(int scale) const;

    constexpr FixedPoint operator-() const { return fromUnits(-m_units); }
    constexpr FixedPoint operator+(FixedPoint o) const
    {
        return fromUnits(detail::toUnits(static_cast<__int128>(m_units) + o.m_units));
    }
    constexpr FixedPoint operator-(FixedPoint o) const
    {
        return fromUnits(detail::toUnits(static_cast<__int128>(m_units) - o.m_units));
    }
    FixedPoint& operator+=(FixedPoint o) { return *this = *this + o; }
    FixedPoint& operator-=(FixedPoint o) { return *this = *this - o; }
    constexpr FixedPoint operator*(std::int64_t n) const
    {
        return fromUnits(detail::toUnits(static_cast<__int128>(m_units) * n));
    }

    // Rounded to 0.0001, halves to even.
    template <typename Other>
    FixedPoint operator*(FixedPoint<Other> o) const
    {
        return fromUnits(mulUnits(m_units, o.units()));
    }
    // Rounded to 0.0001, halves to even. Division by zero gives zero.
    template <typename Other>
    FixedPoint operator/(FixedPoint<Other> o) const
    {
        return fromUnits(divUnits(m_units, o.units()));
    }
    FixedPoint operator/(std::int64_t n) const { return fromUnits(divRaw(m_units, n)); }

    constexpr bool operator==(FixedPoint o) const { return m_units == o.m_units; }
    constexpr bool operator!=(FixedPoint o) const { return m_units != o.m_units; }
    constexpr bool operator<(FixedPoint o) const { return m_units < o.m_units; }
    constexpr bool operator<=(FixedPoint o) const { return m_units <= o.m_units; }
    constexpr bool operator>(FixedPoint o) const { return m_units > o.m_units; }
    constexpr bool operator>=(FixedPoint o) const { return m_units >= o.m_units; }

private:
    static std::int64_t mulUnits(std::int64_t a, std::int64_t b);
    static std::int64_t divUnits(std::int64_t a, std::int64_t b);
    static std::int64_t divRaw(std::int64_t a, std::int64_t b);

    std::int64_t m_units = 0;
};

template <typename Tag>
FixedPoint<Tag> FixedPoint<Tag>::fromScaled(std::int64_t value, int scale)
{
    if (scale <= Places)
        return fromUnits(detail::toUnits(static_cast<__int128>(value) * detail::pow10(Places - scale)));
    return fromUnits(detail::divideHalfEven(value, detail::pow10(scale - Places)));
}

template <typename Tag>
FixedPoint<Tag> FixedPoint<Tag>::rounded(int places) const
{
    return fromUnits(detail::roundUnitsAwayFromZero(m_units, places));
}

template <typename Tag>
std::int64_t FixedPoint<Tag>::toScaled(int scale) const
{
    if (scale >= Places) {
        std::int64_t scaled = 0;
        if (__builtin_mul_overflow(m_units, detail::pow10(scale - Places), &scaled))
            detail::throwOutOfRange();
        return scaled;
    }
    return detail::roundUnitsAwayFromZero(m_units, scale) / detail::pow10(Places - scale);
}

template <typename Tag>
std::int64_t FixedPoint<Tag>::mulUnits(std::int64_t a, std::int64_t b)
{
    return detail::divideHalfEven(static_cast<__int128>(a) * b, Scale);
}

template <typename Tag>
std::int64_t FixedPoint<Tag>::divUnits(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    return detail::divideHalfEven(static_cast<__int128>(a) * Scale, b);
}

template <typename Tag>
std::int64_t FixedPoint<Tag>::divRaw(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    return detail::divideHalfEven(a, b);
}

} // namespace core
