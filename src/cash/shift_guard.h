#pragma once

#include <QString>

#include <chrono>

namespace data {
class Connection;
}
namespace platform {
class OperationError;
}

namespace cash {

class CashRegisterStatus;

// What became of the attempt to hold a shift open.
enum class ShiftHold {
    Held,   // the shift is open and stays so until the caller's transaction ends
    Closed, // the shift is no longer open
    Busy,   // another terminal kept the shift row locked throughout the wait
};

// Locks the open-shift row of `shift` in the connection's unit of work, so a
// closing cannot finish it before that unit ends (and an operation that finds
// a closing under way waits for it and then sees the shift closed). Waits up
// to `patience` while another terminal holds the row. Throws data::DbError.
ShiftHold lockOpenShift(data::Connection& server, qint64 shift,
                        std::chrono::milliseconds patience = std::chrono::milliseconds(3000));

// The guard every operation that stamps a shift number on new rows (sales,
// cash entries, receivables, payables, cheques, bank entries, purchase
// orders) runs inside its own unit of work before it writes: the current
// shift of this terminal, held open until the unit ends. Nothing is then
// recorded into a shift that another terminal has closed meanwhile.
class ShiftGuard {
public:
    ShiftGuard(data::Connection& server, CashRegisterStatus& status);

    // The number of the current shift, locked in the unit of work. Throws
    // platform::OperationError when this terminal has no open shift, when the
    // shift was closed (the terminal's state is read again first) or when it
    // stayed locked by another terminal; data::DbError.
    qint64 hold();

private:
    data::Connection& m_server;
    CashRegisterStatus& m_status;
};

// Refusals of an operation on a shift that can no longer take it.
platform::OperationError shiftNoLongerOpen(qint64 shift);
platform::OperationError shiftBusy();

} // namespace cash
