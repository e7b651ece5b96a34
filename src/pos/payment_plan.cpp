#include "pos/payment_plan.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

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
    return {};
}

QDate cardFirstDue(const CardOperator& op, const QDate& today) { return today.addDays(op.days); }

Money surchargeValue(Money amount, Money percent) { return (percent * amount / Hundred).roundedTo2(); }

Money surchargePercent(Money amount, Money value)
{
    if (amount.isZero())
        return {};
    return value * Hundred / amount;
}

PaymentPlan PaymentPlan::generate(const Terms& terms)
{
    using platform::MessageIcon;
    if (terms.count < 1)
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Número de parcelas não pode ser igual a 0."));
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
    plan.m_terms.surchargeValue = terms.surchargeValue.roundedTo2();
    if (plan.instalmentValue().isZero())
        throw refusal(MessageIcon::Error, QStringLiteral("Erro"),
                      QStringLiteral("O valor de %1 não pode ser dividido em %2 parcelas.")
                          .arg(core::ptbr::money(plan.total()))
                          .arg(terms.count));
    const Money each = plan.instalmentValue();
    const Money first = plan.total() - each * (terms.count - 1);
    for (int k = 1; k <= terms.count; ++k)
        plan.m_instalments.append({k, terms.firstDue.addDays(qint64(terms.intervalDays) * (k - 1)), k == 1 ? first : each});
    return plan;
}

Money PaymentPlan::total() const { return (m_terms.amount + m_terms.surchargeValue).roundedTo2(); }

Money PaymentPlan::instalmentValue() const
{
    if (m_terms.count < 1)
        return {};
    // Whole cents, the rest going to the first instalment.
    const std::int64_t cent = Money::Scale / 100;
    return Money::fromUnits(total().units() / m_terms.count / cent * cent);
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
    m_instalments.removeIf([number](const Instalment& i) { return i.number == number; });
}

QString PaymentPlan::notes() const
{
    using core::ptbr::money;
    return QStringLiteral("Total da Venda: ") + money(m_terms.amount) + QStringLiteral(" Acréscimo: ") +
        money(m_terms.surchargePercent) + QStringLiteral("% / ") + money(m_terms.surchargeValue) +
        QStringLiteral(" Desconto: ") + money(Money()) + QStringLiteral("% / ") + money(Money()) +
        QStringLiteral(" Total Cobrado: ") + money(total());
}

} // namespace pos
