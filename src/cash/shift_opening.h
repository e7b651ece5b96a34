#pragma once

#include "cash/cash_register_state.h"
#include "core/money.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace data {
class Connection;
}
namespace platform {
class OperationError;
class Session;
class Rights;
} // namespace platform

namespace cash {

class CashRegisterStatus;

// What the checks before the opening screen found, where the user is offered
// a way on; every other refusal is thrown.
enum class OpeningCheck {
    Allowed,
    NoCashRegisters, // offer to register one
    MachineNotBound, // offer to bind this machine to a terminal number
};

struct OpeningOutcome {
    OpenShift shift;
    // On a client installation: the database's text when the shift could not
    // be copied into the local database (the shift is open on the server).
    QString localCopyFailure;
};

// Opens a shift of this terminal's cash register: the shift row and its
// "SALDO INICIAL" cash entry are written in one transaction, so a failure
// leaves no shift at all. The database holds at most one open shift per
// cash register: of two terminals sharing one that confirm together, the
// second is told the shift is already open, with the first one's details.
class ShiftOpening {
public:
    using Clock = std::function<QDateTime()>;

    // local: the terminal's own database, which a client installation copies
    // the open shift into.
    ShiftOpening(data::Connection& server, data::Connection& local, const platform::Session& session,
                 platform::Rights& rights, CashRegisterStatus& status, Clock clock = {});

    // The checks before the opening screen, in this order: a cash register
    // registered at all; this terminal's cash register defined; its machine
    // number bound; no open shift of the cash register (read again, which
    // refreshes the status); the right for the opening screen. Throws
    // platform::OperationError for the refusals that offer nothing, and
    // data::DbError.
    OpeningCheck check();

    // The balance the opening proposes: the last closing's, 0 when the cash
    // register was never closed (as the status last read it).
    core::Money presetBalance() const;
    // The date a shift opened now gets.
    QDate today() const { return m_clock().date(); }

    // Opens the shift with the balance the user confirmed. Throws
    // platform::OperationError and data::DbError; nothing is written then.
    OpeningOutcome open(core::Money balance);

private:
    data::Connection& m_server;
    data::Connection& m_local;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    CashRegisterStatus& m_status;
    Clock m_clock;
};

// Replaces the local database's copy of the cash register's open shift with
// this one (repeating it changes nothing). Throws data::DbError.
void copyOpenShiftToLocal(data::Connection& local, const OpenShift& shift);

// The refusal of a second opening, with the open shift's details.
platform::OperationError shiftAlreadyOpen(const OpenShift& shift);

// The information shown once the shift is open.
QString openingMessage(const OpenShift& shift);

// "R$ 1.234,56": money in the shop's currency format.
QString currencyText(core::Money value);

} // namespace cash
