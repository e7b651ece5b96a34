// Times recording a finished 20-item sale — the cash entry, the receivables,
// the customer's totals, 20 sale rows, 20 product statistics, the end of the
// stock reservations and the removal of the items in progress, one commit on
// each database — on a shop holding 1,000,000 sale rows:
//
//   balcora-bench-sale-recording fill SERVER.FDB LOCAL.FDB     builds both databases
//   balcora-bench-sale-recording record SERVER LOCAL.FDB [N]   N sales (100), p50 and p95
//
// SERVER is a file (embedded engine) or host/port:path (a Firebird server;
// the password comes from BALCORA_BENCH_PASSWORD). The sales alternate
// between cash and cash + credit in 3 + card in 2 for a customer; entering
// their items is not timed.
#include "checkout_terminal.h"
#include "large_shop.h"

#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

using core::Money;

QTextStream out(stdout);

constexpr int Products = 100000;
constexpr int ItemsPerSale = 20;
constexpr qint64 OpenShift = 900000;

// Builds both databases with 1,000,000 sale rows spread over 2,000 shifts, then opens one shift on
// CAIXA 01 in its own transaction; without that shift, record stops at once.
int fill(const data::ConnectionParams& server, const data::ConnectionParams& local)
{
    QElapsedTimer timer;
    timer.start();
    bench::LargeShopSize size;
    size.products = Products;
    size.customers = 10;
    size.shifts = 2000;
    size.saleRows = 1000000;
    bench::fillShopAndTerminal(server, local, size, out);
    data::Database db;
    db.attach(server);
    data::Transaction tr(db);
    tr.execute(
        QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT) "
                       "values (?, 'CAIXA 01', current_date, '08:00', 'caixa', 100)"),
        {OpenShift});
    tr.commit();
    out << "Total: " << timer.elapsed() << " ms\n";
    return 0;
}

// The amount is split into `count` instalments with no surcharge, the first due 30 days after
// today and each later one 30 days on.
pos::PaymentPlan plan(Money amount, int count)
{
    return pos::PaymentPlan::generate({.amount = amount,
                                       .surchargePercent = {},
                                       .surchargeValue = {},
                                       .count = count,
                                       .firstDue = QDate::currentDate().addDays(30),
                                       .intervalDays = 30});
}

// Even sale numbers are paid all in cash, with the amount tendered equal to the total. Odd ones
// give completeSplit the cash part, a third of the total rounded to cents, with Cash as the part
// entered. For a total of 100.00 that is 33.33. The credit and card parts it returns become 3 and
// 2 instalments, and only the cash part is tendered.
pos::SalePayment payment(int sale, Money total)
{
    if (sale % 2 == 0)
        return {.kind = pos::PaymentKind::Cash,
                .total = total,
                .split = {total, {}, {}},
                .tendered = total,
                .customer = {},
                .credit = std::nullopt,
                .card = std::nullopt};
    const pos::PaymentSplit split = pos::completeSplit(pos::PaymentKind::CashCreditCard, total,
                                                       {(total / 3).roundedTo2(), {}, {}}, pos::SplitPart::Cash);
    const pos::CardOperator visa{
        .code = 1, .name = QStringLiteral("VISA"), .type = pos::CardType::Credit, .fee = {}, .days = 30};
    return {.kind = pos::PaymentKind::CashCreditCard,
            .total = total,
            .split = split,
            .tendered = split.cash,
            .customer = {1, QStringLiteral("CLIENTE 00001")},
            .credit = plan(split.credit, 3),
            .card = pos::CardPayment{visa, QStringLiteral("4111"), QStringLiteral("AUT"), plan(split.card, 2),
                                     std::nullopt}};
}

// Each sale is started, filled with 20 random items looked up by barcode, recorded and finished.
// Only record() is timed. The VENDAS count is read once before the first sale, so the report shows
// the table's size before this run added any rows.
int record(const data::ConnectionParams& serverAt, const data::ConnectionParams& localAt, int sales)
{
    bench::CheckoutTerminal terminal(serverAt, localAt);
    data::Connection& server = terminal.server;
    data::Connection& local = terminal.local;
    const platform::Session& session = terminal.session;
    cash::CashRegisterStatus& status = terminal.status;
    status.refresh();
    // A shift number of 0 means no shift is open, so nothing can be recorded.
    if (status.currentShift() == 0) {
        out << "nenhum turno aberto no CAIXA 01\n";
        return 1;
    }
    pos::SaleDatabases& databases = terminal.databases;
    const QTemporaryDir& root = terminal.root;
    const auto clock = [] { return QDateTime::currentDateTime(); };
    pos::SaleInProgress sale(databases, session, status, platform::InstallRoot(root.path()), clock);
    pos::SaleRecording recording(databases, session, status, clock);
    const qint64 rowsBefore = server.queryValue(QStringLiteral("select count(*) from VENDAS")).toLongLong();

    // A fixed seed makes every run draw the same barcodes, so runs compare over the same sales.
    QRandomGenerator random(20260310);
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int s = 0; s < sales; ++s) {
        sale.start();
        for (int i = 0; i < ItemsPerSale; ++i)
            sale.addItem(QStringLiteral("1"), bench::largeShopBarcode(1 + int(random.bounded(Products))),
                         pos::LookupKey::Barcode);
        // The payment is built from the running total of the sale after all 20 items are in. Its
        // kind alternates with the loop index `s`, not with the sale number.
        const pos::FinishedSale finished{.number = sale.number(),
                                         .shift = sale.shift(),
                                         .preSale = std::nullopt,
                                         .payment = payment(s, sale.total())};
        // The timer starts again for each sale, so each entry holds just that one record() call.
        timer.start();
        recording.record(finished);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // finish() runs outside the timed span, before the next start().
        sale.finish();
    }

    // The p50 and p95 are taken over every sale of the run, and printed in ms with three decimals.
    const bench::Percentiles f = bench::percentiles(ms);
    out << QStringLiteral("gravação de venda de %1 itens (%2 vendas, %3 linhas de VENDAS antes)\n")
               .arg(ItemsPerSale)
               .arg(sales)
               .arg(rowsBefore);
    out << QStringLiteral("  p50 %1 ms, p95 %2 ms\n").arg(f.p50, 0, 'f', 3).arg(f.p95, 0, 'f', 3);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The mode, SERVER and LOCAL.FDB are required. N is optional.
    if (args.size() < 4) {
        out << "uso: balcora-bench-sale-recording fill|record SERVIDOR LOCAL.FDB [N]\n";
        return 2;
    }
    // LOCAL is always an embedded file, made absolute here so it does not depend on the working
    // directory.
    const data::ConnectionParams local{QFileInfo(args[3]).absoluteFilePath(), QStringLiteral("sysdba"), QString()};
    if (args[1] == QStringLiteral("fill"))
        return fill({QFileInfo(args[2]).absoluteFilePath(), QStringLiteral("sysdba"), QString()}, local);
    if (args[1] == QStringLiteral("record"))
        return record(bench::serverParams(args[2]), local, args.value(4, QStringLiteral("100")).toInt());
    out << "modo desconhecido: " << args[1] << "\n";
    return 2;
}
