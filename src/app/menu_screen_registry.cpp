#include "app/menu_screen_registry.h"

#include "startup/ui/tfipservidor.h"
#include "app/main_window_services.h"
#include "app/tfcentralizar.h"
#include "app/tfprinc.h"
#include "app/tfsobre.h"
#include "shop/receipt_message.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/tftips.h"
#include "users/ui/tfcaduser.h"
#include "users/ui/tfcau.h"
#include "users/ui/tfloginautoriz.h"
#include "users/user_accounts.h"
#include "catalogue/ui/tfcadunidmed.h"
#include "platform/session.h"
#include "shop/ui/tfcadempresa.h"
#include "shop/ui/tflembrete.h"

#include <QDesktopServices>
#include <QUrl>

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
    catalog.add(QStringLiteral("TFCadEmpresa"), [&services](const forms::ScreenRequest& r) {
        showModally<shop::TFCadEmpresa>(r.parent, services.screenServices(), services.server.connection(), services.screens,
                                        &shop::TFCadEmpresa::choosePictureFile);
    });
    catalog.add(QStringLiteral("TFLembrete"), [&services](const forms::ScreenRequest& r) {
        // Not modal: it stays on top while the user works.
        auto* screen = new shop::TFLembrete(services.screenServices(), services.server, services.settings,
                                            &shop::TFLembrete::previewReport, QDate::currentDate(), r.parent);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    catalog.add(QStringLiteral("TFSobre"), [&services](const forms::ScreenRequest& r) {
        TFSobre screen(QStringLiteral(BALCORA_VERSION), services.server.connection().database().databaseName(),
                       services.session.machineNumber(), [](const QUrl& url) { QDesktopServices::openUrl(url); },
                       r.parent);
        if (r.parent)
            screen.move(r.parent->geometry().center() - screen.rect().center());
        screen.exec();
    });
    catalog.add(QStringLiteral("TFCentralizar"), [&services](const forms::ScreenRequest& r) {
        auto* window = qobject_cast<TFPrinc*>(r.parent);
        if (!window)
            return;
        shop::ReceiptMessage message(services.server.connection());
        showModally<TFCentralizar>(r.parent, services.messages, *window->surface(), services.root, message,
                                   &TFCentralizar::chooseColourWithDialog, &TFCentralizar::choosePictureWithDialog);
    });
    catalog.add(QStringLiteral("TFTips"), [](const forms::ScreenRequest& r) {
        showModally<forms::TFTips>(r.parent, r.title, r.document);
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
