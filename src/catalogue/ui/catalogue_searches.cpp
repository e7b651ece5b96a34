/*
 * Registers the catalogue's search screens. The product search serves both the generic search
 * registry and direct requests, and in label mode it opens the terminal's label list from the
 * local database. After it come the table searches, then the customer search on the server's
 * CLIENTE dataset. Each factory builds a new screen per use, and the catalog entries run it
 * modally.
 */
#include "catalogue/ui/catalogue_searches.h"

#include "catalogue/price_label_list.h"
#include "catalogue/ui/tfetqprod.h"

#include "catalogue/ui/catalogue_table_searches.h"
#include "catalogue/ui/tfloccliente.h"
#include "catalogue/ui/tflocproduto.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"

namespace catalogue {

namespace {

// The product search, which in label mode also keeps the terminal's label list.
void addProductSearch(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                      data::DataModule& local, const forms::ScreenServices& services)
{
    // Shared by the registry and the catalog entry, so both build the same product search.
    const auto create = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocProduto>(services, server.dataset(QStringLiteral("PRODUTO")),
                                              forms::SearchOutputs{}, parent);
    };
    searches.add(QStringLiteral("PRODUTO"), create);
    catalog.add(QStringLiteral("TFLocProduto"),
                [create, &server, &local, services](const forms::ScreenRequest& request) {
                    const std::unique_ptr<TFLocProduto> screen = create(request.parent);
                    // A caller tag starting with "Relat" means printing, and "Etiquetas" means
                    // labels; any other tag means neither.
                    const bool printing = request.callerTag.startsWith(QStringLiteral("Relat"));
                    const bool labels = request.callerTag == QStringLiteral("Etiquetas");
                    // The third argument is true only when neither mode applies, and the fourth
                    // when either does.
                    screen->setCaller(request.callerTag, request.title, !printing && !labels, printing || labels);
                    // The list is built for every request but shown only in label mode.
                    PriceLabelList list(local.connection());
                    if (labels)
                        screen->showLabelList(list, [&](QWidget* parent) {
                            TFEtqProd sheet(services.messages, list, local, server.connection(), {}, parent);
                            sheet.exec();
                        });
                    screen->exec();
                });
}

} // namespace

void addCatalogueSearches(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches,
                          data::DataModule& server, data::DataModule& local, const forms::ScreenServices& services)
{
    addProductSearch(catalog, searches, server, local, services);
    // Each table search from catalogueTableSearches gets the same server and services.
    for (const forms::TableSearch& search : catalogueTableSearches())
        forms::addTableSearch(catalog, searches, server, services, search);

    const auto customers = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocCliente>(services, server.dataset(QStringLiteral("CLIENTE")),
                                              forms::SearchOutputs{}, TFLocCliente::Source::Server,
                                              TFLocCliente::Today{}, parent);
    };
    searches.add(QStringLiteral("CLIENTE"), customers);
    // The customer factory is copied into the entry, so each request builds its own screen.
    catalog.add(QStringLiteral("TFLocCliente"), [customers](const forms::ScreenRequest& request) {
        const std::unique_ptr<TFLocCliente> screen = customers(request.parent);
        screen->setCaller(request);
        screen->exec();
    });
}

} // namespace catalogue
