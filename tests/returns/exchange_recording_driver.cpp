// Exchanges, one after the other, 3 of the 10 ARROZ of every recorded sale
// not yet exchanged for 5 FEIJAO, paying the 13,00 of difference in cash or
// (odd exchange numbers) on credit in 3 for customer 1, as an operator
// would. Meant to be killed at any moment and started again.
//
//   tst_exchange_recording_driver SERVER.FDB LOCAL.FDB
#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "platform/access_rights.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "returns/exchange_recording.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Qt puts the program name in arguments()[0], so exactly two database paths must follow it;
    // any other count ends with exit code 2 before a connection is opened.
    if (args.size() != 3)
        return 2;
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open({args[1], QStringLiteral("sysdba"), QString()});
    local.open({args[2], QStringLiteral("sysdba"), QString()});
    platform::Session session;
    session.setLogin(QStringLiteral("caixa"));
    session.setCashRegisterName(QStringLiteral("CAIXA 01"));
    session.setMachineNumber(QStringLiteral("12"));
    // The status is told that shift 41 is open on "CAIXA 01", the register the session names, so
    // recording has an open shift to post into; the remaining shift fields stay empty.
    cash::CashRegisterStatus status(server, session);
    status.shiftOpened({.number = 41,
                        .cashRegister = QStringLiteral("CAIXA 01"),
                        .openingDate = {},
                        .openingTime = {},
                        .openedBy = {},
                        .openingBalance = {}});
    pos::SaleDatabases databases(server, local, session, [] { return true; });
    platform::AllowAllRights anyone;
    returns::ExchangeDesk desk(databases, session, anyone, status);
    const core::Money difference = *core::ptbr::parseMoney(QStringLiteral("13,00"));
    for (;;) {
        // Takes the lowest-numbered sale of product 5 whose TROCADO is still 0. Recording an
        // exchange sets TROCADO on the earlier sale, so a restarted run skips the sales already
        // exchanged and goes on with the next one.
        const QVariant sale = server.queryValue(QStringLiteral("select first 1 NRVENDA from VENDAS where CODPROD = 5 "
                                                               "and coalesce(TROCADO, 0) = 0 order by NRVENDA"));
        // No unexchanged sale is left, so the loop ends with exit code 0.
        if (!sale.isValid())
            return 0;
        returns::Exchange x = desk.start();
        x.chooseSale(*desk.findSale(sale.toInt()));
        // Gives back 3 of the sale's item with barcode 789 and takes 5 of product 790 at price
        // table I, with no discount of its own on the taken row.
        x.addReturned(x.itemWithBarcode(QStringLiteral("789")), core::Quantity::fromInt(3));
        const pos::SaleProduct feijao = *desk.findProduct(QStringLiteral("790"));
        x.addTaken(feijao, feijao.price(pos::PriceTable::I), core::Quantity::fromInt(5), {});
        returns::ExchangePayment payment{.kind = returns::ExchangePaymentKind::Cash,
                                         .tendered = difference,
                                         .customer = {},
                                         .plan = std::nullopt,
                                         .cardOperator = std::nullopt,
                                         .cardNumber = {},
                                         .operation = {}};
        // Even exchange numbers keep the cash payment of exactly the difference. Odd ones switch
        // to credit for customer 1; the tendered amount stays set, and the plan carries the 13,00.
        if (x.number() % 2 != 0) {
            payment.kind = returns::ExchangePaymentKind::Credit;
            payment.customer = {1, QStringLiteral("MARIA SILVA")};
            // Splits 13,00 into 3 instalments 30 days apart, with no surcharge.
            payment.plan = pos::PaymentPlan::generate({.amount = difference,
                                                       .surchargePercent = {},
                                                       .surchargeValue = {},
                                                       .count = 3,
                                                       .firstDue = QDate(2026, 4, 10),
                                                       .intervalDays = 30});
        }
        // The outcome is not checked. Each pass queries the server again, so it starts from
        // whatever the last recording left behind.
        desk.record(x, payment);
    }
}
