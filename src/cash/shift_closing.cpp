/*
 * Closes a terminal's shift in stages that share one sum step. sumHeldShift locks the open-shift
 * row through ShiftGuard, reads it, totals the shift, stamps the clock and login, and writes those
 * into AFCAIXA_TMP. preview commits that write and leaves the row open. finish sums again in its
 * own unit of work, copies the row into both history tables, deletes it, commits, then tells the
 * status. cancel blanks the stamps. preview and finish check the FFechCaixa right first; cancel
 * does not.
 */
#include "cash/shift_closing.h"

#include "cash/cash_register_status.h"
#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/state_conflict.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace cash {

namespace {

const QString ClosingScreen = QStringLiteral("FFechCaixa");

// Every column of a shift row, as the open and the closed shift tables share them.
QString shiftColumns()
{
    // The nine fixed columns come first, then the totals in ShiftFigures::Columns order, so the
    // insert…select in finish lists the same columns on both sides.
    return QStringLiteral("COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT, DT_FECH, HR_FECH, "
                          "LOGIN_FECH, ") +
           ShiftFigures::Columns.join(QStringLiteral(", "));
}

OpenShift readShiftRow(data::Connection& server, qint64 number)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT "
                                      "from AFCAIXA_TMP where COD_AFCAIXA = ?"));
    st.bindAll({number});
    st.execute();
    if (!st.next())
        throw shiftNoLongerOpen(number);
    OpenShift shift;
    shift.number = st.value(0).toLongLong();
    shift.cashRegister = st.value(1).toString();
    shift.openingDate = st.value(2).toDate();
    shift.openingTime = st.value(3).toTime();
    shift.openedBy = st.value(4).toString();
    shift.openingBalance = data::moneyOf(st.value(5));
    return shift;
}

// The parameter order matches the SQL: date, time, login, then one value per ShiftFigures::Columns
// entry, then the shift number. totals must have exactly Columns.size() entries.
void writeClosingColumns(data::Connection& server, qint64 shift, const QVariant& date, const QVariant& time,
                         const QVariant& login, const QVariantList& totals)
{
    QString sql = QStringLiteral("update AFCAIXA_TMP set DT_FECH = ?, HR_FECH = ?, LOGIN_FECH = ?");
    for (const QString& column : ShiftFigures::Columns)
        sql += QStringLiteral(", ") + column + QStringLiteral(" = ?");
    sql += QStringLiteral(" where COD_AFCAIXA = ?");
    QVariantList params{date, time, login};
    params << totals << shift;
    server.changeStateOnce(sql, params);
}

} // namespace

ShiftClosing::ShiftClosing(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                           CashRegisterStatus& status, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

ShiftClosingFigures ShiftClosing::sumHeldShift(const Progress& progress)
{
    // Throws before anything is read when there is no open shift, when it was closed or when it
    // stays busy. On success the row stays locked until the caller's unit of work ends.
    const qint64 number = ShiftGuard(m_server, m_status).hold();
    ShiftClosingFigures closing;
    closing.shift = readShiftRow(m_server, number);
    closing.figures = ShiftFigures(closing.shift.openingBalance, readShiftTotals(m_server, number, progress));
    const QDateTime now = m_clock();
    closing.closingDate = now.date();
    // Milliseconds are dropped, so 14:05:07.812 is stored as 14:05:07.
    closing.closingTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    closing.closedBy = m_session.login();
    writeClosingColumns(m_server, number, closing.closingDate, closing.closingTime, closing.closedBy,
                        closing.figures.values());
    return closing;
}

ShiftClosingFigures ShiftClosing::preview(const Progress& progress)
{
    platform::requireRight(m_rights, platform::RightKind::Access, ClosingScreen);
    // A throw from sumHeldShift skips the commit, so the stamp it wrote is not committed.
    data::UnitOfWork work(m_server);
    ShiftClosingFigures closing = sumHeldShift(progress);
    work.commit();
    return closing;
}

ShiftClosingFigures ShiftClosing::finish()
{
    platform::requireRight(m_rights, platform::RightKind::Access, ClosingScreen);
    ShiftClosingFigures closing;
    {
        data::UnitOfWork work(m_server);
        // No progress is reported here. Summing again at this moment counts whatever was recorded
        // since the preview.
        closing = sumHeldShift({});
        const qint64 number = closing.shift.number;
        // Both history tables get the same copy of the row, stamps and totals included, before the
        // open row is deleted.
        for (const QString& history : {QStringLiteral("AFCAIXA"), QStringLiteral("AFCAIXA_ULT")})
            m_server.execute(QStringLiteral("insert into %1 (%2) select %2 from AFCAIXA_TMP where COD_AFCAIXA = ?")
                                 .arg(history, shiftColumns()),
                             {number});
        m_server.changeStateOnce(QStringLiteral("delete from AFCAIXA_TMP where COD_AFCAIXA = ?"), {number});
        work.commit();
    }
    // Updated only after the commit, so a failed closing leaves this terminal still seeing the
    // shift open.
    m_status.shiftClosed(LastClosing{closing.shift.number, closing.closingDate, closing.figures.closingBalance});
    return closing;
}

void ShiftClosing::cancel()
{
    const qint64 number = m_status.currentShift();
    if (number == 0)
        return;
    data::UnitOfWork work(m_server);
    // Closed returns without writing, leaving the unit of work uncommitted. Busy refuses instead
    // of waiting longer.
    switch (lockOpenShift(m_server, number)) {
    case ShiftHold::Busy:
        throw shiftBusy();
    case ShiftHold::Closed:
        return;
    case ShiftHold::Held:
        break;
    }
    QVariantList zeros;
    for (qsizetype i = 0; i < ShiftFigures::Columns.size(); ++i)
        zeros << QVariant::fromValue(core::Money());
    // A null date, time and login, plus one zero Money per total column, in the order
    // writeClosingColumns expects.
    writeClosingColumns(m_server, number, QVariant(), QVariant(), QVariant(), zeros);
    work.commit();
}

bool ShiftClosing::shiftOpen() const { return m_status.shiftOpen(); }

QString closingReportText(const ClosingCompany& company, const ShiftClosingFigures& closing)
{
    return closingReportLines(company, closing).join(QLatin1Char('\n'));
}

} // namespace cash
