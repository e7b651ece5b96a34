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

// What "Ok" of the payable payment dialog asks for.
struct PaymentOrder {
    QList<qint64> payables; // CODCAP, in the order they were selected
    SettlementKind kind = SettlementKind::Total;
    core::Money amount; // "Valor a Pagar" of a partial payment
    SettlementTarget target = SettlementTarget::CashRegister;
    std::optional<qint64> account; // CB.ID_CONTA
    QString history = QStringLiteral("PAGAMENTO DE CONTA");
    QString notes;
};

// The first thing the payment dialog refuses at "Ok", in its order.
std::optional<QString> checkPayment(const PaymentOrder& order);

// Pays payables: for each, in order, an outgoing cash entry of this
// terminal's open shift or an outgoing bank-account entry of the amount
// paid, the payable's paid amount, balance (to two decimals), state (closed
// when nothing is left, or always for a total payment), payment date and
// settlement trail — all of it in one transaction holding the shift. A
// payable closed, deleted or paid by another terminal meanwhile refuses the
// whole payment, so a payable is never paid twice; so does a partial amount
// above the balance. Rights are those of the module "FBxCAP".
class PayableSettlement {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    PayableSettlement(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                      cash::CashRegisterStatus& status, Clock clock = {}, Reachable serverReachable = {});

    // Throws platform::OperationError and data::DbError; nothing is paid then.
    void pay(const PaymentOrder& order);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
    Reachable m_serverReachable;
};

} // namespace finance
