/*
 * Keeps writes into a shift and its closing from overlapping by locking the shift's AFCAIXA_TMP
 * row "with lock" inside the caller's transaction. lockOpenShift retries lock conflicts every 20
 * ms until its deadline. ShiftGuard::hold turns the outcome into a shift number or a refusal,
 * rereading the terminal's status when the shift turned out closed.
 */
#include "cash/shift_guard.h"

#include "cash/cash_register_status.h"
#include "cash/screen_admission.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "platform/operation_error.h"

#include <QThread>

namespace cash {

using platform::MessageIcon;
using platform::OperationError;

ShiftHold lockOpenShift(data::Connection& server, qint64 shift, std::chrono::milliseconds patience)
{
    // The lock lasts as long as the transaction that takes it: the operation's own.
    if (!server.activeWork())
        throw data::DbError(
            QStringLiteral("O turno do caixa só pode ser reservado dentro de uma operação de gravação."));
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps system time changes from altering the wait. With the default 3000 ms,
    // that is at most about 150 retries.
    const Clock::time_point giveUp = Clock::now() + patience;
    for (;;) {
        try {
            const QVariant found = server.queryValue(
                QStringLiteral("select COD_AFCAIXA from AFCAIXA_TMP where COD_AFCAIXA = ? with lock"), {shift});
            // An invalid value means no row was found: the shift has left AFCAIXA_TMP, as
            // finishing a closing makes it do.
            return found.isValid() ? ShiftHold::Held : ShiftHold::Closed;
        } catch (const data::DbError& error) {
            // Another terminal records into the shift or closes it: its
            // transaction is short, so wait for it and look again.
            if (error.kind() != data::DbError::Kind::LockConflict)
                throw;
            if (Clock::now() >= giveUp)
                return ShiftHold::Busy;
            QThread::msleep(20);
        }
    }
}

ShiftGuard::ShiftGuard(data::Connection& server, CashRegisterStatus& status) : m_server(server), m_status(status) {}

qint64 ShiftGuard::hold()
{
    const qint64 shift = m_status.currentShift();
    // Zero is this terminal's "no open shift", so no lock is tried.
    if (shift == 0)
        throw shiftClosedForOperations();
    switch (lockOpenShift(m_server, shift)) {
    case ShiftHold::Held:
        return shift;
    case ShiftHold::Busy:
        throw shiftBusy();
    case ShiftHold::Closed:
        break;
    }
    // The refresh lets the terminal see the shift closed. A failed refresh is ignored so the
    // caller still gets shiftNoLongerOpen.
    try {
        m_status.refresh();
    } catch (const data::DbError&) {
        // The refusal below matters more than the status bar.
    }
    throw shiftNoLongerOpen(shift);
}

OperationError shiftNoLongerOpen(qint64 shift)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção: Caixa Fechado"),
            QStringLiteral("O turno %1 deste caixa já foi fechado!\r\n"
                           "Nada mais pode ser lançado nele. Efetue a abertura do caixa para continuar.")
                .arg(shift)};
}

OperationError shiftBusy()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("O caixa está sendo fechado ou atualizado em outro terminal.\r\n"
                           "Aguarde alguns instantes e tente novamente.")};
}

} // namespace cash
