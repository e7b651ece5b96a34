// Starts a sale on the given databases, enters two items, says "pronto" and
// waits to be killed: the sale in progress of a program that ended mid-sale.
// With a third argument it enters one more item (a new product, 791, or one
// more of 789) and stops between the server's commit of its stock and the
// commit of its row: the program ended between its two databases.
//
//   tst_sale_crash_driver SERVER.FDB LOCAL.FDB ROOT [new|again]
#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "data/unit_of_work.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5)
        return 2;
    const QString between = args.value(4);
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open({args[1], QStringLiteral("sysdba"), QString()});
    local.open({args[2], QStringLiteral("sysdba"), QString()});
    platform::Session session;
    session.setLogin(QStringLiteral("caixa"));
    session.setCashRegisterName(QStringLiteral("CAIXA 01"));
    session.setMachineNumber(QStringLiteral("12"));
    cash::CashRegisterStatus status(server, session);
    status.shiftOpened({.number = 41,
                        .cashRegister = QStringLiteral("CAIXA 01"),
                        .openingDate = {},
                        .openingTime = {},
                        .openedBy = {},
                        .openingBalance = {}});
    pos::SaleDatabases databases(server, local, session, [] { return true; });
    bool stopBetween = false;
    const auto ready = [] {
        std::printf("pronto\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    // The row is dated while its unit of work is open on the terminal's
    // database, the server's stock being committed by then.
    const auto clock = [&] {
        if (stopBetween && local.activeWork() && !server.activeWork())
            ready();
        return QDateTime::currentDateTime();
    };
    pos::SaleInProgress sale(databases, session, status, platform::InstallRoot(args[3]), clock);
    sale.start();
    sale.addItem(QStringLiteral("3"), QStringLiteral("789"), pos::LookupKey::Barcode);
    sale.addItem(QStringLiteral("2"), QStringLiteral("790"), pos::LookupKey::Barcode);
    if (!between.isEmpty()) {
        stopBetween = true;
        sale.addItem(QStringLiteral("4"),
                     between == QLatin1String("new") ? QStringLiteral("791") : QStringLiteral("789"),
                     pos::LookupKey::Barcode);
        return 3; // never reached: it stops inside
    }
    ready();
}
