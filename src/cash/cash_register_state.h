#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace data {
class Connection;
}

namespace cash {

// The open shift of a cash register (its AFCAIXA_TMP row).
struct OpenShift {
    qint64 number = 0; // COD_AFCAIXA, shown as "Turno"
    QString cashRegister;
    QDate openingDate;
    QTime openingTime;
    QString openedBy;
    core::Money openingBalance;
};

// The most recent closing of a cash register (its last AFCAIXA_ULT row).
struct LastClosing {
    qint64 shift = 0;
    QDate closingDate;
    core::Money closingBalance;
};

// A cash register as the status bar and the shift guards see it.
struct CashRegisterState {
    std::optional<OpenShift> openShift;
    std::optional<LastClosing> lastClosing;

    bool shiftOpen() const { return openShift.has_value(); }
    // COD_AFCAIXA of the open shift; 0 when none.
    qint64 shiftNumber() const { return openShift ? openShift->number : 0; }
};

// The open shift of a cash register, if any. Throws data::DbError.
std::optional<OpenShift> readOpenShift(data::Connection& connection, const QString& cashRegister);

// The open shift and the last closing of a cash register. Throws data::DbError.
CashRegisterState readCashRegisterState(data::Connection& server, const QString& cashRegister);

// Whether a cash register of this name is registered (CADCAIXAS).
bool cashRegisterRegistered(data::Connection& server, const QString& cashRegister);
// Whether any cash register is registered.
bool anyCashRegisterRegistered(data::Connection& server);
// The names of the registered cash registers, in alphabetical order.
QStringList cashRegisterNames(data::Connection& server);

} // namespace cash
