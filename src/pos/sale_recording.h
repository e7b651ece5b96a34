#pragma once

#include "core/money.h"
#include "pos/sale_item.h"
#include "pos/sale_payment.h"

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
};

// One receivable of a recorded sale, as printed on the receipt.
struct RecordedInstalment {
    int number = 0; // NRPARC
    int count = 0;  // QTDPARC
    QDate due;
    core::Money value; // VLCOBRADO
};

// A recorded sale read back from the sales database ("Encerrar", printing,
// reprinting after a crash). The tendered cash is not kept once recorded.
struct RecordedSale {
    qint32 number = 0;
    qint64 shift = 0;
    std::optional<PaymentKind> kind;  // from TPPGTO
    PaymentSplit split;               // cash, credit and PIX as on every VENDAS row, card the rest
    core::Money subtotal;             // sum of VLSUBTOTAL
    core::Money total;                // sum of VLTOTALCOBRADO
    QList<SaleItem> items;            // row = VENDAS.NRCAD
    SaleCustomer customer;            // from the receivables; none for cash
    core::Money cashEntry;            // the CAIXA entry, when one was made
    QList<RecordedInstalment> credit; // "VENDA CREDIÁRIO" by NRPARC
    QList<RecordedInstalment> card;   // "VENDA CARTÃO" by NRPARC
    QString cardOperator;             // NMBANDCARTAO (or the debit bank entry's card)
    QString cardNumber;
    QString authorisation;
    bool debitBooked = false; // a "VENDA CARTÃO DÉBITO" bank entry exists
    bool pixBooked = false;   // a "VENDA PIX" bank entry exists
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

// Run when the sale screen opens, before the sale in progress is taken up:
// removes the items of sales already recorded (the program ended between
// recording and removal). Returns the number of sales cleared. Throws
// data::DbError.
int clearRecordedLeftovers(SaleDatabases& databases);

// A client marks a sale's items as sent before booking it on the server;
// when the answer is lost and the server cannot be asked, the items stay
// marked and the sale may be recorded there. Such a sale is neither
// cancelled nor altered until the server says which.
enum class SentSale {
    NotSent,     // no item is marked: the sale is the terminal's to change
    Unanswered,  // marked, and the server cannot be asked now
    Recorded,    // the server holds it: its items were removed
    NotRecorded, // the server does not hold it: its items were unmarked
};
// Finds out for sale `number` of the sale in progress, asking the server
// when it is reachable, and clears or unmarks the items as the answer says.
// Throws data::DbError (the terminal's database failed).
SentSale checkSentSale(SaleDatabases& databases, qint32 number);

enum class SaleChange { Cancel, Alter };
// The refusal of a change to a sale found Unanswered or Recorded.
platform::OperationError sentSaleRefusal(SentSale state, qint32 number, SaleChange change);

} // namespace pos
