#pragma once

#include "core/money.h"
#include "pos/recorded_sale.h"
#include "pos/sale_item.h"
#include "pos/sale_payment.h"
#include "pos/sale_recovery.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

namespace cash {
class CashRegisterStatus;
}
namespace platform {
class OperationError;
class Session;
} // namespace platform

namespace pos {

class SaleDatabases;

// A sale the operator confirmed: the items in progress under its number and
// how they are paid.
struct FinishedSale {
    qint32 number = 0;
    qint64 shift = 0;              // the shift the sale was started in
    std::optional<qint32> preSale; // NRPREVENDA when the sale came from one
    SalePayment payment;
    // What the receipt printed at finishing shows beyond the items, kept
    // with the sale for its second copy; none keeps nothing.
    std::optional<RecordedReceipt> receipt;
};

enum class RecordingOutcome {
    Recorded,      // recorded with the payment given
    FoundRecorded, // already recorded: what the sales database holds stands
};

// Records a finished sale: everything it writes to the sales database (the
// cash entry, the receivables, the debit card's and the PIX bank entries, the
// customer's totals, one VENDAS row per item with the payment repeated, the
// product statistics, the pre-sale's closing, the end of the items' stock
// reservations) in one transaction, then removes its items from the sale in
// progress. The sales database is the main one on a server installation,
// the server's on an online client and the terminal's own on an offline
// client (where the sale waits to be handed back). A sale number found in
// VENDAS is a recorded sale: recording it again only removes its leftover
// items, never records it twice. Stock was taken when the items were
// entered and is not taken again, except on the server for items a client
// entered while the server was away (their stock came from the terminal's
// copy). Offline, each VENDAS row also keeps where its stock is held and
// the terminal's number, and a VENDAS_CLIENTE row what the sale added to its
// customer, for the hand-back to the server.
class SaleRecording {
public:
    using Clock = std::function<QDateTime()>;

    SaleRecording(SaleDatabases& databases, const platform::Session& session, cash::CashRegisterStatus& cash,
                  Clock clock);

    // Throws platform::OperationError (refused: nothing recorded) or
    // data::DbError (failed: nothing recorded, or, when the answer to the
    // commit was lost, the sale recorded; the items stay in progress until
    // a retry or the next opening of the sale screen finds out which).
    // FoundRecorded: an earlier attempt had recorded the sale, with the
    // payment it was given then, and nothing was written now.
    RecordingOutcome record(const FinishedSale& sale);

    // The sale as the sales database holds it (readRecordedSale), its items
    // reserved there.
    std::optional<RecordedSale> read(qint32 number);
    bool isRecorded(qint32 number);

    // The customer as the sales database holds it now (the credit check
    // reads it again at "Ok").
    std::optional<CustomerCredit> customer(int code);

private:
    SaleDatabases& m_db;
    const platform::Session& m_session;
    cash::CashRegisterStatus& m_cash;
    Clock m_clock;
};

} // namespace pos
