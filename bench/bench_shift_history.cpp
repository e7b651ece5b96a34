// Times the shift history over 5,000 closed shifts: the screen opened with
// the grid's first rows, and "Todos" reading and counting every shift.
//
//   balcora-bench-shift-history fill FILE   a new server database with the shifts
//   balcora-bench-shift-history run FILE    30 openings and 30 "Todos": p50 and p95 of each, in ms
//
// Goal: p95 of opening at most 200 ms.
#include "cash/ui/tflocafcaixa.h"
#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "large_shop.h"
#include "platform/message_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>

namespace {

QTextStream out(stdout);

constexpr int Shifts = 5000;
constexpr int Runs = 30;

// Writes each message's text to stdout instead of showing a dialog. ask always answers false, so
// every question the screen asks gets a no and the run never blocks.
class SilentMessages final : public platform::MessageService {
public:
    void show(platform::MessageIcon, const QString&, const QString& text) override { out << text << "\n"; }
    bool ask(platform::MessageIcon, const QString&, const QString&, platform::DefaultButton) override { return false; }
};

// A single execute block inserts Shifts rows with i from 0. The register is 'CAIXA 0' || mod(i,
// 4), giving CAIXA 00 to CAIXA 03, and the date advances one day every four rows, so the four
// registers share each day. Example: i = 5 gives COD_AFCAIXA 6 on CAIXA 01, dated day 1 after the
// start. VL_FECH varies with mod(i, 977).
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
            "insert into AFCAIXA (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, VL_ABERT, LOGIN_ABERT, DT_FECH, HR_FECH, "
            "VL_FECH, LOGIN_FECH, VLDINHEIRO, VLFIADO, VL_CARTOES, VL_TOT_VENDAS, VL_ENTR, VL_SAIDAS, SLD_LANC_CAIXA, "
            "VL_FAT_DIN, VL_FAT_TOT) values (:i + 1, 'CAIXA 0' || mod(:i, 4), "
            "dateadd(:i / 4 day to date '2020-01-01'), '08:00:00', 100, 'ana', "
            "dateadd(:i / 4 day to date '2020-01-01'), '18:00:00', 100 + mod(:i, 977), 'ana', 500, 200, 300, "
            "1000, 50, 20, 30, 500, 1000); i = i + 1; end end"),
        {Shifts});
    tr.commit();
    out << "Filled " << Shifts << " closed shifts in " << timer.elapsed() << " ms\n";
    return 0;
}

int run(const data::ConnectionParams& params)
{
    data::DataModule server(data::Role::Server);
    server.connect(params);
    SilentMessages messages;
    // These are the four names that fill writes.
    const QStringList registers{QStringLiteral("CAIXA 00"), QStringLiteral("CAIXA 01"), QStringLiteral("CAIXA 02"),
                                QStringLiteral("CAIXA 03")};
    std::vector<double> opening;
    std::vector<double> all;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A new screen is built on every run, so each opening is timed from construction,
        // including the first read of its grid.
        cash::TFLocAfCaixa screen(messages, server.dataset(QStringLiteral("AFCAIXA")), registers);
        screen.show();
        // processEvents lets the show and any queued work finish before the opening time is taken.
        QApplication::processEvents();
        opening.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // The button is looked up by its object name. The second timing covers only the click and
        // the events it queues.
        screen.findChild<QPushButton*>(QStringLiteral("btTodos"))->click();
        QApplication::processEvents();
        all.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const bench::Percentiles o = bench::percentiles(opening);
    const bench::Percentiles a = bench::percentiles(all);
    out << "opening: p50 " << o.p50 << " ms, p95 " << o.p95 << " ms\n";
    out << "Todos (" << Shifts << " shifts read and counted): p50 " << a.p50 << " ms, p95 " << a.p95 << " ms\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before QApplication is constructed, because the platform plugin is chosen there. With
    // offscreen, widgets can be created and shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("fill") && args[1] != QLatin1String("run"))) {
        out << "usage: balcora-bench-shift-history fill|run FILE\n";
        return 2;
    }
    // serverParams takes either a file path or a server connection string.
    const data::ConnectionParams params = bench::serverParams(args[2]);
    return args[1] == QLatin1String("fill") ? fill(params) : run(params);
}
