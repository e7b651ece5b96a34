// Builds a large shop (100,000 products, 5,000 customers, 1,000,000 sale rows
// over 2,000 shifts) in a new server database and times each step and the
// hot look-ups against it.
//
//   balcora-bench-large-shop [FILE]    (default: a temporary file, removed)
#include "large_shop.h"

#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream out(stdout);

void timeLookup(data::Database& db, const QString& name, const QString& sql, int times,
                const std::function<QVariantList(int)>& params)
{
    // One read-only transaction holds the whole loop. The statement is prepared before the timer
    // starts, so the figure covers only binding, execution and fetching.
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    QElapsedTimer timer;
    timer.start();
    // Each round binds params(i) afresh, so the callback decides which keys the loop spreads over.
    for (int i = 0; i < times; ++i) {
        st.bindAll(params(i));
        st.execute();
        // Reading every row keeps the fetch in the timing as well as the execution.
        while (st.next()) {
        }
    }
    // The average is per query, in microseconds. For example, 2000 queries taking 40,000,000 ns
    // give 20.0 µs. `times` must not be zero.
    out << QStringLiteral("  %1: %2 µs por consulta\n").arg(name).arg(timer.nsecsElapsed() / 1000.0 / times, 0, 'f', 1);
    out.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Without an argument, the file sits in the temporary directory, which is deleted with `dir`
    // when main returns.
    const QString file = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()
                                  : dir.filePath(QStringLiteral("large.fdb"));
    data::ConnectionParams params{file, QStringLiteral("sysdba"), QString()};

    QElapsedTimer total;
    total.start();
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    out << "Base criada em " << total.elapsed() << " ms: " << file << "\n";

    data::Database db;
    db.attach(params);
    // The empty size takes the default sizes of LargeShopSize. The -28 field width left-aligns
    // each step name in 28 columns.
    bench::fillLargeShop(db, {}, [](const QString& step, qint64 ms) {
        out << QStringLiteral("  %1: %2 ms\n").arg(step, -28).arg(ms);
        out.flush();
    });
    out << "Total: " << total.elapsed() << " ms\n";

    out << "Consultas:\n";
    // Because 97 and 100000 share no factor, the 2000 codes 1 + (i*97) % 100000 are all different.
    // For example, i=0 gives 1, i=1 gives 98 and i=2 gives 195.
    timeLookup(db, QStringLiteral("produto por código de barras"),
               QStringLiteral("select * from PRODUTO where CODBARRAS = ?"), 2000,
               [](int i) { return QVariantList{bench::largeShopBarcode(1 + (i * 97) % 100000)}; });
    timeLookup(db, QStringLiteral("produto por código"), QStringLiteral("select * from PRODUTO where CODPROD = ?"),
               2000, [](int i) { return QVariantList{1 + (i * 97) % 100000}; });
    timeLookup(db, QStringLiteral("itens de uma venda"), QStringLiteral("select * from VENDAS where NRVENDA = ?"), 2000,
               [](int i) { return QVariantList{1010000 + (i * 131) % 333333}; });
    // Shift numbers run 1 + (i*13) % 2000, for example 1, 14, 27, and stay within 1..2000.
    timeLookup(db, QStringLiteral("total de um turno"),
               QStringLiteral("select sum(VLTOTALCOBRADO) from VENDAS where NRAFCAIXA = ?"), 200,
               [](int i) { return QVariantList{1 + (i * 13) % 2000}; });
    // The prefix cycles through "PRODUTO 00" to "PRODUTO 09", one per i % 10.
    timeLookup(db, QStringLiteral("primeiros 50 produtos por nome"),
               QStringLiteral("select first 50 * from PRODUTO where NMPROD starting with ? order by NMPROD"), 500,
               [](int i) { return QVariantList{QStringLiteral("PRODUTO 0%1").arg(i % 10)}; });

    // The products grid opens over the whole catalogue and reads one block.
    db.detach();
    // After the detach, the grid uses its own data module connection to the same file.
    data::DataModule dm(data::Role::Server);
    dm.connect(params);
    QElapsedTimer gridTimer;
    gridTimer.start();
    const std::unique_ptr<data::Dataset> products = dm.dataset(QStringLiteral("PRODUTO"));
    // fetchedCount after open gives the number of rows read just to show the grid.
    products->open();
    out << QStringLiteral("  abrir a grade de produtos: %1 ms, %2 linhas lidas\n")
               .arg(gridTimer.nsecsElapsed() / 1e6, 0, 'f', 1)
               .arg(products->fetchedCount());
    gridTimer.restart();
    // Moving ten rows past those already fetched makes the dataset read further. The second count
    // shows how many rows that read added.
    products->setCurrentRow(products->fetchedCount() + 10);
    out << QStringLiteral("  rolar a grade um bloco: %1 ms, %2 linhas lidas\n")
               .arg(gridTimer.nsecsElapsed() / 1e6, 0, 'f', 1)
               .arg(products->fetchedCount());
    return 0;
}
