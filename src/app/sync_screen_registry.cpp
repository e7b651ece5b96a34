/*
 * Registers a factory under the name TFServDesc that builds the resynchronisation dialog and runs
 * it modally. Each request first looks for the TFPrinc main window among the parent's ancestors.
 * It then fills a ResyncContext with callbacks: reconnect reaches the server with the configured
 * database, handBack runs an offline hand-back between the server and local connections for this
 * machine's number, and synchronized refreshes the screens afterwards. Services and the startup
 * context are captured by reference, so both must outlive the catalog.
 */
#include "app/sync_screen_registry.h"

#include "app/main_window_services.h"
#include "app/tfprinc.h"
#include "cash/cash_register_status.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "platform/session.h"
#include "startup/database_config_file.h"
#include "startup/database_connector.h"
#include "startup/startup_context.h"
#include "sync/offline_handback.h"
#include "sync/ui/tfservdesc.h"

#include <QPointer>

namespace app {

namespace {

// The main window the screen was opened over, directly or through the sale screen.
TFPrinc* mainWindowOf(QWidget* widget)
{
    // Walks up from the widget itself; a null widget, or a chain without a TFPrinc, yields null.
    for (QObject* o = widget; o; o = o->parent())
        if (auto* window = qobject_cast<TFPrinc*>(o))
            return window;
    return nullptr;
}

} // namespace

void registerSyncScreens(forms::ScreenCatalog& catalog, const Services& services,
                         startup::StartupContext& startupContext)
{
    catalog.add(QStringLiteral("TFServDesc"), [&services, &startupContext](const forms::ScreenRequest& r) {
        // A QPointer turns null if the main window is destroyed, so the synchronized callback can
        // tell whether it may still touch it.
        QPointer<TFPrinc> window = mainWindowOf(r.parent);
        synchronization::ResyncContext context{
            .messages = services.messages,
            .session = services.session,
            .reconnect =
                [&services, &startupContext] {
                    startupContext.connector.connectServer(services.server, startup::configuredDatabase(services.root));
                },
            .handBack =
                [&services](synchronization::SyncProgress& progress) {
                    return synchronization::OfflineHandback(services.server.connection(), services.local.connection(),
                                                            services.session.machineNumber().toInt(), progress)
                        .run();
                },
            .synchronized =
                [window, &services] {
                    if (window) {
                        window->showMenus();
                        window->refreshCashRegisterState();
                    } else {
                        services.cashRegister.refresh();
                    }
                },
        };
        synchronization::TFServDesc screen(std::move(context), r.parent);
        screen.setCaller(r.callerTag);
        screen.setExplanationHidden(r.explanationHidden);
        // The dialog lives in this frame, and exec blocks until it closes.
        screen.exec();
    });
}

} // namespace app
