#include "ptbr.h"

#include <QDateTime>

namespace core::ptbr {

QString formatDecimal(std::int64_t units4, int decimals, Grouping grouping)
{
    const std::int64_t rounded = detail::roundUnitsAwayFromZero(units4, decimals);
    const bool negative = rounded < 0;
    // Magnitude as unsigned so INT64_MIN cannot overflow.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(rounded)
                                                  : static_cast<unsigned long long>(rounded);
    const unsigned long long whole = magnitude / 10000ull;
    const unsigned long long fraction = magnitude % 10000ull;

    QString digits = QString::number(whole);
    if (grouping == Grouping::Thousands) {
        for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
            digits.insert(pos, QLatin1Char('.'));
    }
    QString text = negative ? QStringLiteral("-") + digits : digits;
    if (decimals > 0) {
        const QString frac = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        text += QLatin1Char(',') + frac.left(decimals);
    }
    return text;
}

QString date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString time(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString dateTime(const QDateTime& dt)
{
    return dt.isValid() ? date(dt.date()) + QLatin1Char(' ') + time(dt.time()) : QString();
}

std::optional<std::int64_t> parseDecimalUnits(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;

    const qsizetype comma = t.indexOf(QLatin1Char(','));
    QStringView wholePart = comma < 0 ? t : t.left(comma);
    QStringView fracPart = comma < 0 ? QStringView() : t.mid(comma + 1);
    if (fracPart.size() > 4 || (wholePart.isEmpty() && fracPart.isEmpty()))
        return std::nullopt;

    // Thousands groups must be exactly three digits after the first.
    const auto groups = wholePart.split(QLatin1Char('.'));
    unsigned long long whole = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        if (groups.size() > 1 && ((i > 0 && g.size() != 3) || (i == 0 && (g.isEmpty() || g.size() > 3))))
            return std::nullopt;
        for (QChar c : g) {
            if (!c.isDigit() || c.unicode() > '9')
                return std::nullopt;
            whole = whole * 10 + (c.unicode() - '0');
            if (whole > 900000000000000ull)
                return std::nullopt;
        }
    }
    long long fraction = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        fraction *= 10;
        if (i < fracPart.size()) {
            const QChar c = fracPart[i];
            if (!c.isDigit() || c.unicode() > '9')
                return std::nullopt;
            fraction += c.unicode() - '0';
        }
    }
    const std::int64_t units = static_cast<std::int64_t>(whole) * 10000 + fraction;
    return negative ? -units : units;
}

std::optional<Money> parseMoney(QStringView text)
{
    if (auto u = parseDecimalUnits(text))
        return Money::fromUnits(*u);
    return std::nullopt;
}

std::optional<Quantity> parseQuantity(QStringView text)
{
    if (auto u = parseDecimalUnits(text))
        return Quantity::fromUnits(*u);
    return std::nullopt;
}

std::optional<QDate> parseDate(QStringView text)
{
    const QDate d = QDate::fromString(text.trimmed().toString(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace core::ptbr
