#pragma once

#include <QString>
#include <QVariant>

namespace reports {

// How a report prints a value (pt-BR, independent of the machine locale).
class Format {
public:
    enum class Kind {
        Automatic, // by type: money "1.234,56", quantity "1,500", dates, times, integers, text
        Money,     // "#,0.00;-#,0.00"
        Quantity,  // "#,0.000;-#,0.000"
        Percent,   // "0.00 %"
        Integer,
        Date,     // dd/MM/yyyy
        Time,     // HH:mm:ss
        DateTime, // dd/MM/yyyy HH:mm:ss
        Mask,     // the digits of the value into the '#' of a mask: "##.###.###/####-##"
    };

    Format() = default;
    static Format money() { return Format(Kind::Money); }
    static Format quantity() { return Format(Kind::Quantity); }
    static Format percent() { return Format(Kind::Percent); }
    static Format integer() { return Format(Kind::Integer); }
    static Format date() { return Format(Kind::Date); }
    static Format time() { return Format(Kind::Time); }
    static Format dateTime() { return Format(Kind::DateTime); }
    static Format mask(const QString& mask)
    {
        Format f(Kind::Mask);
        f.m_mask = mask;
        return f;
    }

    Kind kind() const { return m_kind; }

    // Null prints as an empty text. A value the format cannot take (text under
    // a money format, a mask whose digit count differs) prints as it is.
    QString apply(const QVariant& value) const;

private:
    explicit Format(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::Automatic;
    QString m_mask;
};

inline constexpr const char* CnpjMask = "##.###.###/####-##";

} // namespace reports
