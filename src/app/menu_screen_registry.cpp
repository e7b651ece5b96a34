#include "app/menu_screen_registry.h"

#include "startup/ui/tfipservidor.h"
#include "app/main_window_services.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "users/ui/tfcaduser.h"
#include "users/ui/tfcau.h"
#include "users/ui/tfloginautoriz.h"
#include "users/user_accounts.h"
#include "catalogue/ui/tfcadfabricante.h"
#include "catalogue/ui/tfcadfornecedor.h"
#include "catalogue/ui/tfcadgrupo.h"
#include "catalogue/ui/tfcadproduto.h"
#include "catalogue/ui/tfcadunidmed.h"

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

void registerProgramScreens(forms::ScreenCatalog& catalog, const Services& services, startup::StartupContext& startupContext)
{
    catalog.add(QStringLiteral("TFCadUser"), [&services](const forms::ScreenRequest& r) {
        users::UserAccounts accounts(services.server.connection(), services.session, services.rights);
        showModally<users::TFCadUser>(r.parent, services.screenServices(), accounts, services.screens, services.root,
                                      services.server.dataset(QStringLiteral("USUARIOS")));
    });
    catalog.add(QStringLiteral("TFCAU"), [&services](const forms::ScreenRequest& r) {
        showModally<users::TFCAU>(r.parent, services.screenServices(), services.server.dataset(QStringLiteral("CAU")));
    });
    catalog.add(QStringLiteral("TFLoginAutoriz"),
                [&services](const forms::ScreenRequest& r) { showModally<users::TFLoginAutoriz>(r.parent, services.loginServices(), services.screens); });
    catalog.add(QStringLiteral("TFCadUnidMed"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadUnidMed>(r.parent, services.screenServices(), services.server.dataset(QStringLiteral("UNIDMED")));
    });
    catalog.add(QStringLiteral("TFCadProduto"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadProduto>(r.parent, services.screenServices(), services.screens, services.root,
                                             catalogue::askForBarcode, services.server.dataset(QStringLiteral("PRODUTO")));
    });
    catalog.add(QStringLiteral("TFCadGrupo"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadGrupo>(r.parent, services.screenServices(), services.server.dataset(QStringLiteral("GRUPO")));
    });
    catalog.add(QStringLiteral("TFCadFabricante"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadFabricante>(r.parent, services.screenServices(),
                                                services.server.dataset(QStringLiteral("FABRICANTE")));
    });
    catalog.add(QStringLiteral("TFCadFornecedor"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadFornecedor>(r.parent, services.screenServices(),
                                                services.server.dataset(QStringLiteral("FORNECEDOR")));
    });
    catalog.add(QStringLiteral("TFIPServidor"), [&services, &startupContext](const forms::ScreenRequest& r) {
        startup::TFIPServidor screen(startupContext, r.callerTag, r.parent);
        screen.exec();
        // A new configuration applies at the next start.
        if (screen.outcome() == startup::TFIPServidor::Outcome::ProgramEnds && services.endProgram)
            services.endProgram();
    });
}

} // namespace app
