/*
 * Computes a payable plan's amounts and keeps the instalments one plan screen prepares. generate
 * checks its terms, then replaces terms, time and list together. propose takes the terms' own
 * instalments. remove, setDue and clear edit the list in place and ignore an index out of range.
 */
#include "finance/payable_plan.h"

#include "core/pricing.h"
#include "platform/operation_error.h"

namespace finance {

using core::Money;

// A count of zero or less returns the whole charged value, as while the field is still being
// typed.
Money planInstalment(Money charged, int instalments) { return instalments > 0 ? charged / instalments : charged; }

PlanAmounts planBySurchargePercent(Money value, Money percent, int instalments)
{
    const Money surcharge = core::pricing::amountOf(value, percent);
    // The surcharge comes from the percentage; the charged value is the account plus that
    // surcharge.
    return {value, percent, surcharge, value + surcharge, planInstalment(value + surcharge, instalments)};
}

PlanAmounts planBySurchargeValue(Money value, Money surcharge, int instalments)
{
    // The percentage is derived back from a typed surcharge value, so either field can drive the
    // other.
    return {value, core::pricing::percentageOf(value, surcharge), surcharge, value + surcharge,
            planInstalment(value + surcharge, instalments)};
}

void PayablePlan::generate(const PayablePlanTerms& terms, const QDateTime& now)
{
    // All three numbers are checked before any member changes, so a refused generate leaves the
    // earlier plan intact.
    for (const int n : {terms.instalments, terms.firstDays, terms.intervalDays})
        if (n < PlanMinimum || n > PlanMaximum)
            throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Informe parcelas e intervalos de 1 a 365."));
    m_terms = terms;
    m_generatedAt = now;
    m_instalments.clear();
    // With firstDays 48 and intervalDays 30, instalment 1 falls due at issue + 48 days and
    // instalment 3 at issue + 108 days.
    const QDate first = terms.issue.addDays(terms.firstDays);
    const Money value = terms.instalmentValue; // Money keeps four decimals
    // Each instalment takes the typed instalment value whole, not divided, and its charged value
    // rounded to two decimals.
    for (int k = 1; k <= terms.instalments; ++k)
        m_instalments.append(
            {k, terms.instalments, first.addDays(qint64(terms.intervalDays) * (k - 1)), value, value.roundedTo2()});
}

void PayablePlan::propose(const PayablePlanTerms& terms, const QDateTime& now)
{
    m_terms = terms;
    m_generatedAt = now;
    m_instalments = terms.proposed;
}

void PayablePlan::remove(int index)
{
    // An index out of range is ignored silently.
    if (index >= 0 && index < m_instalments.size())
        m_instalments.removeAt(index);
}

void PayablePlan::setDue(int index, const QDate& due)
{
    // An invalid date, or an index out of range, leaves the list untouched.
    if (index >= 0 && index < m_instalments.size() && due.isValid())
        m_instalments[index].due = due;
}

// Keeps the terms and generation time; only the instalments go.
void PayablePlan::clear() { m_instalments.clear(); }

} // namespace finance
