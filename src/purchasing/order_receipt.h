#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "finance/bank_entries.h"
#include "finance/payable_plan.h"
#include "purchasing/purchase_orders.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace purchasing {

// What a delivered quantity of an item is worth: the discount
// (quantity × cost × percentage / 100) and the value less it, each product
// to four decimals and stored to two.
struct DeliveryValues {
    core::Money discount; // VL_DESC
    core::Money value;    // VLQTDFORN
};
DeliveryValues deliveryValues(core::Quantity delivered, core::Money cost, core::Money discountPercent);

QString tooMuchDeliveredText(); // "Quantidade maior que solicitada!"

// The question "Fechar pedido" asks before an order is closed, if any: when
// nothing was delivered, or less than was ordered.
std::optional<QString> closingQuestion(const PurchaseOrder& order);

// What "Confirmar Fechamento" was given.
struct ClosingInput {
    std::optional<QDate> deliveryDate; // DT_ENTREGA
    QString documentKind;              // TP_DOC
    QString documentNumber;            // NR_DOC
    QString paymentForm;               // FORMA_PGTO
};

// What a confirmed receipt leaves to do.
struct ReceiptOutcome {
    bool foundClosed = false;        // the answer to the commit was lost and the order is closed
    core::Money paid;                // VL_TOT_QTD_FORN
    std::optional<PaymentForm> form; // none when nothing was delivered
    std::optional<qint64> cashEntry; // CAIXA.CODLANC of a cash payment
    // A credit payment: the instalment plan to offer, filled with the order.
    std::optional<finance::PayablePlanTerms> plan;
    // A bank payment: the "Saída" the bank-entry registry is to open with
    // (its account is chosen there).
    std::optional<finance::BankEntry> bankEntry;
};

// The receipt of purchase orders: what each item's supplier delivered, and
// the closing of an order, which adds the delivered quantities to the stock
// once and books its payment. Rights are those of the module "FBxPedCompras".
class OrderReceipt {
public:
    using Clock = std::function<QDateTime()>;

    OrderReceipt(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                 cash::CashRegisterStatus& status, Clock clock = {});

    // "Salvar": the item's delivered quantity (at most the ordered one) and
    // discount, and the order's delivered total, the sum of its items'
    // delivered values; one transaction. Throws platform::OperationError
    // (a received order, too much delivered, an item gone; nothing written)
    // and data::DbError.
    void recordDelivery(qint64 item, core::Quantity delivered, core::Money discountPercent);

    // "Confirmar Fechamento", in one transaction holding the shift: the order
    // closed by a conditional change (an order found closed is refused with
    // "Pedido fechado!", so no retry, second confirmation or second terminal
    // adds the stock twice), each product's stock raised by what its items
    // delivered, and, when paid in cash, the cash "Saída". An order with
    // nothing delivered is only closed. A missing delivery date, or a payment
    // form that is none of the three, is refused before anything is written.
    // Throws platform::OperationError and data::DbError (nothing written; when
    // the answer to the commit was lost, the order is found closed and the
    // outcome says so).
    ReceiptOutcome close(qint64 order, const ClosingInput& input);

    // The same closing of an open order read earlier, in the caller's unit of
    // work (which commits it): for work that creates and receives an order at
    // once. Throws as close() does; the caller retries and rolls back.
    ReceiptOutcome closeWithin(const PurchaseOrder& order, const ClosingInput& input);

    // What a closed order leaves to do: the terms its payment form hands on.
    ReceiptOutcome outcomeFor(const PurchaseOrder& order, std::optional<PaymentForm> form, qint64 shift) const;

private:
    // The payment form a closing books, or nothing when nothing was
    // delivered; refuses a missing date or payment form.
    static std::optional<PaymentForm> checkClosing(const PurchaseOrder& order, const ClosingInput& input);

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
};

} // namespace purchasing
