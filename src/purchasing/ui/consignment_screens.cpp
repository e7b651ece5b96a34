/*
 * Registers three consignment screens in the catalog under their class names, and each one is
 * built fresh for every request. Three local factories feed them. print binds a document kind to
 * the consignment printer. search builds the consignment search over the "CONSIG" dataset. find
 * wraps that search as a picker that returns the chosen key. The registry and settlement screens
 * get find and print through their needs, so they can open the search and print without building
 * either themselves. The settlement also reaches the cash register status through its
 * ConsignmentSettlement.
 */
#include "purchasing/ui/consignment_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "purchasing/consignment_registry.h"
#include "purchasing/consignment_settlement.h"
#include "purchasing/ui/consignment_printing.h"
#include "purchasing/ui/tfbxconsiginterna.h"
#include "purchasing/ui/tfconsig.h"
#include "purchasing/ui/tflocconsig.h"

namespace purchasing {

void addConsignmentScreens(forms::ScreenCatalog& catalog, data::DataModule& server,
                           const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister)
{
    // The inner callable captures server by reference, so the DataModule must outlive every screen
    // and catalog entry made here.
    const auto print = [&server](ConsignmentDocument document) {
        return [&server, document](qint64 consignment, QWidget* parent) {
            printConsignment(server, consignment, document, {}, parent);
        };
    };
    const auto search = [&server, services, print](QWidget* parent) {
        return std::make_unique<TFLocConsig>(services, server.dataset(QStringLiteral("CONSIG")),
                                             print(ConsignmentDocument::Consigned), forms::SavePathQuestion{}, parent);
    };
    // find(tag) runs the search modally under that caller tag. It returns the chosen key as a
    // number, or nothing when the search closes without a choice.
    const auto find = [search](const QString& tag) {
        return [search, tag](QWidget* parent) -> std::optional<qint64> {
            const std::unique_ptr<TFLocConsig> screen = search(parent);
            screen->setCaller(tag, QStringLiteral("LOCALIZAR CONSIGNAÇÃO"), true, false);
            screen->exec();
            if (!screen->chosenKey())
                return std::nullopt;
            return screen->chosenKey()->toLongLong();
        };
    };

    catalog.add(QStringLiteral("TFLocConsig"), [search](const forms::ScreenRequest& r) {
        const std::unique_ptr<TFLocConsig> screen = search(r.parent);
        screen->setCaller(r);
        screen->exec();
    });
    // The registry and the screen live only for one exec. today reads the current date each time
    // it is called, not once at registration.
    catalog.add(QStringLiteral("TFConsig"), [&server, services, print, find](const forms::ScreenRequest& r) {
        ConsignmentRegistry registry(server.connection(), services.session, services.rights);
        TFConsig screen({.services = services,
                         .server = server,
                         .findConsignment = find(QStringLiteral("Consig")),
                         .print = print(ConsignmentDocument::Consigned),
                         .today = [] { return QDate::currentDate(); }},
                        registry, r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFBxConsigInterna"), [&server, &cashRegister, services, print,
                                                      find](const forms::ScreenRequest& r) {
        // cashRegister is captured by reference, like server, so the settlement built at each
        // opening always sees the live status object.
        ConsignmentSettlement settlement(server.connection(), services.session, services.rights, cashRegister);
        TFBxConsigInterna screen({.services = services,
                                  .server = server,
                                  .findConsignment = find(QStringLiteral("BxConsigInterna")),
                                  .print = print(ConsignmentDocument::Settled)},
                                 settlement, r.parent);
        screen.exec();
    });
}

} // namespace purchasing
