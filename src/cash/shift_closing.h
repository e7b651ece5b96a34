#pragma once

#include "cash/closing_report.h"
#include "cash/shift_totals.h"

#include <QDateTime>

#include <functional>

namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace cash {

class CashRegisterStatus;

// Closes the current shift of this terminal's cash register. Every step
// sums the shift inside its own transaction while it holds the open-shift
// row, so sales and entries recorded by other terminals of the cash register
// are either in the totals or refused as recorded into a closed shift.
class ShiftClosing {
public:
    using Clock = std::function<QDateTime()>;
    using Progress = std::function<void(TotalsSource, int rows)>;

    ShiftClosing(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                 CashRegisterStatus& status, Clock clock = {});

    // Sums the shift and writes the totals, the date, the time and the user
    // of the preview into the open-shift row; the shift stays open. Throws
    // platform::OperationError (no right, shift closed or busy) and
    // data::DbError, writing nothing then.
    ShiftClosingFigures preview(const Progress& progress = {});

    // Closes the shift in one transaction: the totals summed again at this
    // moment, the closing stamp, the copies into AFCAIXA and AFCAIXA_ULT and
    // the removal of the open-shift row. On any failure the shift stays open
    // as it was. Of two terminals finishing together, one closes the shift
    // and the other is told it was closed.
    ShiftClosingFigures finish();

    // Withdraws a preview: the closing date, time and user cleared and every
    // total set to 0. A shift closed meanwhile elsewhere is left alone.
    void cancel();

    // Whether this terminal still sees its shift open (after a refusal it was read again).
    bool shiftOpen() const;

private:
    // The shift summed and stamped inside the active unit of work.
    ShiftClosingFigures sumHeldShift(const Progress& progress);

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    CashRegisterStatus& m_status;
    Clock m_clock;
};

// The closing report as one text, one line per report line.
QString closingReportText(const ClosingCompany& company, const ShiftClosingFigures& closing);

} // namespace cash
