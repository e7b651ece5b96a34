#pragma once

#include "core/money.h"
#include "pos/sale_item.h"

#include <QList>

namespace data {
class Connection;
}

namespace pos {

class SaleInProgress;

// One item row as the sale discount leaves it.
struct DiscountedRow {
    qint64 row = 0;
    core::Money percent;
    core::Money unitDiscount;
    core::Money totalDiscount;
    core::Money total;
};

// A discount on the whole sale: every item gets it in place of its own
// discount or promotion, and the rows add up exactly to the total to pay.
struct SaleDiscountPlan {
    QList<DiscountedRow> rows;
    core::Money percent;
    core::Money subtotal;
    core::Money value;      // subtotal - total to pay
    core::Money totalToPay; // the sum of the rows' totals
};

// The percentage on every row (0 takes every discount away). Refused above
// 100% or below 0.
SaleDiscountPlan discountByPercentage(const QList<SaleItem>& items, core::Money percent);
// An amount off the subtotal, spread as a percentage with each row's amounts
// rounded to cents; what the rounding leaves over goes to the row with the
// largest total, so the total to pay is exactly subtotal - value. Refused
// above the subtotal (a sale of nothing is never divided by) or below 0.
SaleDiscountPlan discountByValue(const QList<SaleItem>& items, core::Money value);

// The discount on the whole sale in progress, written to its rows in one
// transaction of the terminal's database; refused on a sale the server may
// hold (SaleInProgress::requireChangeable()).
class SaleDiscount {
public:
    SaleDiscount(SaleInProgress& sale, data::Connection& local);

    SaleDiscountPlan byPercentage(core::Money percent);
    SaleDiscountPlan byValue(core::Money value);
    // Every row back to no discount at all.
    SaleDiscountPlan remove() { return byPercentage({}); }

private:
    SaleDiscountPlan write(const SaleDiscountPlan& plan);

    SaleInProgress& m_sale;
    data::Connection& m_local;
};

} // namespace pos
