// Starts a sale on the given databases, enters two items, says "pronto" and
// waits to be killed: the sale in progress of a program that ended mid-sale.
//
//   tst_sale_crash_driver SERVER.FDB LOCAL.FDB ROOT
#include "cash/cash_register_status.h"
#include "data/connection.h"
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
    if (args.size() != 4)
        return 2;
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open({args[1], QStringLiteral("sysdba"), QString()});
    local.open({args[2], QStringLiteral("sysdba"), QString()});
    platform::Session session;
    session.setLogin(QStringLiteral("caixa"));
    session.setCashRegisterName(QStringLiteral("CAIXA 01"));
    session.setMachineNumber(QStringLiteral("12"));
    cash::CashRegisterStatus status(server, session);
    status.shiftOpened({.number = 41, .cashRegister = QStringLiteral("CAIXA 01"), .openingDate = {}, .openingTime = {},
                        .openedBy = {}, .openingBalance = {}});
    pos::SaleDatabases databases(server, local, session, [] { return true; });
    pos::SaleInProgress sale(databases, session, status, platform::InstallRoot(args[3]),
                             [] { return QDateTime::currentDateTime(); });
    sale.start();
    sale.addItem(QStringLiteral("3"), QStringLiteral("789"), pos::LookupKey::Barcode);
    sale.addItem(QStringLiteral("2"), QStringLiteral("790"), pos::LookupKey::Barcode);
    std::printf("pronto\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
