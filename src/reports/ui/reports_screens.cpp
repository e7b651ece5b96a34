/*
 * Registers the three report screens in the catalog under their class names. Each entry, when
 * opened, copies the shared context, fills in the server connection parameters and runs the screen
 * modally until it closes.
 */
#include "reports/ui/reports_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "platform/db_credentials.h"
#include "reports/ui/tfrelatlucro.h"
#include "reports/ui/tfrelatprodoutros.h"
#include "reports/ui/tfrelatprodvend.h"

namespace reports {

namespace {

template <typename Screen>
void addScreen(forms::ScreenCatalog& catalog, const QString& name, const ReportScreenContext& context)
{
    // The context is captured by value, so every opening starts from the same copy; the
    // credentials are read again at each opening, and the database name comes from the server
    // module's current connection.
    catalog.add(name, [context](const forms::ScreenRequest& r) {
        ReportScreenContext c = context;
        const platform::DbCredentials login = platform::DbCredentials::read(c.root);
        c.serverParams = {c.server.connection().database().databaseName(), login.user(), login.password()};
        Screen screen(c, r.parent);
        screen.exec();
    });
}

} // namespace

void addReportScreens(forms::ScreenCatalog& catalog, data::DataModule& server, data::DataModule& local,
                      const platform::InstallRoot& root, const forms::ScreenServices& services)
{
    // No picker and no viewer: the screens use the system's printers and the preview, and
    // serverParams stays empty until a screen is opened.
    const ReportScreenContext context{services, server, local, {}, root, nullptr, {}};
    addScreen<TFRelatLucro>(catalog, QStringLiteral("TFRelatLucro"), context);
    addScreen<TFRelatProdVend>(catalog, QStringLiteral("TFRelatProdVend"), context);
    addScreen<TFRelatProdOutros>(catalog, QStringLiteral("TFRelatProdOutros"), context);
}

} // namespace reports
