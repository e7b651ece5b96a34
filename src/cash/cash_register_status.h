#pragma once

#include "cash/cash_register_state.h"

#include <QObject>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace cash {

// The state of this terminal's cash register as the program last read it:
// the one place that knows whether a shift is open and its number. The main
// window's status bar, every shift-open guard and the stamping of new rows
// read it; it is read again when the main window is shown or activated, when
// the terminal's cash register is defined, and by the shift opening, and it
// follows a shift opened on this terminal at once. A shift opened or closed
// meanwhile on another terminal sharing the cash register shows at the next
// reading.
class CashRegisterStatus final : public QObject {
    Q_OBJECT
public:
    CashRegisterStatus(data::Connection& server, const platform::Session& session, QObject* parent = nullptr);

    // Reads the state of the session's cash register. Throws data::DbError,
    // leaving the state as it was.
    const CashRegisterState& refresh();

    const CashRegisterState& state() const { return m_state; }
    bool shiftOpen() const { return m_state.shiftOpen(); }
    // COD_AFCAIXA of the open shift; 0 when none.
    qint64 currentShift() const { return m_state.shiftNumber(); }

    // A shift this terminal has just opened, or found open when opening.
    void shiftOpened(const OpenShift& shift);
    // The open shift was closed on this terminal.
    void shiftClosed(const LastClosing& closing);
    // A cash register was saved: the registry is no longer empty.
    void noteCashRegisterSaved();

Q_SIGNALS:
    // After the state was read or changed.
    void changed();
    void cashRegisterSaved();

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    CashRegisterState m_state;
};

} // namespace cash
