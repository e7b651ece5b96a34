/*
 * Registers the purchasing screens in the catalog: order search, order registry, receipt and
 * invoice import, followed by the consignment screens. One search factory over the "PEDCOMPRAS"
 * dataset serves both the search's catalog entry and the findOrder picker in the
 * OrderScreenContext. The context lambda builds a new context for each opening. It wires the
 * payable plan and bank entry to the finance screens and the help to the catalog's "TFTips". The
 * catalog, server and cash register are captured by reference, so they must outlive the registered
 * entries.
 */
#include "purchasing/ui/purchasing_screens.h"

#include "data/data_module.h"
#include "finance/ui/finance_screens.h"
#include "forms/screen_catalog.h"
#include "purchasing/ui/consignment_screens.h"
#include "purchasing/ui/tfbxpedcompras.h"
#include "purchasing/ui/tfcadpedcompras.h"
#include "purchasing/ui/tfimportanfe.h"
#include "purchasing/ui/tflocpedcompras.h"

#include <QFileDialog>

namespace purchasing {

namespace {

// Purchase orders: the registry, the search (also the menu's report) and the receipt.
void addOrderScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const platform::InstallRoot& root,
                     const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister)
{
    const auto search = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocPedCompras>(services, server.dataset(QStringLiteral("PEDCOMPRAS")), server,
                                                 forms::SearchOutputs{}, parent);
    };
    catalog.add(QStringLiteral("TFLocPedCompras"), [search](const forms::ScreenRequest& r) {
        const std::unique_ptr<TFLocPedCompras> screen = search(r.parent);
        screen->setCaller(r);
        screen->exec();
    });
    // catalog is captured by reference so that help and bank entry can open further screens
    // through the same catalog that holds these entries.
    const auto context = [&server, &catalog, root, services, &cashRegister, search]() {
        return OrderScreenContext{
            .services = services,
            .server = server,
            .cashRegister = cashRegister,
            .clock = {},
            .findOrder = [search](const QString& callerTag, QWidget* parent) -> std::optional<qint64> {
                const std::unique_ptr<TFLocPedCompras> screen = search(parent);
                screen->setCaller(callerTag, QStringLiteral("LOCALIZAR PEDIDO DE COMPRA"), true, false);
                screen->exec();
                // The picker returns nothing when the search closes without a choice; otherwise it
                // converts the chosen key to a number.
                if (!screen->chosenKey())
                    return std::nullopt;
                return screen->chosenKey()->toLongLong();
            },
            .showReport = {},
            .openPayablePlan =
                [&server, services, &cashRegister](const finance::PayablePlanTerms& terms, QWidget* parent) {
                    // Only the cash register is passed in the middle argument; its two other
                    // members are left default.
                    finance::openPayablePlan(server, services, {cashRegister, {}, {}}, terms, parent);
                },
            .openBankEntry =
                [&server, &catalog, services](const finance::BankEntry& entry, QWidget* parent) {
                    finance::openBankEntry(server, catalog, services, entry, parent);
                },
            .showHelp =
                [&catalog, root](QWidget* parent) {
                    forms::ScreenRequest request{QStringLiteral("TFTips"), parent};
                    request.title = QStringLiteral("CADASTRO DE PEDIDOS DE COMPRAS");
                    // The help page is resolved under the install root, so it follows wherever the
                    // program is installed.
                    request.document = root.entry(QStringLiteral("Ajuda/cadpedcompras.html"));
                    catalog.open(request);
                },
        };
    };
    catalog.add(QStringLiteral("TFCadPedCompras"), [context](const forms::ScreenRequest& r) {
        TFCadPedCompras screen(context(), r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFBxPedCompras"), [context](const forms::ScreenRequest& r) {
        TFBxPedCompras screen(context(), r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFImportaNFe"), [context](const forms::ScreenRequest& r) {
        OrderScreenContext c = context();
        // Only the import screen gets a file chooser; the contexts of the other screens leave
        // chooseInvoiceFile empty. The filter lists both cases of the extension so upper-case
        // files also show.
        c.chooseInvoiceFile = [](QWidget* parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Escolher NF-e"), {},
                                                QStringLiteral("NF-e (*.xml *.XML)"));
        };
        TFImportaNFe screen(std::move(c), r.parent);
        screen.exec();
    });
}

} // namespace

void addPurchasingScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const platform::InstallRoot& root,
                          const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister)
{
    // Order screens go in first, then consignment screens, all into the same catalog.
    addOrderScreens(catalog, server, root, services, cashRegister);
    addConsignmentScreens(catalog, server, services, cashRegister);
}

} // namespace purchasing
