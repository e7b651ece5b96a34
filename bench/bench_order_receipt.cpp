// Times the receipt of a purchase order of 500 items in a shop of 100,000
// products: the closing that raises each product's stock, closes the order
// and writes the cash payment, in one transaction.
//
//   balcora-bench-order-receipt fill FILE   a new server database with the products and an open shift
//   balcora-bench-order-receipt run FILE    20 orders of 500 delivered items received: p50 and p95, in ms,
//                                           beside the same writes as bare SQL in one transaction
//
// Goal: p95 at most 1 s. Nearly all of it is the commit writing the ~500
// product pages to disk, so the bare SQL is timed too.
#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "large_shop.h"
#include "platform/access_rights.h"
#include "platform/session.h"
#include "purchasing/order_receipt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// The shop has 100,000 products, orders have 500 items, and each way of closing is timed over 20
// rounds.
constexpr int Products = 100000;
constexpr int Items = 500;
constexpr int Runs = 20;
// Shift 1 is the open shift. fill inserts it, every order and cash entry refers to it, and run
// marks it opened in the status.
constexpr int Shift = 1;

int fill(const data::ConnectionParams& params)
{
    QElapsedTimer timer;
    timer.start();
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    data::Database db;
    db.attach(params);
    data::Transaction tr(db);
    // A single server-side block inserts all products in one round trip. It gives codes
    // 1..Products, barcodes '78900' followed by the code, and a stock of 10 for each.
    tr.execute(
        QStringLiteral(
            "execute block (n integer = ?) as declare i integer = 1; begin "
            "while (i <= n) do begin "
            "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, VLCOMPRA, VLTC, VLVENDA, "
            "PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, "
            "VLDESC, PCTDESC) values (:i, '78900' || :i, 'PRODUTO ' || :i, 'UN', 10, 1, 2.5, 2.5, 5, 50, 2.5, "
            "'2026-01-01', 'adm', 0, 0, 0, 0, 0, 0, 0); i = i + 1; end end"),
        {Products});
    tr.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (?, 'CAIXA 01')"), {Shift});
    // Products and the open shift are committed together, so a failed fill leaves neither.
    tr.commit();
    out << "Filled " << Products << " products in " << timer.elapsed() << " ms\n";
    return 0;
}

// An open order of `Items` items, each fully delivered, spread over the products.
qint64 deliveredOrder(data::Connection& c, int round)
{
    // The order's key is drawn before the write, so the header and items below share it.
    const qint64 code = c.nextKey(QStringLiteral("PEDCOMPRAS"));
    c.write([&](data::Transaction& tr) {
        // The header total of Items*5 = 2500 matches 500 items at VLQTDPED 5 each.
        tr.execute(QStringLiteral(
                       "insert into PEDCOMPRAS (COD_PED, DT_PED, COD_FORN, NM_FORN, FORMA_PGTO, SIT_PED, VL_TOT_PED, "
                       "QTD_PEDIDA, QTD_FORN, VL_TOT_QTD_FORN, VL_CT, DT_CAD, HR_CAD, USUARIO, NRAFCAIXA) values "
                       "(?, '2026-03-09', 1, 'FORNECEDOR', 'Dinheiro', 'ABERTO', ?, 1, 0, ?, 0, '2026-03-09', "
                       "'10:00', 'adm', ?)"),
                   {code, Items * 5, Items * 5, Shift});
        // Item i is product base + i*97 with base 1 + round*7, and its barcode is built the way
        // fill builds it. Round 0 covers 1..48404, and round 39 ends at 48677, so every product
        // exists. QTDFORN equals QTDPED, so each item is fully delivered.
        tr.execute(QStringLiteral(
                       "execute block (ped integer = ?, n integer = ?, base integer = ?) as "
                       "declare i integer = 0; begin while (i < n) do begin "
                       "insert into LISTAPEDCOMPRAS (NRCAD, NRPED, CODPROD, CODBARRASPROD, NMPROD, UN, VLCTPROD, "
                       "QTDPED, VLQTDPED, QTDFORN, PCT_DESC, VL_DESC, VLQTDFORN) values (gen_id(LISTAPEDCOMPRAS, 1), "
                       ":ped, :base + :i * 97, '78900' || (:base + :i * 97), 'PRODUTO', 'UN', 2.5, 2, 5, 2, 0, 0, 5); "
                       "i = i + 1; end end"),
                   {code, Items, 1 + round * 7});
    });
    return code;
}

