// Times a checkout scan at the sale screen, as the cashier sees it: the
// barcode typed into the code field and Enter, until the item's line is in
// the grid (the screen shown offscreen, its pending events handled). Runs on
// the databases `balcora-bench-checkout-scan fill` builds (1,000,000
// products):
//
//   balcora-bench-checkout-screen SERVER LOCAL.FDB [SALES] [ITEMS]
//
// SALES sales (10) of ITEMS different products each (200), cancelled with F8
// when full. The figures are given for the whole run and for the scans that
// bring the 1st, the 50th and the last item (and the ten before each), so a
// scan that grows with the sale shows, and apart the run's first scan (the
// statements the later scans reuse are prepared there). SERVER is a file (embedded engine) or
// host:path (password in BALCORA_BENCH_PASSWORD).
#include "checkout_terminal.h"
#include "large_shop.h"

#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "forms/screen_catalog.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "pos/sale_databases.h"
#include "pos/ui/tfvendas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <map>
#include <set>

namespace {

QTextStream out(stdout);

constexpr int Products = 1000000;

QString figures(const std::vector<double>& ms)
{
    const bench::Percentiles p = bench::percentiles(ms);
    return QStringLiteral("p50 %1 ms, p95 %2 ms (%3 leituras)")
        .arg(p.p50, 0, 'f', 3)
        .arg(p.p95, 0, 'f', 3)
        .arg(ms.size());
}

int run(const data::ConnectionParams& serverAt, const data::ConnectionParams& localAt, int sales, int items)
{
    bench::CheckoutTerminal terminal(serverAt, localAt);
    data::Connection& server = terminal.server;
    data::Connection& local = terminal.local;
    platform::Session& session = terminal.session;
    cash::CashRegisterStatus& status = terminal.status;
    pos::SaleDatabases& databases = terminal.databases;
    const QTemporaryDir& root = terminal.root;
    platform::testing::RecordingMessageService messages;
    platform::testing::ScriptedRights rights;
    forms::ScreenCatalog screens(messages);
    pos::TFVendas screen(pos::SaleScreenContext{
        .services = {messages, rights, session, nullptr},
        .session = session,
        .screens = screens,
        .databases = databases,
        .cash = status,
        .root = platform::InstallRoot(root.path()),
        .clock = [] { return QDateTime::currentDateTime(); },
        .menusEnabled = {},
        .choosePriceTable = [](QWidget*) { return std::optional<pos::PriceTable>(pos::PriceTable::I); },
        .chooseSearchMode = {},
        .readScaleLabel = {},
        .askQuantity = {},
    });
    screen.show();
    QApplication::processEvents();
    auto* code = screen.findChild<QLineEdit*>(QStringLiteral("edLocProd"));
    auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("JvDBGrid1"));
    auto* start = screen.findChild<QPushButton*>(QStringLiteral("btInserir"));

    QRandomGenerator random(20260310);
    std::vector<double> all;
    std::map<int, std::vector<double>> byItem; // 1, 50, items: the scans bringing that item and the nine before
    const int marks[] = {1, 50, items};
    double first = 0;
    QElapsedTimer timer;
    for (int s = 0; s < sales; ++s) {
        QTest::mouseClick(start, Qt::LeftButton);
        QApplication::processEvents();
        std::set<int> sold;
        for (int i = 1; i <= items; ++i) {
            int product = 0;
            do
                product = 1 + int(random.bounded(Products));
            while (!sold.insert(product).second);
            const QString barcode = bench::largeShopBarcode(product);
            timer.start();
            QTest::keyClicks(code, barcode);
            QTest::keyClick(code, Qt::Key_Return);
            QApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (grid->rowCount() != i || grid->item(i - 1, 0)->text() != barcode) {
                out << "item não mostrado: " << barcode << " "
                    << (messages.shown().isEmpty() ? QString() : messages.shown().last().text) << "\n";
                return 1;
            }
            all.push_back(ms);
            if (all.size() == 1)
                first = ms;
            for (const int mark : marks)
                if (i <= mark && i > mark - 10)
                    byItem[mark].push_back(ms);
        }
        messages.queueAnswer(true);
        QTest::keyClick(code, Qt::Key_F8);
        QApplication::processEvents();
        if (grid->rowCount() != 0) {
            out << "venda não cancelada\n";
            return 1;
        }
    }
    out << QStringLiteral("leitura na tela de vendas (teclas até a linha na grade), %1 vendas de %2 itens\n")
               .arg(sales)
               .arg(items);
    out << QStringLiteral("  todas: %1\n").arg(figures(all));
    for (const int mark : marks)
        out << (mark == 1 ? QStringLiteral("  item 1: %1\n")
                          : QStringLiteral("  itens %1 a %2: %3\n").arg(mark - 9).arg(mark))
                   .arg(figures(byItem[mark]));
    out << QStringLiteral("  primeira leitura após abrir a tela: %1 ms\n").arg(first, 0, 'f', 3);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out << "uso: balcora-bench-checkout-screen SERVIDOR LOCAL.FDB [VENDAS] [ITENS]\n";
        return 2;
    }
    const data::ConnectionParams local{QFileInfo(args[2]).absoluteFilePath(), QStringLiteral("sysdba"), QString()};
    return run(bench::serverParams(args[1]), local, args.value(3, QStringLiteral("10")).toInt(),
               args.value(4, QStringLiteral("200")).toInt());
}
