/*
 * Registers the sales chart screen, building a fresh price-adjustment search for each request and
 * running the chart modally over it.
 */
#include "catalogue/ui/catalogue_screens.h"

#include "catalogue/ui/tfgrafcest.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"

namespace catalogue {

void addCatalogueScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const forms::ScreenServices& services)
{
    // server is captured by reference and must outlive the catalog; services is copied.
    catalog.add(QStringLiteral("TFGrafCEst"), [&server, services](const forms::ScreenRequest& request) {
        stock::PriceAdjustment products(server.connection(), services.session, services.rights);
        TFGrafCEst screen(
            services.messages, server.connection(),
            [&products](stock::PriceAdjustment::Lookup lookup, const QString& text) {
                return products.findProducts(lookup, text);
            },
            reports::ChartOutput(), {}, request.parent);
        screen.exec();
    });
}

} // namespace catalogue
