#pragma once

#include "core/money.h"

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

namespace finance {

// The states of a received cheque (SITUACAO_CHEQUE); empty while it is held.
extern const QString ChequeInCash; // "DEPOSITADO NO CAIXA"
extern const QString ChequeInBank; // "DEPOSITADO EM CONTA"

// A received cheque (CHQCLI row) as its registry types it.
struct ChequeInput {
    int issuer = 0;                   // COD_EMIT: the customer who issued it, 0 when not registered
    QString issuerName;               // NM_EMIT
    core::Money value;                // VL_CHQ
    qint64 number = 0;                // NR_CHEQUE
    QString bank;                     // NM_BANCO
    QString agency;                   // AGENCIA
    QString account;                  // NR_CONTA
    std::optional<QDate> depositFrom; // DT_PARA_DEP
    std::optional<int> daysToClear;   // NR_DIAS_P_COMP
    QString documentKind;             // TPDOC
    QString documentNumber;           // NRDOC
    QString history;                  // DESCRICAO
    QString notes;                    // OBS
};

// What the registry refuses to save: the issuer's name, the value, the
// number, the bank, the agency or the account missing.
std::optional<QString> checkCheque(const ChequeInput& input);

// The registry of received cheques. Each operation is one transaction; a
// new cheque carries the shift held open while it is written. A settled
// cheque is neither changed nor deleted: its entry refers to it. Rights are
// those of the module "FCadCHQCLI". A number registered twice is refused by
// the database (UNQ1_CHQCLI).
class Cheques {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    // serverReachable: whether a client terminal reaches the server now
    // (none: always).
    Cheques(data::Connection& server, const platform::Session& session, platform::Rights& rights,
            cash::CashRegisterStatus& status, Clock clock = {}, Reachable serverReachable = {});

    // Each throws platform::OperationError (a right, a refused value, the
    // shift closed, a cheque settled meanwhile) and data::DbError; nothing is
    // written then. add returns the new COD_CHQ.
    qint64 add(const ChequeInput& input);
    void change(qint64 code, const ChequeInput& input);
    void remove(qint64 code);

private:
    void requireServer() const;

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
    Reachable m_serverReachable;
};

} // namespace finance
