#pragma once

#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "platform/session.h"
#include "pos/sale_databases.h"

#include <QTemporaryDir>

namespace bench {

// Terminal 1 of "CAIXA 01", cashier "caixa", on the given databases, with no
// sale in progress left from an earlier run and an empty install root.
struct CheckoutTerminal {
    CheckoutTerminal(const data::ConnectionParams& serverAt, const data::ConnectionParams& localAt)
    {
        server.open(serverAt);
        local.open(localAt);
        local.execute(QStringLiteral("delete from VENDASTMP"));
        session.setLogin(QStringLiteral("caixa"));
        session.setCashRegisterName(QStringLiteral("CAIXA 01"));
        session.setMachineNumber(QStringLiteral("1"));
    }

    data::Connection server{data::Role::Server};
    data::Connection local{data::Role::Local};
    platform::Session session;
    cash::CashRegisterStatus status{server, session};
    pos::SaleDatabases databases{server, local, session, [] { return true; }};
    QTemporaryDir root;
};

} // namespace bench
