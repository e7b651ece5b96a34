// Times the queries start-up runs before the login window (the reminders'
// counts and the registry checks) on a shop of 1,000,000 products with a long
// history of payables and receivables, against the same queries on a shop of
// demo size, and the low-stock count in its former unindexed form.
//
//   balcora-bench-startup DIR
//
// DIR keeps both databases between runs (built on the first run), so that
// several whole-process runs can be timed; each run prints its figures.
#include "large_shop.h"

#include "data/database_setup.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/data_module.h"
#include "startup/due_items.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

// Uses one transaction and one prepared statement per table, with CAP first and then CAR. In each
// table the first `history` rows are settled, with a balance of 0.00 and a due date 2 to 2001 days
// back. The last `open` rows are ABERTA with a balance of 10.00, due yesterday, today or tomorrow
// according to i % 3 - 1. Example with history 200: i = 201, 202 and 203 are due yesterday, today
// and tomorrow. The counter restarts for each table, so the retaining commit every 20,000 rows
// also counts per table, and the single commit at the end covers both.
void addAccounts(data::Database& db, int history, int open)
{
    data::Transaction tr(db);
    const QDate today = QDate::currentDate();
    for (const char* table : {"CAP", "CAR"}) {
        const bool payable = QByteArrayView(table) == "CAP";
        data::Statement st(
            tr, payable
                    ? QStringLiteral(
                          "insert into CAP (CODCAP, VLCAP, VLCOBRADO, SLDDEV, DESCRCAP, SITCAP, DTVENC, DTCAD, HRCAD, "
                          "USUARIO, NRAFCAIXA) values (?, 10, 10, ?, 'CONTA', ?, ?, ?, '08:00', 'adm', 0)")
                    : QStringLiteral(
                          "insert into CAR (CODCAR, VLCAR, VLCOBRADO, SLDDEV, DESCRCAR, SITCAR, DTVENC, DTCAD, HRCAD, "
                          "USUARIO, NRAFCAIXA) values (?, 10, 10, ?, 'CONTA', ?, ?, ?, '08:00', 'adm', 0)"));
        for (int i = 1; i <= history + open; ++i) {
            const bool isOpen = i > history;
            const QDate due = isOpen ? today.addDays(i % 3 - 1) : today.addDays(-(i % 2000) - 1);
            st.bindAll(
                {i, isOpen ? QStringLiteral("10.00") : QStringLiteral("0.00"),
                 isOpen ? QStringLiteral("ABERTA") : (payable ? QStringLiteral("PAGA") : QStringLiteral("QUITADA")),
                 due, due.addDays(-30)});
            st.execute();
            if (i % 20000 == 0)
                tr.commitRetaining();
        }
    }
    tr.commit();
}

// Every product monitored with a minimum of 10, a few of them below it.
void setMinimumStocks(data::Database& db, int products)
{
    data::Transaction tr(db);
    // Every product gets a minimum of 10. Codes that are multiples of 10 are marked 'Não' and all
    // the others 'Sim'.
    tr.execute(QStringLiteral("update PRODUTO set QTDESTMIN = 10, "
                              "MOSTRA_ESTQ_BAIXO = iif(mod(CODPROD, 10) = 0, 'Não', 'Sim')"));
    // The step is products / 10, with max guarding against mod by zero below 10 products. Example:
    // 300 products give step 30, so codes 1, 31, …, 271 end up with stock 3. All of these codes
    // end in 1 and are marked 'Sim', so 10 products fall below the minimum. With 1,000,000
    // products the step is 100,000 and the count is again 10.
    tr.execute(QStringLiteral("update PRODUTO set QTDESTATU = 3 where mod(CODPROD, ?) = 1"),
               {std::max(1, products / 10)});
    tr.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (1, 'LOJA', current_timestamp)"));
    // Adds the 'adm' login that measure looks up.
    tr.execute(QStringLiteral("insert into USUARIOS (CODUSER, NMCOMPLETO, TPUSER, LOGIN, SENHA, DTCAD, HRCAD, STATUS) "
                              "values (1, 'ADM', 'Administrador', 'adm', 'x', current_date, current_time, 'Ativo')"));
    tr.commit();
}