int run(const data::ConnectionParams& params)
{
    data::Connection server(data::Role::Server);
    server.open(params);
    platform::Session session;
    session.setLogin(QStringLiteral("bench"));
    session.setCashRegisterName(QStringLiteral("CAIXA 01"));
    cash::CashRegisterStatus status(server, session);
    status.shiftOpened({.number = Shift,
                        .cashRegister = QStringLiteral("CAIXA 01"),
                        .openingDate = {},
                        .openingTime = {},
                        .openedBy = {},
                        .openingBalance = {}});
    platform::AllowAllRights rights;
    purchasing::OrderReceipt receipt(server, session, rights, status);
    const purchasing::ClosingInput cash{.deliveryDate = QDate(2026, 3, 10),
                                        .documentKind = QStringLiteral("Nota Fiscal"),
                                        .documentNumber = QStringLiteral("NF 1"),
                                        .paymentForm = QStringLiteral("Dinheiro")};
    std::vector<double> times;
    std::vector<double> bare;
    for (int round = 0; round < Runs; ++round) {
        // Even rounds feed the program and odd ones the bare SQL. Bases differ by 7 per round and
        // at most 39 rounds apart, never a multiple of 97, so no two orders share a product.
        const qint64 order = deliveredOrder(server, 2 * round);
        QElapsedTimer timer;
        timer.start();
        // Only close is timed. Building the order happens before the timer starts.
        receipt.close(order, cash);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);

        const qint64 other = deliveredOrder(server, 2 * round + 1);
        timer.restart();
        // The bare path makes the same three writes in one transaction: close the order only while
        // it is ABERTO, raise stock, and enter the 2500 outflow in cash.
        server.write([&](data::Transaction& tr) {
            tr.execute(
                QStringLiteral("update PEDCOMPRAS set SIT_PED = 'FECHADO' where COD_PED = ? and SIT_PED = 'ABERTO'"),
                {other});
            // Grouping by CODPROD sums QTDFORN per product, so a product listed twice is updated
            // once with the total.
            tr.execute(QStringLiteral("execute block (PED integer = ?) as declare P integer; declare Q numeric(18,3); "
                                      "begin for select CODPROD, sum(QTDFORN) from LISTAPEDCOMPRAS where NRPED = :PED "
                                      "group by CODPROD into :P, :Q do update PRODUTO set QTDESTATU = QTDESTATU + :Q "
                                      "where CODPROD = :P; end"),
                       {other});
            tr.execute(
                QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, "
                               "NRAFCAIXA, NM_CADCAIXAS) values (gen_id(CAIXA, 1), 'Saída', 2500, 'PEDIDO DE COMPRA', "
                               "'2026-03-10', '10:00', 'bench', ?, 'CAIXA 01')"),
                {Shift});
        });
        bare.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Both series hold Runs samples, with percentiles taken separately for each.
    const bench::Percentiles p = bench::percentiles(times);
    const bench::Percentiles b = bench::percentiles(bare);
    out << "receipt of " << Items << " items: p50 " << p.p50 << " ms, p95 " << p.p95 << " ms\n";
    out << "bare SQL, same writes: p50 " << b.p50 << " ms, p95 " << b.p95 << " ms\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Any argument count other than three, or a mode other than fill or run, prints usage and
    // exits with 2.
    if (args.size() != 3 || (args[1] != QLatin1String("fill") && args[1] != QLatin1String("run"))) {
        out << "usage: balcora-bench-order-receipt fill|run FILE\n";
        return 2;
    }
    // Both modes read the location the same way through serverParams.
    const data::ConnectionParams params = bench::serverParams(args[2]);
    return args[1] == QLatin1String("fill") ? fill(params) : run(params);
}
