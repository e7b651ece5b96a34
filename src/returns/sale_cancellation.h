#pragma once

#include "core/money.h"
#include "core/quantity.h"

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
class OperationError;
class Session;
class Rights;
} // namespace platform

namespace returns {

// How a recorded sale was paid, as each of its VENDAS rows repeats it.
struct SalePaymentParts {
    core::Money cash;       // VLPGDIN
    core::Money credit;     // VLPGCREDIARIO
    core::Money debitCard;  // VLPGCARTAODEB
    core::Money creditCard; // VLPGCARTAO
    core::Money pix;        // VLPGPIX
};

// The receivables a sale made (CAR rows under its number).
struct SaleReceivables {
    int count = 0;
    core::Money charged; // sum of VLCOBRADO
    core::Money paid;    // sum of VLPG
    core::Money due;     // sum of SLDDEV
};

// A recorded sale as its cancellation shows it, read from the main database.
struct SaleForCancellation {
    qint32 number = 0;
    QDate date;
    qint64 shift = 0;
    SalePaymentParts payment;
    core::Money charged;              // "Total Cobrado"
    core::Money exchanged;            // "Total em Itens Trocados": VLPROD × TROCADO
    core::Quantity exchangedQuantity; // TROCADO of all rows
    bool cancelled = false;
    std::optional<qint64> cancellationShift;
    std::optional<QDate> cancellationDate;
    SaleReceivables receivables;

    core::Money cancellable() const { return charged - exchanged; } // "Total que poderá ser cancelado"
    bool hasExchangedItems() const { return exchangedQuantity.units() > 0; }
};

// The sums under the item grid, over the quantities still sold.
struct SaleItemFooters {
    int rows = 0;
    core::Quantity quantity;  // QTD − TROCADO
    core::Money subtotal;     // VLPROD × (QTD − TROCADO)
    core::Money surcharge;    // VL_TOT_ACRES × (QTD − TROCADO)
    core::Money discount;     // VL_TOT_DESC × (QTD − TROCADO)
    core::Money charged;      // VLSUBTOTAL − (TROCADO × VLPROD + VL_TOT_ACRES − VL_TOT_DESC)
    core::Quantity exchanged; // TROCADO
};

// The refunds the confirmation screen proposes; a group starts ticked when
// its value is above zero.
struct RefundPresets {
    core::Money cash;
    core::Money bank;
};

// A refund the operator confirmed.
struct CashRefund {
    core::Money value;
    QString history;
};
struct BankRefund {
    core::Money value;
    QString history;
    std::optional<qint64> account; // CB.ID_CONTA
};

// What "CONFIRMAR" asks for.
struct CancellationOrder {
    qint32 sale = 0;
    std::optional<CashRefund> cash; // "Registrar uma saída no CAIXA." ticked
    std::optional<BankRefund> bank; // "Registrar uma saída em CONTA BANCÁRIA." ticked
    bool restock = true;            // "Atualizar o estoque dos produtos desta venda"
    // The receivable chosen in the grid, whose customer gets the credit back;
    // none: the sale's first receivable.
    std::optional<qint64> receivable;
};

// The refusal of a sale with exchanged items and any part not paid in cash.
platform::OperationError exchangedNotCashOnly();
platform::OperationError alreadyCancelled();

// The presets of the confirmation screen for a sale.
RefundPresets refundPresets(const SaleForCancellation& sale);

// Undoes a finished sale on the main database, as one transaction holding
// this terminal's open shift: every item row marked cancelled (date, time,
// shift and user of the cancellation), the stock (when asked) and the
// products' sales statistics given back by relative updates, the sale's
// receivables cancelled and their customer's credit given back, and the
// refunds written as a cash exit and a bank-account exit. The rows are
// marked only while none is marked, so a sale is cancelled, and refunded,
// once however many terminals try at the same moment. Rights are those of
// the module "FCancVenda".
class SaleCancellation {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    // serverReachable: whether a client terminal reaches the server now
    // (the main database of a server installation always is).
    SaleCancellation(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                     cash::CashRegisterStatus& status, Reachable serverReachable, Clock clock = {});

    // The sale as recorded; nothing when no row has its number. Throws
    // platform::OperationError (offline) and data::DbError.
    std::optional<SaleForCancellation> find(qint32 number);
    SaleItemFooters footers(qint32 number);

    // Refuses, before the confirmation screen, what can never be cancelled.
    // Throws platform::OperationError.
    void checkStart(const SaleForCancellation& sale) const;

    // Throws platform::OperationError (a right, a refused value, offline,
    // cancelled already, the shift closed) and data::DbError; nothing is
    // changed then.
    void cancel(const CancellationOrder& order);

private:
    void requireServer(qint32 sale) const;

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Reachable m_serverReachable;
    Clock m_clock;
};

} // namespace returns
