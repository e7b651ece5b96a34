#pragma once

#include "core/money.h"
#include "pos/sale_payment.h"

#include <QStringList>

#include <optional>

namespace pos {

// What finishing hands an instalment screen: the customer, the part of the
// sale to split and how the sale is paid.
struct PlanRequest {
    int customerCode = 0;
    QString customerName;
    core::Money amount;
    PaymentKind kind = PaymentKind::Credit;
    bool fromPreSale = false; // its customer was settled at the counter
};

// What an instalment screen gives back once the operator finished it: the
// plan (or the card payment) and the receipt lines it adds. Nothing is
// written before the sale is recorded.
template <typename Plan>
struct PlanOutcome {
    Plan plan;
    QStringList receiptLines;
};

} // namespace pos
