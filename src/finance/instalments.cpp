#include "finance/instalments.h"

#include "core/ptbr.h"

namespace finance {

using core::Money;

Money chargedPerInstalment(Money value, Money discount, Money surcharge, int instalments)
{
    const Money whole = value - discount + surcharge;
    if (instalments <= 0)
        return whole;
    return whole / instalments;
}

QDate instalmentDue(const QDate& first, int k)
{
    // addMonths keeps the day, or takes the month's last day when it is shorter.
    return first.addMonths(k - 1);
}

QString splitNotes(const QString& notes, Money value)
{
    const QString original =
        QStringLiteral("Valor Original da Conta: ") + core::ptbr::money(value.roundedTo2(), core::ptbr::Grouping::None);
    if (notes.trimmed().isEmpty())
        return original;
    return notes + QStringLiteral("\r\n=========================\r\n") + original;
}

} // namespace finance
