/*
 * Builds the SQL and bound values for searches of closed shifts in AFCAIXA, and closingBalances
 * runs one of them as a chart source. closingBalances rewrites the built text, so it depends on
 * the exact "select * from" and " order by COD_AFCAIXA" strings these builders emit.
 */
#include "cash/shift_history.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

#include <climits>

namespace cash {

namespace shift_history {

namespace {

const QString Select = QStringLiteral("select * from AFCAIXA");
const QString Order = QStringLiteral(" order by COD_AFCAIXA");

QString columnOf(DateColumn column)
{
    return column == DateColumn::Opening ? QStringLiteral("DT_ABERT") : QStringLiteral("DT_FECH");
}

} // namespace

ShiftQuery all(const QString& cashRegister)
{
    if (cashRegister.isEmpty())
        return {Select + Order, {}};
    return {Select + QStringLiteral(" where NM_CAIXA = ?") + Order, {cashRegister}};
}

// The where clause is never true, so the query runs and returns no rows.
ShiftQuery none() { return {Select + QStringLiteral(" where 1 = 0"), {}}; }

std::optional<ShiftQuery> byShift(const QString& number)
{
    bool ok = false;
    const qlonglong shift = number.trimmed().toLongLong(&ok);
    // Non-numbers and values outside the int range are both refused. For example, " 42 " gives
    // shift 42, while "4.2" and "3000000000" give nothing.
    if (!ok || shift < INT_MIN || shift > INT_MAX)
        return std::nullopt;
    return ShiftQuery{Select + QStringLiteral(" where COD_AFCAIXA = ?") + Order, {shift}};
}

ShiftQuery onDate(DateColumn column, const QDate& date, const QString& cashRegister)
{
    ShiftQuery q{Select + QStringLiteral(" where ") + columnOf(column) + QStringLiteral(" = ?"), {date}};
    if (!cashRegister.isEmpty()) {
        q.select += QStringLiteral(" and NM_CAIXA = ?");
        q.params << cashRegister;
    }
    q.select += Order;
    return q;
}

ShiftQuery inPeriod(DateColumn column, const QDate& from, const QDate& to, const QString& cashRegister)
{
    const QString c = columnOf(column);
    // Unlike onDate, the register condition is always present, so an empty name never widens this
    // search to every register.
    return {Select + QStringLiteral(" where ") + c + QStringLiteral(" >= ? and ") + c +
                QStringLiteral(" <= ? and NM_CAIXA = ?") + Order,
            {from, to, cashRegister}};
}

} // namespace shift_history

QList<ClosingBalance> closingBalances(data::Connection& server, const ShiftQuery& query)
{
    // The chart reads only what it draws, in its own order.
    QString select = query.select;
    // Only the column list and the order change, so the where clause and its parameters bind as
    // built. Text without the order clause, such as none(), is left unordered.
    select.replace(QStringLiteral("select * from"), QStringLiteral("select COD_AFCAIXA, DT_FECH, VL_FECH from"));
    select.replace(QStringLiteral(" order by COD_AFCAIXA"), QStringLiteral(" order by DT_FECH, COD_AFCAIXA"));
    data::Statement st(server.readTransaction(), select);
    st.bindAll(query.params);
    st.execute();
    QList<ClosingBalance> points;
    while (st.next())
        points.append({st.value(0).toInt(), st.value(1).toDate(), data::moneyOf(st.value(2))});
    return points;
}

} // namespace cash
