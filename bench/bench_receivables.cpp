// Times the receivable settlement screen's list over 200,000 receivables of
// 5,000 customers: the rows of "Todos" opened with the grid's first block,
// and "Somar Tudo" over them.
//
//   balcora-bench-receivables fill FILE   a new server database with the receivables
//   balcora-bench-receivables run FILE    50 openings and sums: p50 and p95 of each, in ms
//
// Goal: p95 of opening and of "Somar Tudo" at most 200 ms each.
#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "finance/receivable_lists.h"
#include "large_shop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

QTextStream out(stdout);

constexpr int Receivables = 200000;
constexpr int Runs = 50;

// Every receivable the list shows; cancelled ones too, as "Todos" lists
// them and the sums leave them out.
data::SearchStatement everyReceivable()
{
    const QString source = QStringLiteral(" from CAR where SITCAR <> 'CANCELADA'");
    return {QStringLiteral("select *") + source + QStringLiteral(" order by CODCAR"),
            QStringLiteral("select count(*)") + source,
            {},
            source};
}

int fill(const data::ConnectionParams& params)
{
    QElapsedTimer timer;
    timer.start();
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    data::Database db;
    db.attach(params);
    data::Transaction tr(db);
    tr.execute(
        QStringLiteral(
            "execute block (n integer = ?) as declare i integer = 0; begin "
            "while (i < n) do begin "
            "insert into CAR (CODCAR, PARCELADO, NRPARC, QTDPARC, VLCAR, VLDESC, VLACRES, VLCOBRADO, VLPG, SLDDEV, "
            "DESCRCAR, TPDOC, NRDOC, CODCLI, NMCLI, SITCAR, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CANCELADO) "
            "values (:i + 1, 'Sim', mod(:i, 3) + 1, 3, 30, 0, 0, 30, case when mod(:i, 4) = 0 then 30 else 0 end, "
            "case when mod(:i, 4) = 0 then 0 else 30 end, 'VENDA CREDIÁRIO', 'Nº da Venda', :i / 3 + 1, "
            "mod(:i, 5000) + 1, 'CLIENTE ' || (mod(:i, 5000) + 1), case when mod(:i, 4) = 0 then 'FECHADA' "
            "when mod(:i, 101) = 0 then 'CANCELADA' else 'ABERTA' end, dateadd(mod(:i, 365) day to date '2026-01-01'), "
            "'2025-12-01', '10:00:00', 'maria', 1, case when mod(:i, 101) = 0 and mod(:i, 4) <> 0 then 1 end); "
            "i = i + 1; end end"),
        {Receivables});
    tr.commit();
    out << "Filled " << Receivables << " receivables in " << timer.elapsed() << " ms\n";
    return 0;
}

int run(const data::ConnectionParams& params)
{
    data::DataModule server(data::Role::Server);
    server.connect(params);
    const data::SearchStatement rows = everyReceivable();
    std::vector<double> opening;
    std::vector<double> sums;
    finance::ReceivableTotals totals;
    for (int i = 0; i < Runs; ++i) {
        const std::unique_ptr<data::Dataset> list = server.dataset(QStringLiteral("CAR"));
        QElapsedTimer timer;
        timer.start();
        list->setQuery(rows.select, rows.params);
        opening.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        totals = finance::receivableTotals(server.connection(), rows);
        sums.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const bench::Percentiles o = bench::percentiles(opening);
    const bench::Percentiles s = bench::percentiles(sums);
    out << "opening (first rows): p50 " << o.p50 << " ms, p95 " << o.p95 << " ms\n";
    out << "Somar Tudo: p50 " << s.p50 << " ms, p95 " << s.p95 << " ms (due " << totals.due.units() / 10000 << ")\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("fill") && args[1] != QLatin1String("run"))) {
        out << "usage: balcora-bench-receivables fill|run FILE\n";
        return 2;
    }
    const data::ConnectionParams params = bench::serverParams(args[2]);
    return args[1] == QLatin1String("fill") ? fill(params) : run(params);
}
