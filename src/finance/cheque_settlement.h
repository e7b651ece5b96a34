#pragma once

#include "finance/account_settlement.h"

#include <QDateTime>
#include <QList>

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

// What "Dar baixa" asks for.
struct ChequeSettlementOrder {
    QList<qint64> cheques; // COD_CHQ
    SettlementTarget target = SettlementTarget::CashRegister;
    std::optional<qint64> account; // CB.ID_CONTA, for the bank
};

// Settles received cheques: for each, in order, a cash entry of this
// terminal's open shift ("BAIXA DE CHEQUE RECEBIDO", the cheque's number as
// document) or an entry of the chosen bank account ("DEPÓSITO DE CHEQUE
// RECEBIDO", the cheque's code as document), the cheque's state and its
// settlement trail, and its value added to what its issuer has paid in
// purchases — all of it in one transaction holding the shift. A cheque
// settled meanwhile (by any terminal) refuses the whole settlement, so a
// cheque is settled once. Rights are those of the module "FBxCHQCLI".
class ChequeSettlement {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    ChequeSettlement(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                     cash::CashRegisterStatus& status, Clock clock = {}, Reachable serverReachable = {});

    // Throws platform::OperationError (a right, no cheque, no account, a
    // cheque settled or deleted, the shift closed) and data::DbError;
    // nothing is settled then.
    void settle(const ChequeSettlementOrder& order);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
    Reachable m_serverReachable;
};

} // namespace finance
