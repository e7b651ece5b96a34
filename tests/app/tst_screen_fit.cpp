// Every screen the program registers, opened the way the shop's monitors show
// it: the window fits the screen (1366×768; 1024×768 for the checkout and the
// cash screens) and every button it shows lies where it can be clicked.
#include "app/app_fixture.h"
#include "app/menu_screen_registry.h"
#include "app/sync_screen_registry.h"
#include "app/tfprinc.h"
#include "cash/ui/cash_searches.h"
#include "cash/ui/shift_history_screens.h"
#include "catalogue/ui/catalogue_screens.h"
#include "catalogue/ui/catalogue_searches.h"
#include "finance/ui/finance_screens.h"
#include "maintenance/ui/maintenance_screens.h"
#include "forms/search_screen_registry.h"
#include "platform/db_credentials.h"
#include "platform/ini_file.h"
#include "platform/server_status.h"
#include "platform/testing/fake_machine_identity.h"
#include "platform/testing/fake_reachability_probe.h"
#include "pos/discount_mode.h"
#include "pos/ui/pos_screens.h"
#include "purchasing/ui/purchasing_screens.h"
#include "reports/ui/reports_screens.h"
#include "returns/ui/returns_screens.h"
#include "startup/database_connector.h"
#include "startup/local_sync.h"
#include "startup/startup_context.h"
#include "startup/ui/update_screens.h"
#include "stock/ui/stock_screens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QHostAddress>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTimer>

namespace {

const QString CashRegister = QStringLiteral("CAIXA 'A'");

// The two monitors the shops run, side by side.
const QRect Wide(0, 0, 1366, 768);
const QRect Narrow(1366, 0, 1024, 768);

const QString SaleScreen = QStringLiteral("TFVendas");
// Opened only from the sale screen, for the sale it has open.
const QString FinishingScreen = QStringLiteral("TFFinaVenda");
// Opened only from a screen with something to discount.
const QString DiscountScreen = QStringLiteral("TFDesconto");

// Screens the till operator works in, on the smaller monitor too.
const QStringList CheckoutScreens{SaleScreen,
                                  QStringLiteral("TFFinaVenda"),
                                  QStringLiteral("TFDesconto"),
                                  QStringLiteral("TFAbertCaixa"),
                                  QStringLiteral("TFFechCaixa"),
                                  QStringLiteral("TFCadLancCaixa"),
                                  QStringLiteral("TFLocLancCaixa"),
                                  QStringLiteral("TFDefCaixas"),
                                  QStringLiteral("TFCadCaixas")};

// A screen with one thing to discount, as the sale's selected item is.
class DiscountHost final : public QWidget, public pos::DiscountCaller {
public:
    using QWidget::QWidget;

    // Each call returns a new mode whose setup is default-constructed and whose apply returns
    // Close for any request, so the discount screen has a caller to work for without any sale data
    // behind it.
    std::unique_ptr<pos::DiscountMode> discountMode() override
    {
        class AnyDiscount final : public pos::DiscountMode {
        public:
            pos::DiscountSetup setup() const override { return {}; }
            pos::DiscountNext apply(const pos::DiscountRequest&, platform::MessageService&) override
            {
                return pos::DiscountNext::Close;
            }
        };
        return std::make_unique<AnyDiscount>();
    }
};

// Its synchronize does nothing, so the startup context handed to the registrations carries a local
// sync that never performs work.
class NoLocalSync final : public startup::LocalSync {
public:
    void synchronize(startup::MirrorDisplay&) override {}
};

// The whole program's screens over a shop with an open shift, as the program
// registers them, with the main window on one of the two monitors.
class ShopScreens {
public:
    // Members are built in declaration order: f first (it is declared before the private members),
    // then localFile, machine, probe, connector, localSync, context, searches. That order lets
    // connector and context use f.root, f.messages and the others, and lets context hold the
    // members declared before it.
    ShopScreens()
        : machine(QStringLiteral("caixa01"), {QHostAddress(QStringLiteral("127.0.0.1"))}),
          connector(f.root, platform::DbCredentials::read(f.root), [] { return false; }),
          context{f.root,     QStringLiteral(BALCORA_VERSION),
                  f.messages, machine,
                  probe,      f.monitor,
                  f.session,  connector,
                  localSync,  f.server,
                  f.local,    [] { return true; },
                  [] {},      [] { return QDate::currentDate(); },
                  {}}
    {
        // The local database is a fresh copy of the template in a temporary directory, and f.local
        // connects to that copy with the third credential field left empty.
        test_support::copyTemplateDatabase(data::SchemaKind::Local,
                                           localFile.filePath(QStringLiteral("STANDALONE.FDB")));
        f.local.connect({localFile.filePath(QStringLiteral("STANDALONE.FDB")), QStringLiteral("sysdba"), {}});
        // The register, the open shift and the company rows are written before login and before
        // any screen is registered or opened.
        openShift();
        // The fixture's services keep a pointer to this member, so it stays valid only while this
        // ShopScreens lives.
        f.services.searches = &searches;
        f.logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));

