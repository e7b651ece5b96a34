/*
 * Builds instalment plans for credit and card payments and formats their values. generate() checks
 * the terms, rounds the surcharge to cents, and splits the total with values(). values() gives
 * whole-cent shares and puts the leftover cents on the first instalment. The operator may then
 * correct or remove instalments, and balanced() tells whether they still add up to the total. Card
 * helpers map an operator's type text to CardType, give the first due date, and convert a
 * surcharge between value and percentage.
 */
#include "pos/payment_plan.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

#include <QStringList>

#include <algorithm>

namespace pos {

using core::Money;

namespace {

platform::OperationError refusal(platform::MessageIcon icon, const QString& caption, const QString& text)
{
    return {icon, caption, text};
}

const Money Hundred = Money::fromInt(100);

} // namespace

CardType cardTypeFromText(const QString& tpcartao)
{
    // The text is trimmed and compared without case, so " crédito " is Credit. Any other text,
    // including a spelling without the accent, is Other.
    const QString t = tpcartao.trimmed();
    if (t.compare(QStringLiteral("Crédito"), Qt::CaseInsensitive) == 0)
        return CardType::Credit;
    if (t.compare(QStringLiteral("Débito"), Qt::CaseInsensitive) == 0)
        return CardType::Debit;
    return CardType::Other;
}

QString cardTypeText(CardType type)
{
    switch (type) {
    case CardType::Credit:
        return QStringLiteral("Crédito");
    case CardType::Debit:
        return QStringLiteral("Débito");
    case CardType::Other:
        break;
    }
    // Other has no text and gives an empty string.
    return {};
}

QDate cardFirstDue(const CardOperator& op, const QDate& today) { return today.addDays(op.days); }

// The result is rounded to cents: 2,5% of 99,99 is 2,49975, which becomes 2,50.
Money surchargeValue(Money amount, Money percent) { return (percent * amount / Hundred).roundedTo2(); }

Money surchargePercent(Money amount, Money value)
{
    if (amount.isZero())
        return {};
    // The result is not rounded, so the percentage keeps Money's full precision.
    return value * Hundred / amount;
}

PaymentPlan PaymentPlan::generate(const Terms& terms)
{
    using platform::MessageIcon;
    if (terms.count < 1)
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"),
                      QStringLiteral("Número de parcelas não pode ser igual a 0."));
    if (terms.amount <= Money())
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"),
                      QStringLiteral("Não há valor a parcelar: o valor deve ser maior que zero."));
    if (terms.surchargeValue.isNegative() || terms.surchargePercent.isNegative())
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("O acréscimo não pode ser negativo."));
    if (terms.intervalDays < 0)
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"),
                      QStringLiteral("O intervalo entre as parcelas não pode ser negativo."));
    if (!terms.firstDue.isValid())
        throw refusal(MessageIcon::Warning, QStringLiteral("Atenção"),
                      QStringLiteral("Informe a data de vencimento da primeira parcela!"));

    PaymentPlan plan;
    plan.m_terms = terms;
    // Only the value is rounded here; the percentage is kept for notes() alone.
    plan.m_terms.surchargeValue = terms.surchargeValue.roundedTo2();
    // instalmentValue() is the whole-cent quotient. It is zero when the total has fewer cents than
    // there are instalments: 0,02 in 3 gives shares of 0,02, 0,00 and 0,00.
    if (plan.instalmentValue().isZero())
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"),
                      QStringLiteral("O valor de %1 não pode ser dividido em %2 parcelas.")
                          .arg(core::ptbr::money(plan.total()))
                          .arg(terms.count));
    const QList<Money> each = values(plan.total(), terms.count);
    for (int k = 1; k <= terms.count; ++k)
        plan.m_instalments.append({k, terms.firstDue.addDays(qint64(terms.intervalDays) * (k - 1)), each[k - 1]});
    return plan;
}

QList<Money> PaymentPlan::values(Money total, int count)
{
    if (count < 1)
        return {};
    // Whole cents, the rest going to the first instalment.
    const std::int64_t cent = Money::Scale / 100;
    // Dividing the rounded total's units by count, and then by the units in a cent, drops
    // fractions of a cent: 100,00 in 3 gives 33,33.
    const Money each = Money::fromUnits(total.roundedTo2().units() / count / cent * cent);
    QList<Money> all(count, each);
    // The first instalment takes the rest, 100,00 − 2 × 33,33 = 33,34, so the list sums exactly to
    // the rounded total.
    all.first() = total.roundedTo2() - each * (count - 1);
    return all;
}

QString PaymentPlan::valuesText(core::ptbr::Grouping grouping) const
{
    QList<Money> all;
    for (const Instalment& i : m_instalments)
        all << i.value;
    return instalmentValuesText(all, grouping);
}

QString instalmentValuesText(const QList<Money>& values, core::ptbr::Grouping grouping)
{
    if (values.isEmpty())
        return {};
    const auto money = [grouping](Money m) { return core::ptbr::money(m, grouping); };
    const auto ordinal = [](qsizetype k) { return QString::number(k + 1) + QStringLiteral("ª "); };
    // Each value in the range is compared with the range's first value.
    const auto allEqual = [](auto from, auto to) { return std::all_of(from, to, [&](Money m) { return m == *from; }); };
    if (allEqual(values.begin(), values.end()))
        return money(values.first());
    // With only two values that differ, each one is listed with its number instead.
    if (values.size() >= 3 && allEqual(values.begin() + 1, values.end()))
        return ordinal(0) + money(values.first()) + QStringLiteral(", demais ") + money(values[1]);
    QStringList each;
    for (qsizetype k = 0; k < values.size(); ++k)
        each << ordinal(k) + money(values[k]);
    return each.join(QStringLiteral(", "));
}

// The sum is rounded, so a plan's total is always in whole cents, even when the amount is not.
Money PaymentPlan::total() const { return (m_terms.amount + m_terms.surchargeValue).roundedTo2(); }

Money PaymentPlan::instalmentValue() const
{
    const QList<Money> all = values(total(), m_terms.count);
    // The last share is the plain quotient, because only the first carries the leftover cents.
    // With no shares the result is zero.
    return all.isEmpty() ? Money() : all.last();
}

Money PaymentPlan::instalmentsSum() const
{
    Money sum;
    for (const Instalment& i : m_instalments)
        sum += i.value;
    return sum;
}

void PaymentPlan::correct(int number, const QDate& due, Money value)
{
    for (Instalment& i : m_instalments)
        if (i.number == number) {
            i.due = due;
            i.value = value.roundedTo2();
        }
}

void PaymentPlan::remove(int number)
{
    // The remaining instalments keep their numbers, so removing one can leave a gap.
    m_instalments.removeIf([number](const Instalment& i) { return i.number == number; });
}

QString PaymentPlan::notes() const
{
    using core::ptbr::money;
    // The discount part is always written as zeros, because the terms carry no discount.
    return QStringLiteral("Total da Venda: ") + money(m_terms.amount) + QStringLiteral(" Acréscimo: ") +
           money(m_terms.surchargePercent) + QStringLiteral("% / ") + money(m_terms.surchargeValue) +
           QStringLiteral(" Desconto: ") + money(Money()) + QStringLiteral("% / ") + money(Money()) +
           QStringLiteral(" Total Cobrado: ") + money(total());
}

} // namespace pos
