/*
 * Formats and parses Brazilian-style numbers and dates by hand instead of through a locale.
 * formatDecimal rounds a four-decimal fixed-point value to the places asked for, then writes its
 * digits backwards with dot groups and a decimal comma. parseDecimalUnits turns such text back
 * into units of 0.0001, which parseMoney and parseQuantity wrap. The date and time helpers use Qt
 * formatting wherever the fast path does not apply.
 */
#include "ptbr.h"

#include <QDateTime>

namespace core::ptbr {

QString formatDecimal(std::int64_t units4, int decimals, Grouping grouping)
{
    // Rounded on the magnitude, as unsigned: no value in range can overflow.
    const unsigned long long magnitude =
        units4 < 0 ? 0ull - static_cast<unsigned long long>(units4) : static_cast<unsigned long long>(units4);
    // Places are clamped to 0..4, and factor is ten to the power of the digits dropped, so 2
    // places gives a factor of 100.
    const int places = decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
    const unsigned long long factor = static_cast<unsigned long long>(detail::pow10(4 - places));
    // Rounds halves away from zero on the magnitude. 12345 units (1,2345) at 2 places gives 123
    // with remainder 45; 90 >= 100 is false, so the result is 12300, shown as 1,23. 12350 has
    // remainder 50, so it rounds up to 12400.
    const unsigned long long rounded = (magnitude / factor + (magnitude % factor * 2 >= factor ? 1 : 0)) * factor;
    // A negative value that rounds to zero prints without a minus sign.
    const bool negative = units4 < 0 && rounded != 0;
    const unsigned long long whole = rounded / 10000ull;
    const unsigned long long fraction = rounded % 10000ull;

    // Written backwards into one buffer: reports format millions of values.
    char buffer[40];
    char* const end = buffer + sizeof buffer;
    char* at = end;
    if (places > 0) {
        unsigned long long shown = fraction / static_cast<unsigned long long>(detail::pow10(4 - places));
        for (int i = 0; i < places; ++i, shown /= 10)
            *--at = static_cast<char>('0' + shown % 10);
        *--at = ',';
    }
    unsigned long long rest = whole;
    int written = 0;
    // The do-while makes zero still print one digit. A dot goes in before every third digit
    // written, so 1234567 becomes 1.234.567.
    do {
        if (grouping == Grouping::Thousands && written > 0 && written % 3 == 0)
            *--at = '.';
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
        ++written;
    } while (rest != 0);
    if (negative)
        *--at = '-';
    return QString::fromLatin1(at, end - at);
}

QString date(const QDate& d)
{
    if (!d.isValid())
        return {};
    int day = 0, month = 0, year = 0;
    d.getDate(&year, &month, &day);
    // Years outside 1..9999 do not fit the four fixed digits below, so Qt's own formatter writes
    // them.
    if (year < 1 || year > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const char text[] = {char('0' + day / 10),    char('0' + day % 10),        '/',
                         char('0' + month / 10),  char('0' + month % 10),      '/',
                         char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                         char('0' + year % 10)};
    return QString::fromLatin1(text, sizeof text);
}

QString longDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    // Indexed by dayOfWeek() - 1 because Qt numbers Monday as 1 and Sunday as 7.
    static const char* const weekdays[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                           "sexta-feira",   "sábado",      "domingo"};
    static const char* const months[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                         "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(weekdays[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QString::fromUtf8(months[d.month() - 1]))
        .arg(d.year());
}

QString time(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

QString dateTime(const QDateTime& dt)
{
    return dt.isValid() ? date(dt.date()) + QLatin1Char(' ') + time(dt.time()) : QString();
}

std::optional<std::int64_t> parseDecimalUnits(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    // The sign is stripped first and only '-' sets negative, so "+5" reads as 5.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;

    const qsizetype comma = t.indexOf(QLatin1Char(','));
    QStringView wholePart = comma < 0 ? t : t.left(comma);
    QStringView fracPart = comma < 0 ? QStringView() : t.mid(comma + 1);
    // Rejects more than four decimals and a bare comma. Only one side of the comma needs digits,
    // so ",5" and "5," are both accepted.
    if (fracPart.size() > 4 || (wholePart.isEmpty() && fracPart.isEmpty()))
        return std::nullopt;

    // Thousands groups must be exactly three digits after the first.
    const auto groups = wholePart.split(QLatin1Char('.'));
    std::int64_t units = 0;
    // Takes only ASCII digits, because isDigit alone also passes digits of other scripts. Any
    // int64 overflow in the multiply or the add makes the whole parse return nothing.
    auto addDigit = [&units](QChar c) {
        return c.isDigit() && c.unicode() <= '9' && !__builtin_mul_overflow(units, 10, &units) &&
               !__builtin_add_overflow(units, c.unicode() - '0', &units);
    };
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        // When dots are present, the first group must have 1 to 3 digits and every later group
        // exactly 3. "1.234" passes, while "12.34" and ".123" fail.
        if (groups.size() > 1 && ((i > 0 && g.size() != 3) || (i == 0 && (g.isEmpty() || g.size() > 3))))
            return std::nullopt;
        for (QChar c : g) {
            if (!addDigit(c))
                return std::nullopt;
        }
    }
    // The fraction is padded with zeros to four digits, so the result is in units of 0.0001.
    // "12,5" becomes 125000.
    for (qsizetype i = 0; i < 4; ++i) {
        if (!addDigit(i < fracPart.size() ? fracPart[i] : QLatin1Char('0')))
            return std::nullopt;
    }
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
    // Qt's format parsing gives an invalid date for days that do not exist, such as day 31 of
    // February, and that invalid date is returned as nothing.
    const QDate d = QDate::fromString(text.trimmed().toString(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace core::ptbr