QString build(const QString& file, int products, int history)
{
    // An existing file is returned as it is, which is what lets later runs reuse the databases.
    if (QFileInfo::exists(file))
        return file;
    QElapsedTimer timer;
    timer.start();
    const data::ConnectionParams params{file, QStringLiteral("sysdba"), QString()};
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    data::Database db;
    db.attach(params);
    // The report callback throws away the per-step timings, and only the total is printed.
    bench::fillLargeShop(db, {products, 100, 10, 0}, [](const QString&, qint64) {});
    setMinimumStocks(db, products);
    addAccounts(db, history, 30);
    out << QStringLiteral("Base de %1 produtos criada em %2 s: %3\n")
               .arg(products)
               .arg(timer.elapsed() / 1000.0)
               .arg(file);
    out.flush();
    return file;
}

double ms(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// lowStock keeps the count returned by startup::countLowStockProducts.
struct Figures {
    double startupQueries = 0; // a fresh attachment, then every start-up query
    double lowStockBefore = 0; // the former unindexed low-stock count
    qint64 lowStock = 0;
};

Figures measure(const QString& file)
{
    Figures f;
    QElapsedTimer timer;
    // The timer starts before DataModule connects, so startupQueries includes attaching to the
    // database.
    timer.start();
    data::DataModule server(data::Role::Server);
    server.connect({file, QStringLiteral("sysdba"), QString()});
    data::Connection& db = server.connection();
    const QDate today = QDate::currentDate();
    db.queryValue(QStringLiteral("select first 1 CODUSER from USUARIOS where LOGIN = ?"), {QStringLiteral("adm")});
    startup::countDuePayables(db, today);
    startup::countDueReceivables(db, today);
    f.lowStock = startup::countLowStockProducts(db);
    for (const char* table : {"EMPRESA", "FORNECEDOR", "PRODUTO", "CLIENTE", "CADCAIXAS"})
        db.queryValue(QStringLiteral("select first 1 1 from %1").arg(QLatin1String(table)));
    f.startupQueries = ms(timer);

    timer.restart();
    // Runs after startupQueries has been taken, so this count is timed alone with the connection
    // already warm.
    db.queryValue(QStringLiteral("select count(*) from PRODUTO where QTDESTATU <= QTDESTMIN and MOSTRA_ESTQ_BAIXO = ?"),
                  {QStringLiteral("Sim")});
    f.lowStockBefore = ms(timer);
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        out << "uso: balcora-bench-startup PASTA\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    // The large shop has 1,000,000 products and 200,000 settled rows in each accounts table. The
    // demo shop has 300 products and 200 settled rows. Both get 30 open rows per table.
    const QString large = build(dir.filePath(QStringLiteral("startup-1m.fdb")), 1000000, 200000);
    const QString small = build(dir.filePath(QStringLiteral("startup-demo.fdb")), 300, 200);

    measure(small); // the engine's own start-up is not the shop's
    // The figures from the call above are discarded.
    const Figures demo = measure(small);
    const Figures big = measure(large);
    out << QStringLiteral("Consultas da partida, loja de demonstração: %1 ms (%2 produtos com estoque baixo)\n")
               .arg(demo.startupQueries, 0, 'f', 1)
               .arg(demo.lowStock);
    out << QStringLiteral("Consultas da partida, 1.000.000 de produtos: %1 ms (%2 produtos com estoque baixo)\n")
               .arg(big.startupQueries, 0, 'f', 1)
               .arg(big.lowStock);
    // Both sides come from runs taken after the warm-up call, so the ratio compares shop size
    // alone.
    out << QStringLiteral("Razão 1M / demonstração: %1\n").arg(big.startupQueries / demo.startupQueries, 0, 'f', 2);
    out << QStringLiteral("Estoque baixo sem índice (forma anterior), 1M: %1 ms\n").arg(big.lowStockBefore, 0, 'f', 1);
    return 0;
}
