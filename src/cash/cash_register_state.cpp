#include "cash/cash_register_state.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/session.h"

namespace cash {

CashRegisterState readCashRegisterState(data::Connection& server, const QString& cashRegister)
{
    CashRegisterState state;
    data::Statement open(server.readTransaction(),
                         QStringLiteral("select first 1 COD_AFCAIXA, DT_ABERT from AFCAIXA_TMP where NM_CAIXA = ? "
                                        "order by COD_AFCAIXA"));
    open.bindAll({cashRegister});
    open.execute();
    if (open.next()) {
        state.openShift = open.value(0).toLongLong();
        state.openingDate = open.value(1).toDate();
    }
    state.lastClosingDate = server
                                .queryValue(QStringLiteral("select first 1 DT_FECH from AFCAIXA_ULT where NM_CAIXA = ? "
                                                           "order by COD_AFCAIXA desc"),
                                            {cashRegister})
                                .toDate();
    return state;
}

CashRegisterState refreshCashRegisterState(data::Connection& server, platform::Session& session)
{
    const CashRegisterState state = readCashRegisterState(server, session.cashRegisterName());
    session.setCurrentShift(state.openShift);
    return state;
}

bool cashRegisterRegistered(data::Connection& server, const QString& cashRegister)
{
    return server.queryValue(QStringLiteral("select first 1 1 from CADCAIXAS where NM_CAIXA = ?"), {cashRegister})
        .isValid();
}

} // namespace cash
