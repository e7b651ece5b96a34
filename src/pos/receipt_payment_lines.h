#pragma once

#include "core/money.h"
#include "pos/sale_payment.h"

#include <QStringList>

namespace pos::receipt {

// The payment lines finishing appends when the sale is confirmed: cash alone
// shows the tendered cash and the change; the other kinds a "FORMA DE
// PAGAMENTO" heading, with the cash part, the tendered cash and the change
// when they take cash.
QStringList paymentLines(PaymentKind kind, const PaymentSplit& split, core::Money tendered);

// The lines of the credit part's instalments: the surcharge when there is
// one, count, value and due dates, then the customer's signature block for
// kinds 1 and 4 (a rule for the others).
QStringList creditPlanLines(const PaymentPlan& plan, PaymentKind kind, const QString& customerName);
// The same for the card part: its authorisation and card number when given;
// a debit card has no due dates.
QStringList cardPlanLines(const CardPayment& card, PaymentKind kind, const QString& customerName);
// The PIX part, confirmed received.
QStringList pixLines(core::Money pix);

} // namespace pos::receipt
