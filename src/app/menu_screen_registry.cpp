#include "app/menu_screen_registry.h"

#include "app/database_config_screen.h"
#include "app/main_window_services.h"
#include "app/menu_screens.h"
#include "app/tfcaduser.h"
#include "app/tfcau.h"
#include "app/tfloginautoriz.h"
#include "catalogue/cad_unid_med.h"

namespace app {

namespace {

// A screen made for one opening: shown modally and freed when closed.
template <typename Screen, typename... Arguments>
void showModally(QWidget* parent, Arguments&&... arguments)
{
    Screen screen(std::forward<Arguments>(arguments)..., parent);
    screen.exec();
}

} // namespace

void registerProgramScreens(ScreenCatalog& catalog, const Services& services, StartupContext& startup)
{
    catalog.add(QStringLiteral("TFCadUser"),
                [&services](const ScreenRequest& r) { showModally<TFCadUser>(r.parent, services); });
    catalog.add(QStringLiteral("TFCAU"), [&services](const ScreenRequest& r) { showModally<TFCAU>(r.parent, services); });
    catalog.add(QStringLiteral("TFLoginAutoriz"),
                [&services](const ScreenRequest& r) { showModally<TFLoginAutoriz>(r.parent, services); });
    catalog.add(QStringLiteral("TFCadUnidMed"), [&services](const ScreenRequest& r) {
        showModally<catalogue::TFCadUnidMed>(r.parent, services.screenServices(), services.server);
    });
    catalog.add(QStringLiteral("TFIPServidor"), [&services, &startup](const ScreenRequest& r) {
        TFIPServidor screen(startup, r.callerTag, r.parent);
        screen.exec();
        // A new configuration applies at the next start.
        if (screen.outcome() == TFIPServidor::Outcome::ProgramEnds && services.endProgram)
            services.endProgram();
    });
}

} // namespace app
