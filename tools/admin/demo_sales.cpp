/*
 * Runs a short shift through the checkout classes against the server and local databases of an
 * installed root. addDemoSales opens both connections, builds a cashier session and opens the
 * shift at 08:00 today. It then drives SaleInProgress and SaleRecording through two sales while a
 * shared clock advances, and closes the shift. Products come from barcodes(), and the customer and
 * credit card operator come from the server; if any is missing, it aborts with std::runtime_error.
 */
#include "demo_sales.h"

#include "cash/cash_register_status.h"
#include "cash/shift_closing.h"
#include "cash/shift_opening.h"
#include "data/connection.h"
#include "data/statement.h"
#include "platform/access_rights.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"

#include <stdexcept>

namespace admin {

namespace {

using core::Money;

Money cents(qint64 value) { return Money::fromScaled(value, 2); }

// Takes the first count barcoded products with at least 10 in stock, in code order. Products left
// at 3 by addReminderDemo fail that test. The list may be shorter than count.
QStringList barcodes(data::Connection& server, int count)
{
    QStringList codes;
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select first %1 CODBARRAS from PRODUTO where CODBARRAS is not null and QTDESTATU >= 10 "
                       "order by CODPROD")
            .arg(count));
    st.execute();
    while (st.next())
        codes << st.value(0).toString();
    return codes;
}

// Instalments fall every 30 days from firstDue, with no surcharge by percent or by value.
pos::PaymentPlan plan(Money amount, int count, const QDate& firstDue)
{
    return pos::PaymentPlan::generate({.amount = amount,
                                       .surchargePercent = {},
                                       .surchargeValue = {},
                                       .count = count,
                                       .firstDue = firstDue,
                                       .intervalDays = 30});
}

} // namespace

void addDemoSales(const platform::InstallRoot& root)
{
    const platform::DbCredentials credentials = platform::DbCredentials::read(root);
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open({root.serverDatabase(), credentials.user(), credentials.password()});
    local.open({root.localDatabase(), credentials.user(), credentials.password()});
    platform::Session session;
    session.setInstallationMode(platform::InstallationMode::Server);
    session.setLogin(QStringLiteral("caixa"));
    session.setCashRegisterName(QStringLiteral("CAIXA 01"));
    session.setMachineNumber(QStringLiteral("1"));
    platform::AllowAllRights rights;
    cash::CashRegisterStatus status(server, session);
    // The opening clock is fixed at 08:00 of the current date, apart from the later sale clock.
    const QDateTime opened(QDate::currentDate(), QTime(8, 0));
    // Opened with what yesterday's closing left, as the opening proposes.
    cash::ShiftOpening opening(server, local, session, rights, status, [opened] { return opened; });
    opening.check();
    opening.open(opening.presetBalance());

    QDateTime now = opened.addSecs(2 * 3600);
    // The clock captures now by reference, so each later assignment to now moves the time seen by
    // the sale, the recording and the closing. Sales happen at 10:00 and 10:30, and the closing at
    // 11:30.
    const auto clock = [&now] { return now; };
    pos::SaleDatabases databases(server, local, session, [] { return true; });
    pos::SaleInProgress sale(databases, session, status, root, clock);
    pos::SaleRecording recording(databases, session, status, clock);
    const QStringList codes = barcodes(server, 4);
    if (codes.size() < 4)
        throw std::runtime_error("A loja de demonstração não tem produtos suficientes para as vendas.");

    // A cash sale: two items, 100,00 tendered.
    sale.start();
    sale.addItem(QStringLiteral("2"), codes[0], pos::LookupKey::Barcode);
    sale.addItem(QStringLiteral("1"), codes[1], pos::LookupKey::Barcode);
    const Money cashTotal = sale.total();
    // Tendered is at least 100.00 and never below the total, so change is never negative. A total
    // of 120.00 is tendered as 120.00.
    recording.record({.number = sale.number(),
                      .shift = sale.shift(),
                      .preSale = std::nullopt,
                      .payment = {.kind = pos::PaymentKind::Cash,
                                  .total = cashTotal,
                                  .split = {cashTotal, {}, {}, {}},
                                  .tendered = std::max(cashTotal, cents(10000)),
                                  .customer = {},
                                  .credit = std::nullopt,
                                  .card = std::nullopt,
                                  .pix = std::nullopt}});
    sale.finish();

    // Cash, credit in two instalments and a credit card, for the first customer.
    now = now.addSecs(1800);
    sale.start();
    sale.addItem(QStringLiteral("3"), codes[2], pos::LookupKey::Barcode);
    sale.addItem(QStringLiteral("2"), codes[3], pos::LookupKey::Barcode);
    const Money total = sale.total();
    // A third of the total, rounded to cents, is paid in cash, so 50.00 gives 16.67. completeSplit
    // receives that cash part with SplitPart::Cash and returns the split whose credit and card
    // parts the plans below use.
    const Money cash = (total / 3).roundedTo2();
    const pos::PaymentSplit split =
        pos::completeSplit(pos::PaymentKind::CashCreditCard, total, {cash, {}, {}, {}}, pos::SplitPart::Cash);
    data::Statement customer(server.readTransaction(),
                             QStringLiteral("select first 1 CODCLI, NMCLI from CLIENTE order by CODCLI"));
    customer.execute();
    data::Statement card(server.readTransaction(),
                         QStringLiteral("select first 1 CODOPCARTAO, NMBANDEIRA, TX_ADM, NR_DIAS from OPCARTAO "
                                        "where TPCARTAO = 'Crédito' order by CODOPCARTAO"));
    card.execute();
    // Both statements must yield a row before their values are read.
    if (!customer.next() || !card.next())
        throw std::runtime_error("A loja de demonstração não tem cliente ou cartão de crédito para as vendas.");
    const pos::CardOperator op{.code = card.value(0).toInt(),
                               .name = card.value(1).toString(),
                               .type = pos::CardType::Credit,
                               .fee = card.value(2).value<Money>(),
                               .days = card.value(3).toInt()};
    pos::SalePayment payment{.kind = pos::PaymentKind::CashCreditCard,
                             .total = total,
                             .split = split,
                             .tendered = cash,
                             .customer = {customer.value(0).toInt(), customer.value(1).toString()},
                             .credit = plan(split.credit, 2, now.date().addDays(30)),
                             .card = std::nullopt,
                             .pix = std::nullopt};
    // The card is set after the initializer so its plan can call cardFirstDue with op and today's
    // date. It pays the card part in one instalment.
    payment.card = pos::CardPayment{.cardOperator = op,
                                    .cardNumber = QStringLiteral("5502"),
                                    .authorisation = QStringLiteral("041287"),
                                    .plan = plan(split.card, 1, pos::cardFirstDue(op, now.date())),
                                    .account = std::nullopt};
    // op and payment already hold the column values read, so closing the statements here loses
    // nothing.
    customer.close();
    card.close();
    recording.record({.number = sale.number(), .shift = sale.shift(), .preSale = std::nullopt, .payment = payment});
    sale.finish();

    now = now.addSecs(3600);
    // Closing runs at 11:30 on the same session, status and clock that opened and recorded the
    // shift.
    cash::ShiftClosing(server, session, rights, status, clock).finish();
}

} // namespace admin
