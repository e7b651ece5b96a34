// Times one checkout scan — the product looked up by barcode, its stock
// reserved, the item row written to the sale in progress and the sale total
// read again — on a shop of 1,000,000 products and 1,000,000 sold items, and
// the bare SQL those steps must run, in the same process:
//
//   balcora-bench-checkout-scan fill SERVER.FDB LOCAL.FDB   builds both databases
//   balcora-bench-checkout-scan scan SERVER LOCAL.FDB [N]   N scans (2,000), p50 and p95
//
// SERVER is a file (embedded engine) or host:path (a Firebird server; the
// password comes from BALCORA_BENCH_PASSWORD). Each scan sells a product not
// yet in the sale; a new sale starts every 50 items.
#include "checkout_terminal.h"
#include "large_shop.h"

#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "data/database_setup.h"
#include "data/statement.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

constexpr int Products = 1000000;
constexpr int ItemsPerSale = 50;

int fill(const data::ConnectionParams& server, const data::ConnectionParams& local)
{
    QElapsedTimer timer;
    timer.start();
    bench::LargeShopSize size;
    size.products = Products;
    size.customers = 1;
    size.shifts = 100;
    size.saleRows = 1000000;
    bench::fillShopAndTerminal(server, local, size, out);
    out << "Total: " << timer.elapsed() << " ms\n";
    return 0;
}

int scan(const data::ConnectionParams& serverAt, const data::ConnectionParams& localAt, int scans)
{
    bench::CheckoutTerminal terminal(serverAt, localAt);
    data::Connection& server = terminal.server;
    data::Connection& local = terminal.local;
    const platform::Session& session = terminal.session;
    cash::CashRegisterStatus& status = terminal.status;
    pos::SaleDatabases& databases = terminal.databases;
    const QTemporaryDir& root = terminal.root;
    pos::SaleInProgress sale(databases, session, status, platform::InstallRoot(root.path()),
                             [] { return QDateTime::currentDateTime(); });

    QRandomGenerator random(20260310);
    std::vector<int> picks;
    for (int i = 0; i < scans * 2; ++i)
        picks.push_back(1 + int(random.bounded(Products)));

    std::vector<double> program;
    std::vector<double> bare;
    QElapsedTimer timer;
    for (int i = 0; i < scans; ++i) {
        if (i % ItemsPerSale == 0) {
            local.execute(QStringLiteral("delete from VENDASTMP"));
            sale.start();
        }
        const QString barcode = bench::largeShopBarcode(picks[size_t(i)]);
        timer.start();
        const auto added = sale.addItem(QStringLiteral("1"), barcode, pos::LookupKey::Barcode);
        sale.total();
        program.push_back(timer.nsecsElapsed() / 1e6);
        if (!added) {
            out << "produto não encontrado: " << barcode << "\n";
            return 1;
        }
    }
    local.execute(QStringLiteral("delete from VENDASTMP"));

    // The same steps as bare statements: keyed read, relative update, insert
    // of the item row with its key drawn, the sum.
    const qint32 number = 99999;
    for (int i = 0; i < scans; ++i) {
        const QString barcode = bench::largeShopBarcode(picks[size_t(scans + i)]);
        timer.start();
        QVariant code;
        QVariant name;
        QVariant price;
        {
            data::Statement st(
                server.readTransaction(),
                QStringLiteral("select CODPROD, NMPROD, VLVENDA, QTDESTATU from PRODUTO where CODBARRAS = ?"));
            st.bind(0, barcode);
            st.execute();
            st.next();
            code = st.value(0);
            name = st.value(1);
            price = st.value(2);
        }
        server.execute(
            QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - 1 where CODPROD = ? and QTDESTATU >= 1"),
            {code});
        const qint64 row = local.nextKey(QStringLiteral("VENDASTMP"));
        local.execute(
            QStringLiteral("insert into VENDASTMP (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO) "
                           "values (?, ?, ?, ?, ?, 'UN', 1, ?, ?, 0, ?, current_date, current_time, 'caixa')"),
            {row, number, barcode, code, name, price, price, price});
        local.queryValue(QStringLiteral("select sum(VLTOTALCOBRADO) from VENDASTMP where NRVENDA = ?"), {number});
        bare.push_back(timer.nsecsElapsed() / 1e6);
        if (i % ItemsPerSale == ItemsPerSale - 1)
            local.execute(QStringLiteral("delete from VENDASTMP"));
    }
    local.execute(QStringLiteral("delete from VENDASTMP"));

    const bench::Percentiles p = bench::percentiles(program);
    const bench::Percentiles b = bench::percentiles(bare);
    out << QStringLiteral("leitura + reserva + item + total (%1 leituras)\n").arg(scans);
    out << QStringLiteral("  programa: p50 %1 ms, p95 %2 ms\n").arg(p.p50, 0, 'f', 3).arg(p.p95, 0, 'f', 3);
    out << QStringLiteral("  SQL puro: p50 %1 ms, p95 %2 ms\n").arg(b.p50, 0, 'f', 3).arg(b.p95, 0, 'f', 3);
    out << QStringLiteral("  razão p95: %1\n").arg(b.p95 > 0 ? p.p95 / b.p95 : 0.0, 0, 'f', 2);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        out << "uso: balcora-bench-checkout-scan fill|scan SERVIDOR LOCAL.FDB [N]\n";
        return 2;
    }
    const data::ConnectionParams local{QFileInfo(args[3]).absoluteFilePath(), QStringLiteral("sysdba"), QString()};
    if (args[1] == QStringLiteral("fill"))
        return fill({QFileInfo(args[2]).absoluteFilePath(), QStringLiteral("sysdba"), QString()}, local);
    if (args[1] == QStringLiteral("scan"))
        return scan(bench::serverParams(args[2]), local, args.value(4, QStringLiteral("2000")).toInt());
    out << "modo desconhecido: " << args[1] << "\n";
    return 2;
}
