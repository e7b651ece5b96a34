// Times the profit and products-sold reports over a month of a busy shop:
// 200,000 sale rows in May (50,000 sales of four items, a third of them by
// card with the card fee on their accounts), 3,000 products of which a third
// were adjusted twice, and 50,000 rows of April around them.
//
//   balcora-bench-reports fill FILE     a new server database (and FILE.local, the terminal's)
//   balcora-bench-reports profit FILE   the detailed profit report of May
//   balcora-bench-reports sold FILE     the products sold in May, kept in the terminal's table
//
// Each run repeats its report five times and prints every time and the
// median; a benchmark runner can also take whole-process figures.
//
// Goals: 2 s for the profit report, 1 s for the products sold.
#include "data/connection.h"
#include "data/database.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "reports/products_sold_report.h"
#include "reports/profit_report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

QTextStream out(stdout);

constexpr int Products = 3000;
constexpr int MayRows = 200000;
constexpr int AprilRows = 50000;

void fillShop(data::Transaction& tr)
{
    tr.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, TEL, DTCAD) "
                              "values (1, 'LOJA', 'RUA A', '1', 'CENTRO', '12.345.678/0001-95', '1', '1', "
                              "current_timestamp)"));
    tr.execute(QStringLiteral(
                   "execute block (n integer = ?) as declare i integer = 1; begin while (i <= n) do begin "
                   "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, VLCOMPRA, VLTC, "
                   "VLVENDA, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, "
                   "SOMAACRESAPLIC, VLDESC, PCTDESC, TEMAJUSTE) values (:i, 7890000000000 + :i, 'PRODUTO ' || :i, "
                   "'UN', 10, 1, 6, 6, 10, 40, 4, '2024-01-01 09:00', 'adm', 0, 0, 0, 0, 0, 0, 0, "
                   "case when mod(:i, 3) = 0 then 1 end); "
                   "if (mod(:i, 3) = 0) then begin "
                   "insert into HISTPROD (CODCAD, CODPROD, NMPROD, VLCOMP_ANT, VLCT_ANT, VLCOMP_NV, VLCT_NV, "
                   "VLV_TB1_NV, VLV_TB2_NV, VLV_TB3_NV, DTNV, HRNV, USUARIONV) values (:i * 2, :i, 'PRODUTO', 4, 4, 5, "
                   "5, 10, 10, 10, '2024-04-15', '08:00', 'adm'); "
                   "insert into HISTPROD (CODCAD, CODPROD, NMPROD, VLCOMP_ANT, VLCT_ANT, VLCOMP_NV, VLCT_NV, "
                   "VLV_TB1_NV, VLV_TB2_NV, VLV_TB3_NV, DTNV, HRNV, USUARIONV) values (:i * 2 + 1, :i, 'PRODUTO', 5, "
                   "5, 6, 6, 10, 10, 10, '2024-05-15', '08:00', 'adm'); end "
                   "i = i + 1; end end"),
               {Products});
}

