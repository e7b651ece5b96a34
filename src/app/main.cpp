#include "app/database_connector.h"
#include "app/local_sync.h"
#include "app/login_attempts.h"
#include "app/login_check.h"
#include "app/login_maintenance_account.h"
#include "app/login_startup.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/menu_screen_registry.h"
#include "app/menu_screens.h"
#include "app/rights.h"
#include "app/splash_screen.h"
#include "app/startup_context.h"
#include "app/startup_sequence.h"
#include "app/termination.h"
#include "app/widget_startup_screens.h"
#include "data/data_module.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"
#include "platform/machine_identity.h"
#include "platform/monitor_control.h"
#include "platform/qt_settings_store.h"
#include "platform/reachability_probe.h"
#include "platform/session.h"
#include "platform/termination_signals.h"
#include "platform/widget_message_service.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION));
    app::endProgramOnTerminationSignals();

    const platform::InstallRoot root = platform::InstallRoot::fromEnvironment();
    platform::WidgetMessageService messages;
    platform::QtSettingsStore settings;
    platform::SystemMachineIdentity machine;
    platform::SystemReachabilityProbe probe;
    platform::MonitorProcess monitor(root);
    platform::Session session;
    app::FirebirdConnector connector(root, platform::DbCredentials::read(root), &app::FirebirdConnector::localServerListens);
    app::NoLocalSync localSync;
    data::DataModule server(data::Role::Server);
    data::DataModule local(data::Role::Local);

    app::AccessRights rights(server.connection(), session);
    app::LoginCheck logins(server.connection(), app::MaintenanceAccount::read(root));
    app::LoginAttempts loginAttempts;
    app::ScreenCatalog screens(messages);
    // No search screens and no reminders check yet.
    app::Services services{server,        local,   session, settings, messages,
                           root,          rights,  logins,  loginAttempts, screens,
                           monitor,       nullptr, [] { QCoreApplication::exit(0); }, {}};

    std::unique_ptr<app::TFPrinc> mainWindow;
    const auto showLogin = [&services] { return app::logInAtStartUp(services); };
    const auto refreshCashRegisterState = [&mainWindow] {
        if (mainWindow)
            mainWindow->refreshCashRegisterState();
    };
    app::StartupContext context{root,    QStringLiteral(BALCORA_VERSION), messages, machine, probe, monitor, session,
                                connector, localSync, server, local, showLogin, refreshCashRegisterState};
    app::registerProgramScreens(screens, services, context);

    app::WidgetStartupScreens startupScreens(context, [&mainWindow, &services] {
        mainWindow = std::make_unique<app::TFPrinc>(services);
    });
    app::SplashScreen splash;
    app::StartupSequence startup(context, splash, startupScreens);
    // A termination signal ends the login and any other dialog of the start-up.
    if (startup.run() == app::StartupSequence::Result::End || platform::terminationRequested())
        return 0;

    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&monitor] { monitor.stop(); });
    mainWindow->showMaximized();
    return application.exec();
}
