#pragma once

#include <QDate>
#include <QString>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace cash {

// This terminal's cash register as the status bar and the shift guards see it.
struct CashRegisterState {
    qint64 openShift = 0; // COD_AFCAIXA of the open shift; 0 when none
    QDate openingDate;    // of the open shift
    QDate lastClosingDate; // of the most recent closed shift; null when none

    bool shiftOpen() const { return openShift != 0; }
};

// "VerSitCaixa": the open shift and the last closing of a cash register.
// Throws data::DbError.
CashRegisterState readCashRegisterState(data::Connection& server, const QString& cashRegister);

// Reads the state of the session's cash register and makes its open shift the
// session's current shift.
CashRegisterState refreshCashRegisterState(data::Connection& server, platform::Session& session);

// Whether a cash register of this name is registered (CADCAIXAS).
bool cashRegisterRegistered(data::Connection& server, const QString& cashRegister);

} // namespace cash
