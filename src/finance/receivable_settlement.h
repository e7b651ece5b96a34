#pragma once

#include "core/money.h"
#include "finance/account_settlement.h"

#include <QDateTime>
#include <QList>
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

namespace finance {

// What "Ok" of the payment dialog asks for.
struct SettlementOrder {
    QList<qint64> receivables; // CODCAR, in the order they were selected
    SettlementKind kind = SettlementKind::Total;
    core::Money amount; // "Valor a Pagar" of a partial payment
    SettlementTarget target = SettlementTarget::CashRegister;
    std::optional<qint64> account; // CB.ID_CONTA
    core::Money cash;              // "Dinheiro": what was handed over, shown only
    QString history = QStringLiteral("RECEBIMENTO DE CONTA");
    QString notes;
};

// The first thing the payment dialog refuses at "Ok", in its order.
std::optional<QString> checkSettlement(const SettlementOrder& order);

// Settles receivables: for each, in order, a cash entry of this terminal's
// open shift or a bank-account entry of the amount paid, the receivable's
// paid amount, balance and state (closed when nothing is left), its
// settlement trail, and its customer's credit given back — all of it in one
// transaction holding the shift. A receivable closed or cancelled
// meanwhile, or paid by another terminal, refuses the whole settlement, so a
// receivable is never paid twice. Rights are those of the module "FBxCAR".
class ReceivableSettlement {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    // serverReachable: whether a client terminal reaches the server now
    // (none: always).
    ReceivableSettlement(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                         cash::CashRegisterStatus& status, Clock clock = {}, Reachable serverReachable = {});

    // Throws platform::OperationError (a right, a refused value, a closed or
    // cancelled receivable, the shift closed) and data::DbError; nothing is
    // settled then.
    void settle(const SettlementOrder& order);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
    Reachable m_serverReachable;
};

} // namespace finance