        auto& screens = f.screens;
        // Every registration below adds to the same registry, f.screens; everyScreenFits_data
        // takes its rows from that registry's names, so each screen added here is checked.
        app::registerProgramScreens(screens, f.services, context);
        app::registerSyncScreens(screens, f.services, context);
        const auto services = f.services.screenServices();
        catalogue::addCatalogueSearches(screens, searches, f.server, f.local, services);
        catalogue::addCatalogueScreens(screens, f.server, services);
        cash::addCashSearches(screens, searches, f.server, services);
        cash::addShiftHistoryScreens(screens, f.server, services);
        // It captures this and reads f.settings on each call, so it can only be called while this
        // ShopScreens lives.
        const auto serverOnline = [this] { return platform::serverOnline(f.settings); };
        finance::addFinanceScreens(screens, searches, f.server, services,
                                   {f.cashRegister, serverOnline, [](const QStringList&, QWidget*) {}});
        pos::addPosScreens(screens, searches, f.server, services);
        returns::addReturnsScreens(screens, f.server, f.local, f.root, services, f.cashRegister, serverOnline,
                                   *f.services.fiscal);
        purchasing::addPurchasingScreens(screens, f.server, f.root, services, f.cashRegister);
        stock::addStockScreens(screens, f.server, services);
        maintenance::addMaintenanceScreens(screens,
                                           {f.server, f.local, f.root, f.session, f.messages, f.rights, [] {}});
        startup::addUpdateScreens(screens, startup::updateScreenContext(
                                               f.root, f.messages, QStringLiteral(BALCORA_VERSION), f.monitor, [] {}));
        reports::addReportScreens(screens, f.server, f.local, f.root, services);
    }

    // The window is moved to the monitor's top-left corner before showMaximized, so it maximizes
    // on that monitor. The caller owns the returned window, and each test function drops it when
    // it ends.
    std::unique_ptr<app::TFPrinc> mainWindowOn(const QRect& monitor)
    {
        auto window = std::make_unique<app::TFPrinc>(f.services);
        window->move(monitor.topLeft());
        window->showMaximized();
        window->refreshCashRegisterState();
        return window;
    }

    AppFixture f;

private:
    // QVERIFY inside this void helper returns only from openShift on failure: the test is marked
    // failed, but the constructor goes on.
    void openShift()
    {
        // The register name goes into the configuration file and into both the register row and
        // the open-shift row (code 7, opened today), so all three carry the same name.
        platform::IniFile config(f.root.configZozIni());
        config.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
        QVERIFY(config.save());
        auto& db = f.server.connection();
        db.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (next value for CADCAIXAS, ?)"),
                   {CashRegister});
        db.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, DT_ABERT, NM_CAIXA) values (?, ?, ?)"),
                   {7, QDate::currentDate(), CashRegister});
        db.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (next value for EMPRESA, "
                                  "'MERCADINHO', current_timestamp)"));
    }

    // Holds the local database copy; the directory and the copy are deleted when ShopScreens is
    // destroyed.
    QTemporaryDir localFile;
    platform::testing::FakeMachineIdentity machine;
    platform::testing::FakeReachabilityProbe probe;
    startup::FirebirdConnector connector;
    NoLocalSync localSync;
    startup::StartupContext context;
    forms::SearchScreenRegistry searches;
};

// Where a button can be clicked: a button in a scrolled area is reached by
// scrolling, so it is the area that must lie inside the window.
QWidget* reachableThrough(QWidget* button, QWidget* window)
{
    // Walks up from the button's parent to the window, stopping before the window itself. Each
    // scroll area whose viewport contains the button replaces the previous pick, so the outermost
    // such area wins. Example: a button in an inner scroll area that sits inside an outer one
    // yields the outer area. With no scroll area, the button itself is returned.
    QWidget* outermost = button;
    for (QWidget* w = button->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
            area && button != area && area->viewport()->isAncestorOf(button))
            outermost = area;
    return outermost;
}

