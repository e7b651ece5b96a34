#include "app/checkout_screen_registry.h"

#include "app/main_window_services.h"
#include "app/tfprinc.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "platform/server_status.h"
#include "pos/sale_databases.h"
#include "platform/operation_error.h"
#include "pos/ui/tfconfigbal.h"
#include "pos/ui/tfdesconto.h"
#include "pos/ui/tfvendas.h"
#include "printers/ui/tfconfigimpcupom.h"

#include <QPointer>

namespace app {

void registerCheckoutScreens(forms::ScreenCatalog& catalog, const Services& services)
{
    catalog.add(QStringLiteral("TFVendas"), [&services](const forms::ScreenRequest& r) {
        const auto online = [&services] { return platform::serverOnline(services.settings); };
        pos::SaleDatabases databases(services.server.connection(), services.local.connection(), services.session, online);
        QPointer<TFPrinc> window = qobject_cast<TFPrinc*>(r.parent);
        pos::SaleScreenContext context{
            .services = services.screenServices(),
            .session = services.session,
            .screens = services.screens,
            .databases = databases,
            .cash = services.cashRegister,
            .root = services.root,
            .clock = [] { return QDateTime::currentDateTime(); },
            .serverOnline = online,
            .menusEnabled =
                [window](bool shown) {
                    if (window)
                        shown ? window->showMenus() : window->hideMenus();
                },
            .choosePriceTable = {},
            .chooseSearchMode = {},
            .readScaleLabel = {},
            .askQuantity = {},
        };
        pos::TFVendas screen(std::move(context), r.parent);
        screen.exec();
    });
    // The discount dialog acts on what the screen that opened it has selected.
    catalog.add(QStringLiteral("TFDesconto"), [&services](const forms::ScreenRequest& r) {
        auto* caller = dynamic_cast<pos::DiscountCaller*>(r.parent);
        const std::unique_ptr<pos::DiscountMode> mode = caller ? caller->discountMode() : nullptr;
        if (!mode) {
            services.messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("Nenhum registro selecionado!"));
            return;
        }
        pos::TFDesconto dialog(services.messages, *mode, r.parent);
        if (!r.title.isEmpty())
            dialog.setTitle(r.title);
        dialog.exec();
    });
    catalog.add(QStringLiteral("TFConfigBal"), [&services](const forms::ScreenRequest& r) {
        pos::TFConfigBal screen(services.messages, services.root, r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFConfigImpCupom"), [&services](const forms::ScreenRequest& r) {
        printers::TFConfigImpCupom screen(services.messages, services.root, services.local, r.parent);
        screen.exec();
    });
}

} // namespace app
