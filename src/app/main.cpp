/*
 * The program's entry point. It builds the process-wide objects as locals of main, bundles them
 * into Services and registers the screens and searches. It then runs the start-up sequence and,
 * unless that ends the program, shows the main window and enters the Qt event loop. Because these
 * objects live until main returns, the many lambdas that capture them by reference stay valid for
 * the whole run. The main window is made by the start-up screens' callback, so mainWindow stays
 * empty until the sequence reaches that step; the callbacks that use it take it by reference so
 * they see it once it exists.
 */
#include "shop/reminders.h"
#include "startup/database_connector.h"
#include "sync/startup_sync.h"
#include "app/sync_screen_registry.h"
#include "users/login_attempts.h"
#include "users/login_check.h"
#include "users/login_maintenance_account.h"
#include "users/ui/login_startup.h"
#include "app/tfprinc.h"
#include "app/main_window_services.h"
#include "app/menu_screen_registry.h"
#include "app/termination.h"
#include "cash/cash_register_status.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "catalogue/ui/catalogue_screens.h"
#include "catalogue/ui/catalogue_searches.h"
#include "cash/ui/cash_searches.h"
#include "cash/ui/shift_history_screens.h"
#include "finance/ui/finance_screens.h"
#include "platform/server_status.h"
#include "printers/ui/receipt_text_printing.h"
#include "pos/ui/pos_screens.h"
#include "purchasing/ui/purchasing_screens.h"
#include "reports/ui/reports_screens.h"
#include "returns/ui/returns_screens.h"
#include "stock/ui/stock_screens.h"
#include "maintenance/ui/maintenance_screens.h"
#include "users/group_access_rights.h"
#include "startup/ui/splash_screen.h"
#include "startup/startup_context.h"
#include "startup/startup_sequence.h"
#include "startup/ui/widget_startup_screens.h"
#include "startup/ui/update_screens.h"
#include "data/data_module.h"
#include "data/server_watchdog.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"
#include "platform/install_root_exposure.h"
#include "platform/machine_identity.h"
#include "platform/monitor_control.h"
#include "platform/qt_settings_store.h"
#include "platform/reachability_probe.h"
#include "platform/session.h"
#include "platform/termination_signals.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/widget_message_service.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[])
{
    // Made first: Qt widgets, dialogs and translations need an application object to exist.
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION));
    // Missing Qt translations only warn; the program carries on with Qt's English texts.
    if (!platform::installPortugueseQtTexts(application))
        qWarning("As traduções do Qt (qt6-translations-l10n) não estão instaladas: os diálogos do Qt ficam em inglês.");
    app::endProgramOnTerminationSignals();

    const platform::InstallRoot root = platform::InstallRoot::fromEnvironment();
    platform::WidgetMessageService messages;
    // An unusable install root is shown and ends the program with exit code 1 before anything else
    // uses it.
    if (const QString reason = root.unusableReason(); !reason.isEmpty()) {
        messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"), reason);
        return 1;
    }
    // A root others can write to is only warned about, in the log and in a dialog; start-up goes
    // on.
    const QString exposure = platform::writableByOthersWarning(platform::writableByOthers(root));
    if (!exposure.isEmpty()) {
        qWarning().noquote() << exposure;
        messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), exposure);
    }
    platform::QtSettingsStore settings;
    platform::SystemMachineIdentity machine;
    platform::SystemReachabilityProbe probe;
    platform::MonitorProcess monitor(root);
    platform::Session session;
    startup::FirebirdConnector connector(root, platform::DbCredentials::read(root),
                                         &startup::FirebirdConnector::localServerListens);
    data::DataModule server(data::Role::Server);
    data::DataModule local(data::Role::Local);
    synchronization::StartupSync localSync(server, local, session, messages);

    // Access rights, login checks and the cash register state all query the server database.
    users::AccessRights rights(server.connection(), session);
    users::LoginCheck logins(server.connection(), users::MaintenanceAccount::read(root));
    users::LoginAttempts loginAttempts;
    forms::ScreenCatalog screens(messages);
    cash::CashRegisterStatus cashRegister(server.connection(), session);
    forms::SearchScreenRegistry searches;
    // Positional aggregate initialisation, so the order must follow the fields of Services.
    // endProgram leaves the event loop with code 0, and checkReminders starts empty and is set
    // below once the start-up context exists.
    app::Services services{server,
                           local,
                           session,
                           settings,
                           messages,
                           root,
                           rights,
                           logins,
                           loginAttempts,
                           screens,
                           monitor,
                           &searches,
                           [] { QCoreApplication::exit(0); },
                           {},
                           cashRegister};

    std::unique_ptr<app::TFPrinc> mainWindow;
    // The login sees only the part of the services that loginServices hands out.
    const auto showLogin = [&services] { return users::logInAtStartUp(services.loginServices()); };
    // Does nothing until the main window exists.
    const auto refreshCashRegisterState = [&mainWindow] {
        if (mainWindow)
            mainWindow->refreshCashRegisterState();
    };
    startup::StartupContext context{root,
                                    QStringLiteral(BALCORA_VERSION),
                                    messages,
                                    machine,
                                    probe,
                                    monitor,
                                    session,
                                    connector,
                                    localSync,
                                    server,
                                    local,
                                    showLogin,
                                    refreshCashRegisterState,
                                    [] { return QDate::currentDate(); },
                                    {}};
    // Reaching the server marks it online in the settings, the value that serverOnline and the
    // client watchdog both read.
    context.serverReached = [&settings] {
        settings.setValue(platform::settings::ServerStatus, platform::ServerStatusOnline);
    };
    app::registerProgramScreens(screens, services, context);
    app::registerSyncScreens(screens, services, context);
    // The reminders are judged on the sum of what the start-up counted: for example, 2 payables, 0
    // receivables and 3 low-stock products give 5. showAtStart weighs that sum with the rights and
    // settings before TFLembrete opens over the main window.
    services.checkReminders = [&services, &context, &mainWindow] {
        const startup::DueItems& due = context.dueItems;
        if (shop::reminders::showAtStart(services.rights, services.settings,
                                         due.payables + due.receivables + due.lowStockProducts))
            services.screens.open({QStringLiteral("TFLembrete"), mainWindow.get()});
    };
    catalogue::addCatalogueSearches(screens, searches, server, local, services.screenServices());
    catalogue::addCatalogueScreens(screens, server, services.screenServices());
    cash::addCashSearches(screens, searches, server, services.screenServices());
    cash::addShiftHistoryScreens(screens, server, services.screenServices());
    // Read on each call, so the finance and returns screens follow the current server status.
    const auto serverOnline = [&settings] { return platform::serverOnline(settings); };
    // Payment receipts go to the receipt printer set up in the local database, with the PDF name
    // and the message used when the receipt is saved as a file.
    const auto printOnReceiptPrinter = [&root, &local, &messages](const QStringList& lines, QWidget* parent) {
        printers::printOnReceiptPrinter({local, root, messages, parent}, lines,
                                        QStringLiteral("ComprovanteQuitacao.pdf"),
                                        QStringLiteral("Comprovante de quitação salvo em:"));
    };
    finance::addFinanceScreens(screens, searches, server, services.screenServices(),
                               {cashRegister, serverOnline, printOnReceiptPrinter});
    pos::addPosScreens(screens, searches, server, services.screenServices());
    returns::addReturnsScreens(screens, server, local, root, services.screenServices(), cashRegister, serverOnline,
                               *services.fiscal);
    purchasing::addPurchasingScreens(screens, server, root, services.screenServices(), cashRegister);
    stock::addStockScreens(screens, server, services.screenServices());
    maintenance::addMaintenanceScreens(screens, {server, local, root, session, messages, rights, services.endProgram});
    startup::addUpdateScreens(screens, startup::updateScreenContext(root, messages, QStringLiteral(BALCORA_VERSION),
                                                                    monitor, services.endProgram));
    reports::addReportScreens(screens, server, local, root, services.screenServices());

    // The only place the main window is made; the start-up screens call this when they reach that
    // step.
    startup::WidgetStartupScreens startupScreens(
        context, [&mainWindow, &services] { mainWindow = std::make_unique<app::TFPrinc>(services); });
    startup::SplashScreen splash;
    startup::StartupSequence sequence(context, splash, startupScreens);
    // A termination signal ends the login and any other dialog of the start-up.
    if (sequence.run() == startup::StartupSequence::Result::End || platform::terminationRequested())
        return 0;

    // A client terminal never waits on a server gone silent: once its monitor
    // finds the server gone, calls on the dead link fail at once.
    std::optional<data::ServerWatchdog> watchdog;
    // Only client installations get a watchdog. It is declared in main so it lives through the
    // event loop, and each check reads the setting through a new settings store.
    if (session.installationMode() == platform::InstallationMode::Client)
        watchdog.emplace(server.connection().database(), [] {
            return platform::QtSettingsStore().value(platform::settings::ServerStatus).toString() ==
                   platform::ServerStatusOffline;
        });
    // Stops the monitor while main's locals still exist, since aboutToQuit is emitted before exec
    // returns.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&monitor] { monitor.stop(); });
    mainWindow->showMaximized();
    // The event loop's exit code is the program's; endProgram ends it with 0.
    return application.exec();
}
