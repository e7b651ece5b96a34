/*
 * Keeps the last state read for the session's cash register. refresh replaces it as a whole from
 * the database, while the two shift notifications patch it without reading. Every change emits
 * changed.
 */
#include "cash/cash_register_status.h"

#include "platform/session.h"

namespace cash {

CashRegisterStatus::CashRegisterStatus(data::Connection& server, const platform::Session& session, QObject* parent)
    : QObject(parent), m_server(server), m_session(session)
{
}

const CashRegisterState& CashRegisterStatus::refresh()
{
    // The member is assigned only after the read returns, so a throwing read keeps the old state
    // and emits nothing.
    m_state = readCashRegisterState(m_server, m_session.cashRegisterName());
    Q_EMIT changed();
    return m_state;
}

void CashRegisterStatus::shiftOpened(const OpenShift& shift)
{
    m_state.openShift = shift;
    Q_EMIT changed();
}

void CashRegisterStatus::shiftClosed(const LastClosing& closing)
{
    // The open shift is cleared and the last closing replaced locally, without asking the
    // database.
    m_state.openShift.reset();
    m_state.lastClosing = closing;
    Q_EMIT changed();
}

void CashRegisterStatus::noteCashRegisterSaved() { Q_EMIT cashRegisterSaved(); }

} // namespace cash
