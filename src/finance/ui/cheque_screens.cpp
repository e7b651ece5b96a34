/*
 * Registers the received-cheque screens under their class names, each built on the server's CHQCLI
 * dataset when it is opened. One factory makes the search screen, and three users share it: the
 * search registry, the catalog entry that opens the search for any caller, and the settlement
 * screen's find step. The registry and settlement entries make a fresh Cheques or ChequeSettlement
 * on the server connection for each opening, living only while that modal screen runs.
 */
#include "finance/ui/cheque_screens.h"

#include "data/data_module.h"
#include "finance/cheque_settlement.h"
#include "finance/cheques.h"
#include "finance/ui/tfbxchqcli.h"
#include "finance/ui/tfcadchqcli.h"
#include "finance/ui/tflocchqcli.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "pos/card_lookup.h"
#include "reports/layouts/cheques_report.h"

namespace finance {

void addChequeScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                      const forms::ScreenServices& services, const FinanceScreenNeeds& needs)
{
    // server is captured by reference and services by copy, so the data module must outlive every
    // catalog entry holding this factory.
    const auto search = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocCHQCLI>(services, server.dataset(QStringLiteral("CHQCLI")), forms::SearchOutputs{},
                                             parent);
    };
    searches.add(QStringLiteral("CHQCLI"), search);
    catalog.add(QStringLiteral("TFLocCHQCLI"), [search](const forms::ScreenRequest& r) {
        const std::unique_ptr<TFLocCHQCLI> screen = search(r.parent);
        screen->setCaller(r);
        screen->exec();
    });

    catalog.add(QStringLiteral("TFCadCHQCLI"), [&server, services, needs](const forms::ScreenRequest& r) {
        Cheques registry(server.connection(), services.session, services.rights, needs.cashRegister, {},
                         needs.serverOnline);
        TFCadCHQCLI screen(services, server.dataset(QStringLiteral("CHQCLI")), registry, r.parent);
        screen.exec();
    });

    catalog.add(QStringLiteral("TFBxCHQCLI"), [&server, services, needs, search](const forms::ScreenRequest& r) {
        // The settle callback holds settlement by reference, so it may only run while
        // screen.exec() is running within this call.
        ChequeSettlement settlement(server.connection(), services.session, services.rights, needs.cashRegister, {},
                                    needs.serverOnline);
        TFBxCHQCLI screen(
            {.services = services,
             .cheques = server.dataset(QStringLiteral("CHQCLI")),
             .settle = [&settlement](const ChequeSettlementOrder& order) { settlement.settle(order); },
             .bankAccounts = [&server] { return pos::CardLookup(server.connection()).accounts(QString()); },
             .find = [search](QWidget* parent) -> std::optional<FoundCheques> {
                 const std::unique_ptr<TFLocCHQCLI> found = search(parent);
                 found->setCaller(QStringLiteral("BxCHQCLI"), QStringLiteral("LOCALIZAR CHEQUE RECEBIDO"), true, false);
                 found->exec();
                 // The find yields nothing unless the search closed with both a chosen key and its
                 // shown rows; the settlement then gets both together.
                 if (!found->chosenKey() || !found->shownRows())
                     return std::nullopt;
                 return FoundCheques{*found->shownRows(), *found->chosenKey()};
             },
             .print =
                 [](data::Dataset& rows, QWidget* parent) {
                     reports::showReportOver(reports::layouts::chequesReport(), rows, {}, parent);
                 }},
            r.parent);
        screen.exec();
    });
}

} // namespace finance
