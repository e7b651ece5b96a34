// Times the terminal's mirror of a large shop and the hand-back of a large
// amount of offline work.
//
//   balcora-bench-sync fill DIR       server.fdb (100,000 products, 5,000
//                                     customers) and an empty local.fdb in DIR
//   balcora-bench-sync mirror DIR     one mirror of the server into local.fdb
//   balcora-bench-sync handback DIR   writes 2,000 offline sales of 5 items
//                                     (10,000 item rows) with a cash entry and
//                                     a receivable each, then hands them back
//
// One timed run per process: run each several times and quote the median.
#include "data/connection.h"
#include "data/database.h"
#include "data/database_setup.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "large_shop.h"
#include "sync/local_mirror.h"
#include "sync/offline_handback.h"
#include "sync/sync_progress.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTime>

namespace {

QTextStream out(stdout);

// Together with ItemsPerSale, this gives 2,000 × 5 = 10,000 VENDAS rows, the number printed by
// handback.
constexpr int Sales = 2000;
constexpr int ItemsPerSale = 5;

// The database file sits in dir under an absolute path, opened as sysdba with an empty password.
data::ConnectionParams params(const QString& dir, const char* name)
{
    return {QDir(dir).absoluteFilePath(QString::fromLatin1(name)), QStringLiteral("sysdba"), QString()};
}

// Both schemas are created, but only the server is filled. local.fdb stays empty until mirror
// runs. Only the shift and sale-row counts are changed from the default LargeShopSize. The -28
// width left-aligns each step's label in a 28-character column.
int fill(const QString& dir)
{
    QDir().mkpath(dir);
    data::createMigratedDatabase(params(dir, "server.fdb"), data::SchemaKind::Server);
    data::createMigratedDatabase(params(dir, "local.fdb"), data::SchemaKind::Local);
    data::Database db;
    db.attach(params(dir, "server.fdb"));
    bench::LargeShopSize size;
    size.shifts = 10;
    size.saleRows = 1000;
    bench::fillLargeShop(db, size, [](const QString& step, qint64 ms) {
        out << QStringLiteral("  %1: %2 ms\n").arg(step, -28).arg(ms);
        out.flush();
    });
    return 0;
}

// Only LocalMirror::run is timed. The row counts printed afterwards are read after the timer has
// been read.
int mirror(const QString& dir)
{
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open(params(dir, "server.fdb"));
    local.open(params(dir, "local.fdb"));
    synchronization::SilentProgress silent;
    QElapsedTimer timer;
    timer.start();
    synchronization::LocalMirror(server, local, silent).run();
    out << "mirror: " << timer.elapsed() << " ms ("
        << local.queryValue(QStringLiteral("select count(*) from PRODUTO")).toInt() << " products, "
        << local.queryValue(QStringLiteral("select count(*) from CLIENTE")).toInt() << " customers)\n";
    return 0;
}

// Everything goes through one unit of work committed once at the end, so either all the offline
// work lands in local.fdb or none of it does. Keys come from gen_id on each table's sequence. For
// each sale there is one cash entry and one receivable due a month later, both carrying the sale
// number as NRDOC text, plus five item rows carrying it as NRVENDA.
void writeOfflineWork(data::Connection& local, int firstProduct)
{
    data::UnitOfWork work(local);
    data::Transaction& tr = work.transaction();
    data::Statement cash(tr,
                         QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, "
                                        "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (gen_id(CAIXA, 1), 'Entrada', "
                                        "10, 'VENDA A VISTA', 'Nº da Venda', ?, ?, ?, 'caixa', 1, 'CAIXA 01')"));
    data::Statement receivable(tr,
                               QStringLiteral("insert into CAR (CODCAR, VLCAR, VLCOBRADO, DESCRCAR, TPDOC, NRDOC, "
                                              "SITCAR, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values "
                                              "(gen_id(CAR, 1), 5, 5, 'VENDA CREDIÁRIO', 'Nº da Venda', ?, 'ABERTA', "
                                              "?, ?, ?, 'caixa', 1)"));
    data::Statement item(tr,
                         QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                                        "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, "
                                        "RESERVA_ESTQ) values (gen_id(VENDAS, 1), ?, ?, 'ITEM', 'UN', 1, 3, 3, 0, 3, "
                                        "?, ?, 'caixa', 1, 'L')"));
    const QDate day = QDate::currentDate();
    const QTime time(10, 0);
    for (int sale = 1; sale <= Sales; ++sale) {
        // Sale numbers run from 900001 to 902000.
        const int number = 900000 + sale;
        cash.bindAll({QString::number(number), day, time});
        cash.execute();
        receivable.bindAll({QString::number(number), day.addMonths(1), day, time});
        receivable.execute();
        for (int i = 0; i < ItemsPerSale; ++i) {
            // Products cycle over 1,000 consecutive codes starting at firstProduct. Example: sale
            // 1, item 0 takes offset 5; sale 199, item 4 takes 999; sale 200, item 0 wraps to 0.
            item.bindAll({number, firstProduct + (sale * ItemsPerSale + i) % 1000, day, time});
            item.execute();
        }
    }
    work.commit();
}

int handback(const QString& dir)
{
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open(params(dir, "server.fdb"));
    local.open(params(dir, "local.fdb"));
    // The smallest product code on the server, so that every item refers to an existing product.
    // fillLargeShop numbers products from 1 without gaps.
    const int firstProduct = server.queryValue(QStringLiteral("select min(CODPROD) from PRODUTO")).toInt();
    // The offline work is written before the timer starts, so only the hand-back is measured.
    writeOfflineWork(local, firstProduct);
    synchronization::SilentProgress silent;
    QElapsedTimer timer;
    timer.start();
    const auto result = synchronization::OfflineHandback(server, local, 1, silent).run();
    // The item row count is printed from the constants and not from the result.
    out << "hand-back: " << timer.elapsed() << " ms (" << result.sales << " sales, " << Sales * ItemsPerSale
        << " item rows, " << result.cashEntries << " cash entries, " << result.receivables << " receivables)\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        out << "usage: balcora-bench-sync fill|mirror|handback DIR\n";
        return 2;
    }
    if (args[1] == QStringLiteral("fill"))
        return fill(args[2]);
    if (args[1] == QStringLiteral("mirror"))
        return mirror(args[2]);
    if (args[1] == QStringLiteral("handback"))
        return handback(args[2]);
    // An unknown operation falls through to the usage text and exit code 2.
    out << "usage: balcora-bench-sync fill|mirror|handback DIR\n";
    return 2;
}
