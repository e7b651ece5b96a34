/*
 * Works out whole-sale discount plans and writes them to the sale's VENDASTMP rows.
 * discountByPercentage and discountByValue are calculations over the item list that change no
 * database. finish derives totalToPay and value from the rows. SaleDiscount first checks through
 * requireChangeable that the sale may still change, then writes the plan's rows in one unit of
 * work.
 */
#include "pos/sale_discount.h"

#include "data/connection.h"
#include "data/unit_of_work.h"
#include "platform/operation_error.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"

#include <algorithm>

namespace pos {

using core::Money;

namespace {

const Money Hundred = Money::fromInt(100);

platform::OperationError refusal(const QString& text)
{
    return platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), text);
}

void refuseNegative(Money m)
{
    // Any negative percentage or amount is refused with a warning before a plan is made.
    if (m.isNegative())
        throw refusal(QStringLiteral("Informe um desconto válido!"));
}

platform::OperationError tooLarge()
{
    return refusal(QStringLiteral("O desconto não pode ser maior que o total da venda!"));
}

Money subtotalOf(const QList<SaleItem>& items)
{
    Money sum;
    for (const SaleItem& i : items)
        sum += i.subtotal;
    return sum;
}

// totalToPay is rebuilt from the rows, and value is derived from it, so value shows the discount
// the rounded rows actually give.
SaleDiscountPlan finish(SaleDiscountPlan plan)
{
    plan.totalToPay = {};
    for (const DiscountedRow& r : plan.rows)
        plan.totalToPay += r.total;
    plan.value = plan.subtotal - plan.totalToPay;
    return plan;
}

} // namespace

SaleDiscountPlan discountByPercentage(const QList<SaleItem>& items, Money percent)
{
    refuseNegative(percent);
    if (percent > Hundred)
        throw tooLarge();
    SaleDiscountPlan plan;
    plan.percent = percent;
    plan.subtotal = subtotalOf(items);
    for (const SaleItem& i : items) {
        // The unit discount stays unrounded for the row amount and is rounded only where it is
        // stored. Example: unit price 3.33 at 10% gives 0.333; 3 units give 0.999, rounded to
        // 1.00, and the stored unit discount is 0.33.
        const Money unit = i.unitPrice * percent / Hundred;
        const Money total = (unit * i.quantity).roundedTo2();
        plan.rows.append({i.row, percent, unit.roundedTo2(), total, i.subtotal - total});
    }
    return finish(plan);
}

SaleDiscountPlan discountByValue(const QList<SaleItem>& items, Money value)
{
    refuseNegative(value);
    SaleDiscountPlan plan;
    plan.subtotal = subtotalOf(items);
    if (value > plan.subtotal)
        throw tooLarge();
    // A zero amount becomes a 0% plan. This also means an empty or zero-subtotal sale, where only
    // zero passes the check above, is never divided by.
    if (value.isZero())
        return discountByPercentage(items, {});
    // The percentage is kept unrounded. Example: 10.00 off 30.00 gives 33.333…%.
    plan.percent = value * Hundred / plan.subtotal;
    Money totalToPay;
    for (const SaleItem& i : items) {
        const Money unit = (i.unitPrice * plan.percent / Hundred).roundedTo2();
        // A row's discount is capped at its own subtotal.
        const Money discount = std::min((unit * i.quantity).roundedTo2(), i.subtotal);
        plan.rows.append({i.row, plan.percent, unit, discount, i.subtotal - discount});
        totalToPay += i.subtotal - discount;
    }
    // Positive: the rows charge too much, so more discount is due.
    Money residue = totalToPay - (plan.subtotal - value);
    QList<int> order;
    for (int r = 0; r < plan.rows.size(); ++r)
        order.append(r);
    // Rows are ordered by total, largest first; stable_sort keeps item order among equal totals,
    // so in the example the first item takes the 0.01.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return plan.rows[a].total > plan.rows[b].total; });
    for (int r : order) {
        if (residue.isZero())
            break;
        DiscountedRow& row = plan.rows[r];
        // The row's subtotal is rebuilt from its current total plus its discount.
        const Money subtotal = row.total + row.totalDiscount;
        // Within what the row can give or take back.
        const Money shift = residue.isNegative() ? std::max(residue, -row.totalDiscount) : std::min(residue, row.total);
        row.totalDiscount += shift;
        row.total = subtotal - row.totalDiscount;
        residue -= shift;
    }
    return finish(plan);
}

SaleDiscount::SaleDiscount(SaleInProgress& sale, data::Connection& local) : m_sale(sale), m_local(local) {}

SaleDiscountPlan SaleDiscount::byPercentage(Money percent)
{
    // Refuses before any calculation when the sale may no longer change.
    m_sale.requireChangeable(SaleChange::Alter);
    return write(discountByPercentage(m_sale.items(), percent));
}

SaleDiscountPlan SaleDiscount::byValue(Money value)
{
    m_sale.requireChangeable(SaleChange::Alter);
    return write(discountByValue(m_sale.items(), value));
}

SaleDiscountPlan SaleDiscount::write(const SaleDiscountPlan& plan)
{
    // Commit comes only after every row has been updated.
    data::UnitOfWork work(m_local);
    for (const DiscountedRow& r : plan.rows)
        m_local.execute(QStringLiteral("update VENDASTMP set PCTDESC = ?, VL_UNIT_DESC = ?, VL_TOT_DESC = ?, "
                                       "VLTOTALCOBRADO = ? where NRCAD = ? and NRVENDA = ?"),
                        {QVariant::fromValue(r.percent.roundedTo2()), QVariant::fromValue(r.unitDiscount.roundedTo2()),
                         QVariant::fromValue(r.totalDiscount), QVariant::fromValue(r.total), r.row, m_sale.number()});
    work.commit();
    return plan;
}

} // namespace pos
