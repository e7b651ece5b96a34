/*
 * Registers one factory for the cash-entry search, both with the search registry under "CAIXA" and
 * in the screen catalog under its class name. Each call of the factory reads the cash register
 * names again, so a newly added register appears the next time the search opens.
 */
#include "cash/ui/cash_searches.h"

#include "cash/cash_register_state.h"
#include "cash/ui/tfloclanccaixa.h"
#include "data/data_module.h"
#include "forms/screen_action.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"

namespace cash {

void addCashSearches(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                     const forms::ScreenServices& services)
{
    const auto create = [&server, services](QWidget* parent) {
        QStringList names;
        forms::runScreenAction(services.messages, [&] { names = cashRegisterNames(server.connection()); });
        return std::make_unique<TFLocLancCaixa>(services, server.dataset(QStringLiteral("CAIXA")), names,
                                                forms::SavePathQuestion{}, reports::ReportViewer{}, parent);
    };
    searches.add(QStringLiteral("CAIXA"), create);
    catalog.add(QStringLiteral("TFLocLancCaixa"), [create](const forms::ScreenRequest& request) {
        // Owned here and destroyed when exec() returns.
        const std::unique_ptr<TFLocLancCaixa> screen = create(request.parent);
        screen->setCaller(request);
        screen->exec();
    });
}

} // namespace cash
