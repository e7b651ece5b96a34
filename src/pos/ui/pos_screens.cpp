/*
 * Registers one sales-search factory under the table name VENDAS and reuses it for the catalog
 * screen TFLocVendas.
 */
#include "pos/ui/pos_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "pos/ui/tflocvendas.h"

namespace pos {

void addPosScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                   const forms::ScreenServices& services)
{
    // Captures server by reference and services by copy, so the DataModule must outlive both
    // registries.
    const auto salesSearch = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocVendas>(services, server.dataset(QStringLiteral("VENDAS")), forms::SearchOutputs{},
                                             parent);
    };
    searches.add(QStringLiteral("VENDAS"), salesSearch);
    // A catalog request builds the search screen, passes the request on through setCaller, and
    // runs the screen modally; the screen is destroyed when exec returns.
    catalog.add(QStringLiteral("TFLocVendas"), [salesSearch](const forms::ScreenRequest& r) {
        const std::unique_ptr<TFLocVendas> screen = salesSearch(r.parent);
        screen->setCaller(r);
        screen->exec();
    });
}

} // namespace pos