// Lists each button shown in this window whose reachable rectangle, mapped into window
// coordinates, is empty or not wholly inside the window. Example: in a 1024-wide window, a button
// at x 1000 that is 40 wide ends at 1039 and is listed as its name, its text and "at 1000,y 40×h".
QStringList buttonsOutside(QWidget* window)
{
    QStringList outside;
    const QRect inside = window->rect();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Buttons hidden within this window are skipped. So are buttons whose top-level window is
        // another one, such as a dialog opened from this window.
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        QWidget* reached = reachableThrough(button, window);
        const QRect at(reached->mapTo(window, QPoint(0, 0)), reached->size());
        if (!inside.contains(at) || at.isEmpty())
            outside << QStringLiteral("%1 \"%2\" at %3,%4 %5×%6")
                           .arg(button->objectName(), button->text())
                           .arg(at.x())
                           .arg(at.y())
                           .arg(at.width())
                           .arg(at.height());
    }
    return outside;
}

// The size is the frame geometry, title bar and borders included, so it is compared against the
// whole monitor.
struct Measured {
    QString className;
    QSize size;
    QStringList buttonsOutside;
};

// Dialogs end through done(Rejected), so an exec() loop they run returns to its caller; other
// windows are simply closed.
void closeWindow(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

// Opens `open` and measures the first window it shows, then closes every
// window it opened. `inside` runs on that first window before it is measured.
std::optional<Measured> measureOpening(const std::function<void()>& open,
                                       const std::function<void(QWidget*)>& inside = {})
{
    // Only top-level widgets absent from this snapshot count as opened by `open`.
    const QWidgetList before = QApplication::topLevelWidgets();
    std::optional<Measured> measured;
    QList<QPointer<QWidget>> opened;
    // A 20 ms poll is used because `open` may block in a modal exec(); the timer still fires
    // inside that nested loop.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible() || opened.contains(w))
                continue;
            opened << w;
            // Only the first new visible window is measured; each later one is closed as soon as
            // it is seen. A single window is handled per tick.
            if (!measured) {
                // The poll is stopped while `inside` runs, because `inside` may itself open
                // windows or nest another measureOpening, whose windows this outer poll must not
                // claim or close.
                poll.stop();
                if (inside)
                    inside(w);
                measured = Measured{QString::fromLatin1(w->metaObject()->className()), w->frameGeometry().size(),
                                    buttonsOutside(w)};
                poll.start();
            }
            closeWindow(w);
            return;
        }
    });
    poll.start();
    open();
    // Returns at once if `open` was a modal exec() that the poll has already rejected. Otherwise
    // it waits up to 5000 ms, and measured stays empty if nothing appeared.
    QTest::qWaitFor([&] { return measured.has_value(); }, 5000);
    // QPointer turns null for windows already deleted, so only opened windows that still exist and
    // are visible get closed here.
    for (const QPointer<QWidget>& w : opened)
        if (w && w->isVisible())
            closeWindow(w);
    return measured;
}

} // namespace

class TstScreenFit : public QObject {
    Q_OBJECT

private:
    // Built once in initTestCase and shared by every row, then reset in cleanupTestCase, before
    // the QApplication in main is destroyed.
    std::unique_ptr<ShopScreens> shop;

private Q_SLOTS:
    void initTestCase()
    {
        // Confirms that the offscreen platform configured in main gives each monitor an available
        // geometry equal to its rectangle; the size limits below depend on it.
        for (const QRect& monitor : {Wide, Narrow}) {
            const QScreen* screen = QGuiApplication::screenAt(monitor.center());
            QVERIFY(screen);
            QCOMPARE(screen->availableGeometry(), monitor);
        }
        shop = std::make_unique<ShopScreens>();
    }
    void cleanupTestCase() { shop.reset(); }

