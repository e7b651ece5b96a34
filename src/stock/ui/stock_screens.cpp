/*
 * Registers three screens by name in the catalog. Each entry, when opened, builds its operation
 * and screen from the data module's connection and datasets, then runs the screen with exec. The
 * operation is a local of the entry, so it lasts only as long as that screen.
 */
#include "stock/ui/stock_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "stock/price_adjustment.h"
#include "stock/stock_adjustment.h"
#include "stock/ui/tfajusestq.h"
#include "stock/ui/tfalteravlprod.h"
#include "stock/ui/tflochistprod.h"

namespace stock {

void addStockScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const forms::ScreenServices& services,
                     forms::SearchOutputs outputs)
{
    // The clock reads the current date on every call, so a screen left open across midnight dates
    // new rows with the new day.
    const auto today = [] { return QDate::currentDate(); };
    // The data module is captured by reference and must outlive the catalog entries; the services,
    // clock and outputs are copied into each entry.
    catalog.add(QStringLiteral("TFAjusEstq"), [&server, services, today](const forms::ScreenRequest& r) {
        StockAdjustment adjustment(server.connection(), services.rights);
        TFAjusEstq screen(services, server.dataset(QStringLiteral("AJESTQ")), adjustment, today, r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFAlteraVlProd"), [&server, services](const forms::ScreenRequest& r) {
        PriceAdjustment adjustment(server.connection(), services.session, services.rights);
        TFAlteraVlProd screen(services, adjustment, server.dataset(QStringLiteral("HISTPROD")), r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFLocHistProd"), [&server, services, today, outputs](const forms::ScreenRequest& r) {
        TFLocHistProd screen(services, server.dataset(QStringLiteral("HISTPROD")), today, outputs, r.parent);
        // The history search is opened with the report tag and an empty caller text.
        screen.setCaller(TFLocHistProd::ReportTag, QString(), false, true);
        screen.exec();
    });
}

} // namespace stock
