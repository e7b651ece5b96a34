// Sells and records scripted sales until the server's database holds TARGET
// of them, as a checkout operator would: on opening it takes up and finishes
// a sale left in progress, then starts, fills and records one sale after the
// other. Meant to be killed at any moment and started again.
//
// The payment follows the sale number: cash, credit in 2, credit card, or
// cash + credit + card; the customer is 1, the card operator 3 ("Crédito").
//
//   tst_sale_recording_driver SERVER.FDB LOCAL.FDB ROOT TARGET
#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"

#include <QCoreApplication>

using core::Money;

namespace {

// Builds a plan of `count` instalments on `amount` with no surcharge, a fixed first due date and
// 30 days between dues, so every run records the same schedule for the same sale.
pos::PaymentPlan plan(Money amount, int count)
{
    return pos::PaymentPlan::generate({.amount = amount,
                                       .surchargePercent = {},
                                       .surchargeValue = {},
                                       .count = count,
                                       .firstDue = QDate(2026, 4, 10),
                                       .intervalDays = 30});
}

// Starts from cash paid in full, which is what numbers with `number % 4 == 0` keep, and replaces
// it by the remainder: 1 is credit in two instalments, 2 is card, 3 is the mixed split. For
// example, sale 7 gives 7 % 4 = 3, the mixed case.
pos::SalePayment payment(qint32 number, Money total)
{
    pos::SalePayment p{.kind = pos::PaymentKind::Cash,
                       .total = total,
                       .split = {total, {}, {}},
                       .tendered = total,
                       .customer = {},
                       .credit = std::nullopt,
                       .card = std::nullopt};
    // One card operator serves both the card-only and the mixed payment, with a single instalment
    // due in 30 days.
    const pos::CardOperator visa{
        .code = 3, .name = QStringLiteral("VISA"), .type = pos::CardType::Credit, .fee = {}, .days = 30};
    const pos::SaleCustomer maria{1, QStringLiteral("MARIA SILVA")};
    const Money five = Money::fromInt(5);
    switch (number % 4) {
    case 1:
        p = {.kind = pos::PaymentKind::Credit,
             .total = total,
             .split = {{}, total, {}},
             .tendered = {},
             .customer = maria,
             .credit = plan(total, 2),
             .card = std::nullopt};
        break;
    case 2:
        p = {.kind = pos::PaymentKind::Card,
             .total = total,
             .split = {{}, {}, total},
             .tendered = {},
             .customer = maria,
             .credit = std::nullopt,
             .card = pos::CardPayment{visa, {}, {}, plan(total, 1), std::nullopt}};
        break;
    case 3:
        // The cash part takes what the two fixed parts of 5 leave. A total of 30 splits as 20
        // cash, 5 credit and 5 card, and the credit and card parts each get a one-instalment plan
        // on 5.
        p = {.kind = pos::PaymentKind::CashCreditCard,
             .total = total,
             .split = {total - five - five, five, five},
             .tendered = total,
             .customer = maria,
             .credit = plan(five, 1),
             .card = pos::CardPayment{visa, {}, {}, plan(five, 1), std::nullopt}};
        break;
    default:
        break;
    }
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name plus four arguments. Any other count exits with status 2 before anything is
    // opened.
    if (args.size() != 5)
        return 2;
    // `toInt` gives 0 for text that is not a number, so the loop below never runs and only a
    // resumed sale is recorded.
    const int target = args[4].toInt();
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open({args[1], QStringLiteral("sysdba"), QString()});
    local.open({args[2], QStringLiteral("sysdba"), QString()});
    platform::Session session;
    session.setLogin(QStringLiteral("caixa"));
    session.setCashRegisterName(QStringLiteral("CAIXA 01"));
    session.setMachineNumber(QStringLiteral("12"));
    // Shift 41 is reported as opened on the same register name the session carries, before the
    // sale and recording objects that take `status` are built.
    cash::CashRegisterStatus status(server, session);
    status.shiftOpened({.number = 41,
                        .cashRegister = QStringLiteral("CAIXA 01"),
                        .openingDate = {},
                        .openingTime = {},
                        .openedBy = {},
                        .openingBalance = {}});
    // The callback returns true, so whatever `SaleDatabases` asks through it is answered yes
    // without an operator.
    pos::SaleDatabases databases(server, local, session, [] { return true; });
    // One clock is shared by the sale and the recording, so both take the current time.
    const auto clock = [] { return QDateTime::currentDateTime(); };
    pos::SaleInProgress sale(databases, session, status, platform::InstallRoot(args[3]), clock);
    pos::SaleRecording recording(databases, session, status, clock);
    // Records the current sale under its own number and shift, with no pre-sale. The payment is
    // derived from that number and the running total through `payment`.
    const auto finish = [&] {
        recording.record({.number = sale.number(),
                          .shift = sale.shift(),
                          .preSale = std::nullopt,
                          .payment = payment(sale.number(), sale.total())});
    };

    // When a sale was left in progress, it is recorded before any new sale starts, so a killed run
    // does not leave that sale behind.
    if (sale.resume())
        finish();
    const auto recorded = [&] {
        // Counts distinct sale numbers, so the several rows a sale may have in VENDAS count once.
        // The count is read again on every pass, so sales from earlier runs count toward TARGET.
        return server.queryValue(QStringLiteral("select count(distinct NRVENDA) from VENDAS")).toInt();
    };
    while (recorded() < target) {
        sale.start();
        const qint32 n = sale.number();
        // The first quantity cycles through 1 to 3 with the sale number; for example, n = 7 gives
        // 7 % 3 + 1 = 2. Odd numbers get a third item.
        sale.addItem(QString::number(n % 3 + 1), QStringLiteral("789"), pos::LookupKey::Barcode);
        sale.addItem(QStringLiteral("1"), QStringLiteral("790"), pos::LookupKey::Barcode);
        if (n % 2 != 0)
            sale.addItem(QStringLiteral("2"), QStringLiteral("791"), pos::LookupKey::Barcode);
        finish();
    }
    return 0;
}