    // One row per screen the program registers, so a screen added later is
    // checked as soon as it is registered.
    void everyScreenFits_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QRect>("monitor");
        for (const QString& name : shop->f.screens.names()) {
            const bool checkout = CheckoutScreens.contains(name);
            // Checkout screens are measured against the 1024×768 monitor, all others against
            // 1366×768.
            QTest::newRow(qPrintable(name)) << name << (checkout ? Narrow : Wide);
        }
    }
    void everyScreenFits()
    {
        QFETCH(QString, screen);
        QFETCH(QRect, monitor);
        // Each row gets its own main window on the chosen monitor; it is destroyed when the row
        // ends.
        const auto mainWindow = shop->mainWindowOn(monitor);
        auto& catalog = shop->f.screens;
        std::optional<Measured> measured;
        if (screen == DiscountScreen) {
            // The discount screen is opened with a DiscountHost, a child of the main window, as
            // its caller.
            DiscountHost host(mainWindow.get());
            measured = measureOpening([&] { catalog.open({screen, &host}); });
        } else if (screen == FinishingScreen) {
            std::optional<Measured> inner;
            measureOpening(
                [&] {
                    catalog.open({SaleScreen, mainWindow.get()});
                },
                [&](QWidget* sale) { inner = measureOpening([&] {
                                         catalog.open({screen, sale});
                                     }); });
            measured = inner;
        } else {
            measured = measureOpening([&] { catalog.open({screen, mainWindow.get()}); });
        }
        // When no window appeared, the texts the fixture reports as shown are printed to explain
        // why.
        QVERIFY2(measured, qPrintable(shop->f.shownTexts().join(QLatin1Char('\n'))));
        QVERIFY2(measured->size.width() <= monitor.width() && measured->size.height() <= monitor.height(),
                 qPrintable(QStringLiteral("%1 is %2×%3")
                                .arg(measured->className)
                                .arg(measured->size.width())
                                .arg(measured->size.height())));
        QVERIFY2(measured->buttonsOutside.isEmpty(), qPrintable(measured->buttonsOutside.join(QStringLiteral("; "))));
    }

    // Opening "Grade" keeps the registry within the monitor, its fields and buttons reachable.
    void registryFitsWithItsGridOpen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("products") << QStringLiteral("TFCadProduto");
        QTest::newRow("customers") << QStringLiteral("TFCadCliente");
    }
    void registryFitsWithItsGridOpen()
    {
        QFETCH(QString, screen);
        const auto mainWindow = shop->mainWindowOn(Wide);
        bool gridShown = false;
        const std::optional<Measured> measured = measureOpening(
            [&] {
                shop->f.screens.open({screen, mainWindow.get()});
            },
            [&](QWidget* window) {
                // A QVERIFY failure here returns only from this lambda, so measuring still goes
                // on; the failure is reported in the test.
                auto* bar = window->findChild<QToolButton*>(QStringLiteral("btGrade"));
                QVERIFY(bar);
                bar->setChecked(true);
                // Read after checking the toggle, so it records whether checking the grid button
                // made the grid visible before the window was measured.
                gridShown = window->findChild<QTableView*>(QStringLiteral("dbgDados"))->isVisible();
            });
        QVERIFY(measured);
        QVERIFY(gridShown);
        QVERIFY2(measured->size.width() <= Wide.width() && measured->size.height() <= Wide.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(measured->size.width()).arg(measured->size.height())));
        QVERIFY2(measured->buttonsOutside.isEmpty(), qPrintable(measured->buttonsOutside.join(QStringLiteral("; "))));
    }

    // The captions and values of the status bar read whole on the smaller monitor.
    void statusBarReadsWholeAtTheNarrowMonitor()
    {
        const auto window = shop->mainWindowOn(Narrow);
        // Waits until maximizing has given the window the narrow monitor's full 1024 width.
        QTRY_COMPARE(window->width(), Narrow.width());
        const auto clipped = [&window] {
            QStringList texts;
            for (int i = 0; i < app::TFPrinc::PanelCount; ++i) {
                const QLabel* panel = window->statusPanel(static_cast<app::TFPrinc::Panel>(i));
                const QRect at(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
                // A panel counts as clipped when it is hidden, narrower or shorter than its size
                // hint, or not wholly inside the window.
                if (!panel->isVisible() || panel->width() < panel->sizeHint().width() ||
                    panel->height() < panel->sizeHint().height() || !window->rect().contains(at))
                    texts << panel->text();
            }
            return texts;
        };
        // Retried until the list is empty, which leaves time for the layout to settle after
        // maximizing.
        QTRY_COMPARE(clipped(), QStringList());
    }
};

int main(int argc, char* argv[])
{
    // The offscreen platform with the two monitors, described in a file it reads.
    QTemporaryDir dir;
    // The temporary directory and its file live until main returns, after the tests have run.
    const QString config = dir.filePath(QStringLiteral("monitors.json"));
    QFile file(config);
    // Without the file, the platform could not describe the two monitors, so the run ends with
    // exit code 1.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const auto screen = [](const char* name, const QRect& r) {
        return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "logicalDpi": 96, )"
                              R"("logicalBaseDpi": 96, "dpr": 1})")
            .arg(QLatin1String(name))
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    };
    // Example: the Wide entry reads {"name": "Wide", "x": 0, "y": 0, "width": 1366, "height": 768,
    // ...}, with 96 dpi and a device pixel ratio of 1 for both screens.
    file.write(QStringLiteral(R"({"screens": [%1, %2]})").arg(screen("Wide", Wide), screen("Narrow", Narrow)).toUtf8());
    file.close();
    // The variable must be set before the QApplication is constructed, since the platform plugin
    // and its screens are chosen when it is constructed.
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit());
    QApplication application(argc, argv);
    TstScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen_fit.moc"
