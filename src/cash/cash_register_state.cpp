/*
 * Reads a cash register's state by its name. The open shift comes from AFCAIXA_TMP and the last
 * closing from AFCAIXA_ULT. Simple presence and listing queries run on CADCAIXAS. The statements
 * run on the connection's read transaction.
 */
#include "cash/cash_register_state.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

namespace cash {

// If several AFCAIXA_TMP rows carry the name, the one with the lowest COD_AFCAIXA is taken. No row
// gives nullopt.
std::optional<OpenShift> readOpenShift(data::Connection& connection, const QString& cashRegister)
{
    data::Statement open(
        connection.readTransaction(),
        QStringLiteral("select first 1 COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT "
                       "from AFCAIXA_TMP where NM_CAIXA = ? order by COD_AFCAIXA"));
    open.bindAll({cashRegister});
    open.execute();
    if (!open.next())
        return std::nullopt;
    OpenShift shift;
    shift.number = open.value(0).toLongLong();
    shift.cashRegister = open.value(1).toString();
    shift.openingDate = open.value(2).toDate();
    shift.openingTime = open.value(3).toTime();
    shift.openedBy = open.value(4).toString();
    shift.openingBalance = data::moneyOf(open.value(5));
    return shift;
}

CashRegisterState readCashRegisterState(data::Connection& server, const QString& cashRegister)
{
    CashRegisterState state;
    state.openShift = readOpenShift(server, cashRegister);
    // The highest COD_AFCAIXA is taken as the most recent closing. With no row, lastClosing stays
    // empty, as for a register never closed.
    data::Statement last(server.readTransaction(),
                         QStringLiteral("select first 1 COD_AFCAIXA, DT_FECH, VL_FECH from AFCAIXA_ULT "
                                        "where NM_CAIXA = ? order by COD_AFCAIXA desc"));
    last.bindAll({cashRegister});
    last.execute();
    if (last.next())
        state.lastClosing =
            LastClosing{last.value(0).toLongLong(), last.value(1).toDate(), data::moneyOf(last.value(2))};
    return state;
}

bool cashRegisterRegistered(data::Connection& server, const QString& cashRegister)
{
    // Presence test: the query yields either one constant row or nothing, and no row gives an
    // invalid value.
    return server.queryValue(QStringLiteral("select first 1 1 from CADCAIXAS where NM_CAIXA = ?"), {cashRegister})
        .isValid();
}

bool anyCashRegisterRegistered(data::Connection& server)
{
    return server.queryValue(QStringLiteral("select first 1 1 from CADCAIXAS")).isValid();
}

QStringList cashRegisterNames(data::Connection& server)
{
    QStringList names;
    // The database does the alphabetical ordering. An empty registry gives an empty list.
    data::Statement all(server.readTransaction(), QStringLiteral("select NM_CAIXA from CADCAIXAS order by NM_CAIXA"));
    all.execute();
    while (all.next())
        names << all.value(0).toString();
    return names;
}

} // namespace cash