// Rows `first`..`first + n - 1`, four to a sale, spread over `days` days
// from `start`; every third sale by card, with an account of its own.
void fillSales(data::Transaction& tr, int first, int n, const QDate& start, int days)
{
    tr.execute(QStringLiteral(
                   "execute block (f integer = ?, n integer = ?, first_day date = ?, days integer = ?) as "
                   "declare i integer = 0; declare r integer; declare sale integer; declare p integer; "
                   "declare d date; declare card numeric(18,2); begin while (i < n) do begin "
                   "r = f + i; sale = r / 4 + 1; p = mod(r * 7919, 3000) + 1; "
                   "d = first_day + mod(sale, days); card = case when mod(sale, 3) = 0 then 40 else 0 end; "
                   "insert into VENDAS (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, NMGRUPO, QTD, VLPROD, "
                   "VLSUBTOTAL, VL_UNIT_DESC, VL_TOT_DESC, VL_TOT_ACRES, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, "
                   "USUARIO, NRAFCAIXA, VLPGDIN, VLPGCARTAO, CODHIST, CANCELADO) values (:r, :sale, "
                   "7890000000000 + :p, :p, 'PRODUTO ' || :p, 'UN', 'GRUPO ' || mod(:p, 20), 1, 10, 10, 0, "
                   "case when mod(:r, 10) = 0 then 1 else 0 end, 0, case when mod(:r, 10) = 0 then 9 else 10 end, "
                   "case when :card > 0 then 'Cartão' else 'Dinheiro' end, :d, '10:00', 'maria', "
                   "datediff(day from date '2024-01-01' to :d) * 2 + mod(:sale, 2), 40 - :card, :card, "
                   "case when mod(:p, 3) = 0 and mod(:r, 2) = 0 then :p * 2 end, "
                   "case when mod(:r, 101) = 0 then 1 end); "
                   "if (mod(r, 4) = 0 and card > 0) then "
                   "insert into CAR (CODCAR, VLCAR, VLDESC, VLCOBRADO, DESCRCAR, TPDOC, NRDOC, SITCAR, DTVENC, DTCAD, "
                   "HRCAD, USUARIO, NRAFCAIXA) values (:sale, 40, 1.2, 40, 'VENDA NO CARTÃO', 'VENDA', :sale, "
                   "'ABERTA', :d + 30, :d, '10:00', 'maria', 1); "
                   "i = i + 1; end end"),
               {first, n, start, days});
}

int fill(const data::ConnectionParams& server, const data::ConnectionParams& local)
{
    QElapsedTimer timer;
    timer.start();
    data::createMigratedDatabase(server, data::SchemaKind::Server);
    data::createMigratedDatabase(local, data::SchemaKind::Local);
    data::Database db;
    db.attach(server);
    data::Transaction tr(db);
    fillShop(tr);
    fillSales(tr, 0, AprilRows, QDate(2024, 4, 1), 30);
    fillSales(tr, AprilRows, MayRows, QDate(2024, 5, 1), 31);
    tr.commit();
    out << "Filled in " << timer.elapsed() << " ms\n";
    return 0;
}

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || !QStringList{"fill", "profit", "sold"}.contains(args[1])) {
        out << "usage: balcora-bench-reports fill|profit|sold FILE\n";
        return 2;
    }
    const QString file = QFileInfo(args[2]).absoluteFilePath();
    const data::ConnectionParams serverParams{file, QStringLiteral("sysdba"), QString()};
    const data::ConnectionParams localParams{file + QStringLiteral(".local"), QStringLiteral("sysdba"), QString()};
    if (args[1] == QLatin1String("fill"))
        return fill(serverParams, localParams);

    data::Connection server(data::Role::Server);
    server.open(serverParams);
    data::Connection local(data::Role::Local);
    local.open(localParams);
    reports::SalesFilter may;
    may.kind = reports::SalesFilter::Kind::Period;
    may.from = QDate(2024, 5, 1);
    may.to = QDate(2024, 5, 31);
    const reports::ShopTextHeader shop = reports::readShopTextHeader(server);

    // The processor time too: on a shared machine the wall clock also counts
    // the time other programs had the processor.
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t started = std::clock();
        QString figures;
        if (args[1] == QLatin1String("profit")) {
            const reports::ProfitReport r = reports::analyseProfit(server, may, shop, {});
            figures = QStringLiteral("%1 linhas, lucro %2")
                          .arg(r.text.count(QLatin1Char('\n')) + 1)
                          .arg(r.text.section(QLatin1Char('\n'), -1).trimmed());
        } else {
            const reports::ProductsSold sold = reports::sumProductsSold(server, may);
            reports::keepProductsSold(local, sold);
            figures = QStringLiteral("%1 produtos, %2 linhas de texto")
                          .arg(sold.products.size())
                          .arg(reports::productsSoldText(shop, may, sold).size());
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(1000.0 * static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
        out << args[1] << ": " << QString::number(times.back(), 'f', 1) << " ms, processor "
            << QString::number(cpu.back(), 'f', 1) << " ms (" << figures << ")\n";
    }
    out << args[1] << " median: " << QString::number(median(times), 'f', 1) << " ms, processor "
        << QString::number(median(cpu), 'f', 1) << " ms\n";
    return 0;
}
