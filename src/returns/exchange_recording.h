#pragma once

#include "core/money.h"
#include "pos/payment_plan.h"
#include "pos/sale_payment.h"
#include "pos/sale_recording.h"
#include "pos/scale_label.h"
#include "returns/exchange.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace cash {
class CashRegisterStatus;
}
namespace platform {
class Session;
}
namespace pos {
class SaleDatabases;
}
namespace platform {
class Rights;
}

namespace returns {

// "0 - Dinheiro", "1 - À Prazo", "2 - Cartão": an exchange is paid in one.
enum class ExchangePaymentKind { Cash = 0, Credit = 1, Card = 2 };

// How the difference of an exchange is paid.
struct ExchangePayment {
    ExchangePaymentKind kind = ExchangePaymentKind::Cash;
    core::Money tendered; // "Dinheiro"
    pos::SaleCustomer customer;
    // The instalments of the credit or card page, built for this exchange
    // only; their amount is the total charged.
    std::optional<pos::PaymentPlan> plan;
    std::optional<pos::CardOperator> cardOperator;
    QString cardNumber; // "N.º Cartão:"
    QString operation;  // "Operação:"
};

// Refuses (platform::OperationError with the finishing screen's messages) a
// payment that cannot be recorded for `charge`.
void checkExchangePayment(const ExchangeCharge& charge, const ExchangePayment& payment);

// The exchange's work on the server's database (the main one on the server
// machine): its numbers, the earlier sale and the products, and its
// recording. Exchanges need the server: a client without it is refused.
// Rights are those of the module "FTroca".
class ExchangeDesk {
public:
    using Clock = std::function<QDateTime()>;

    ExchangeDesk(pos::SaleDatabases& databases, const platform::Session& session, platform::Rights& rights,
                 cash::CashRegisterStatus& status, Clock clock = {});

    // "Iniciar": the right to insert, then the exchange number (the server
    // counter NRTROCA) and the new sale's number (the terminal's sale
    // counter), both used up even when the exchange is abandoned.
    Exchange start();

    // The sale's rows not cancelled; nothing when it has none.
    std::optional<EarlierSale> findSale(qint32 number);
    // A product to take, by barcode (or by the code the product search
    // hands back).
    std::optional<pos::SaleProduct> findProduct(const QString& code, pos::LookupKey key = pos::LookupKey::Barcode);
    // What the taken-product field was given: a barcode, or, with the
    // terminal's scale layout, a scale label with the quantity it carries
    // (a price label priced in `table`). Throws platform::OperationError
    // for a label that does not decode.
    struct Taken {
        pos::SaleProduct product;
        std::optional<core::Quantity> quantity;
    };
    std::optional<Taken> findTaken(const QString& code, pos::PriceTable table,
                                   const std::optional<pos::ScaleLayout>& scale);

    // Records the exchange in one transaction holding this terminal's shift:
    // the returned items back into stock and their statistics taken back,
    // TROCADO raised on the earlier sale's rows only while it stays within
    // the quantity sold (what another terminal returned meanwhile counts),
    // the taken products out of stock with their statistics, the new sale in
    // VENDAS, the cash entry or the receivables (and the customer's used
    // credit), and the exchange's DEVOLUCOES and TROCA rows. An exchange
    // whose rows are on the server is recorded: it is never recorded again
    // (FoundRecorded). Throws platform::OperationError (refused, nothing
    // written) and data::DbError (failed; when the answer to the commit was
    // lost, running it again finds out which).
    pos::RecordingOutcome record(const Exchange& exchange, const ExchangePayment& payment);
    bool isRecorded(qint32 exchangeNumber);

private:
    data::Connection& server();

    pos::SaleDatabases& m_db;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
};

} // namespace returns
