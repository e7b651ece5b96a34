/*
 * Registers a factory for each checkout screen: the sale screen, the sale-finishing screen, the
 * discount dialog and four settings dialogs. Each factory builds what its screen needs from the
 * shared Services every time the screen is opened, runs it with exec and returns only when it
 * closes, so locals captured by reference, such as the databases and the recording, live as long
 * as the screen. The sale and finishing screens each get their own SaleDatabases over the server
 * and local connections. The finishing screen reads the open sale, its number and its receipt
 * draft from the sale screen that opened it.
 */
#include "app/checkout_screen_registry.h"

#include "app/main_window_services.h"
#include "app/receipt_screen_registry.h"
#include "app/tfprinc.h"
#include "catalogue/ui/tfloccliente.h"
#include "data/data_module.h"
#include "devices/ui/tfconfigbalserial.h"
#include "devices/ui/tfconfigvisor.h"
#include "forms/screen_catalog.h"
#include "forms/search_screens.h"
#include "platform/server_status.h"
#include "platform/operation_error.h"
#include "pos/fiscal_documents.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"
#include "pos/ui/receipt_printing.h"
#include "pos/ui/tfconfigbal.h"
#include "pos/ui/tfdesconto.h"
#include "pos/ui/tffinavenda.h"
#include "pos/ui/tfvendas.h"
#include "printers/ui/tfconfigimpcupom.h"

#include <QPointer>

namespace app {

// Every factory captures services by reference, so services must outlive the catalog's use of
// them.
void registerCheckoutScreens(forms::ScreenCatalog& catalog, const Services& services)
{
    catalog.add(QStringLiteral("TFVendas"), [&services](const forms::ScreenRequest& r) {
        // Asked on each call, so the sale follows the server status setting as it changes while
        // the screen is open.
        const auto online = [&services] { return platform::serverOnline(services.settings); };
        pos::SaleDatabases databases(services.server.connection(), services.local.connection(), services.session,
                                     online);
        // QPointer turns null if the main window is destroyed meanwhile, so the menus callback
        // checks it before each use. A parent that is not a TFPrinc gives no server watch and a
        // menus callback that does nothing.
        QPointer<TFPrinc> window = qobject_cast<TFPrinc*>(r.parent);
        pos::SaleScreenContext context{
            .services = services.screenServices(),
            .session = services.session,
            .screens = services.screens,
            .databases = databases,
            .cash = services.cashRegister,
            .root = services.root,
            .clock = [] { return QDateTime::currentDateTime(); },
            .serverWatch = window ? &window->serverWatch() : nullptr,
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
    // Opened by the sale screen only, for the sale it has open.
    catalog.add(QStringLiteral("TFFinaVenda"), [&services](const forms::ScreenRequest& r) {
        // Any other parent makes the request do nothing: the sale, its number, its receipt draft
        // and where the receipt and change are shown all come from the sale screen.
        auto* saleScreen = qobject_cast<pos::TFVendas*>(r.parent);
        if (!saleScreen)
            return;
        const auto online = [&services] { return platform::serverOnline(services.settings); };
        pos::SaleDatabases databases(services.server.connection(), services.local.connection(), services.session,
                                     online);
        const auto clock = [] { return QDateTime::currentDateTime(); };
        // Captured by reference in the record callback, so it must outlive the finishing screen,
        // which it does since the screen runs to its close below.
        pos::SaleRecording recording(databases, services.session, services.cashRegister, clock);
        pos::FinishingContext context{
            .services = services.screenServices(),
            .screens = services.screens,
            .databases = databases,
            .sale = saleScreen->sale(),
            .root = services.root,
            .clock = clock,
            .receipt = saleScreen->receiptDraft(),
            .showReceipt = [saleScreen](const pos::ReceiptDraft& draft) { saleScreen->showReceipt(draft); },
            .record =
                [&recording, &services, saleScreen](const pos::SalePayment& payment,
                                                    const pos::RecordedReceipt& receipt) {
                    // Read from the sale screen when the payment is recorded; a pre-sale number is
                    // passed only when the sale has a pre-sale.
                    const auto preSale = saleScreen->sale().preSale();
                    const qint32 number = saleScreen->sale().number();
                    const pos::RecordingOutcome outcome =
                        recording.record({.number = number,
                                          .shift = saleScreen->sale().shift(),
                                          .preSale = preSale ? std::optional<qint32>(preSale->number) : std::nullopt,
                                          .payment = payment,
                                          .receipt = receipt});
                    // A sale found recorded is told again: its first recording may have lost its answer.
                    pos::tellFiscalDocuments(*services.fiscal, services.messages, pos::FiscalEvent::SaleRecorded,
                                             number);
                    // Change is shown only when some money was tendered; a payment with no
                    // tendered units shows none.
                    if (payment.tendered.units() > 0)
                        saleScreen->showChange(payment.change());
                    // The outcome goes back to the finishing screen whatever it is, and the fiscal
                    // notice above is sent for every outcome.
                    return outcome;
                },
            .findCustomer = [&services, &databases](QWidget* parent) -> std::optional<int> {
                std::optional<QVariant> key;
                // Offline, the local CLIENTE dataset is searched through TFLocCliente. Online, the
                // registered search screen is used, and with no search registry nothing can be
                // chosen.
                if (databases.clientOffline()) {
                    // Offline, the customers are this terminal's copy.
                    catalogue::TFLocCliente search(services.screenServices(),
                                                   services.local.dataset(QStringLiteral("CLIENTE")), {},
                                                   catalogue::TFLocCliente::Source::Local, {}, parent);
                    search.setCaller(QStringLiteral("FinaVenda"), QStringLiteral("LOCALIZAR CLIENTE"), true, false);
                    search.exec();
                    key = search.chosenKey();
                } else if (services.searches) {
                    key = services.searches->open(
                        {QStringLiteral("CLIENTE"), QStringLiteral("FinaVenda"), QStringLiteral("LOCALIZAR CLIENTE")},
                        parent);
                }
                // A cancelled or skipped search leaves the key empty and no customer is chosen.
                if (!key)
                    return std::nullopt;
                return key->toInt();
            },
            .creditPlan = {},
            .cardPlan = {},
            .pixCharge = {},
            .printReceipt =
                [&services, number = saleScreen->sale().number()](QWidget* parent, const QStringList& lines,
                                                                  bool cashTaken, const QString& pixCode) {
                    pos::printReceiptText(receiptOutput(services, parent), lines, number, cashTaken, pixCode);
                },
            .printNote =
                [&services, &databases](QWidget* parent, qint32 sale) {
                    pos::printSaleNote(receiptOutput(services, parent), databases, sale);
                },
        };
        pos::TFFinaVenda screen(std::move(context), r.parent);
        screen.setCaller(r.callerTag);
        screen.exec();
    });
    // The discount dialog acts on what the screen that opened it has selected.
    catalog.add(QStringLiteral("TFDesconto"), [&services](const forms::ScreenRequest& r) {
        // dynamic_cast rather than qobject_cast: DiscountCaller is checked as a plain C++ base of
        // the parent. No such parent, or one that yields no mode, shows the error and opens
        // nothing.
        auto* caller = dynamic_cast<pos::DiscountCaller*>(r.parent);
        // The mode is owned here and stays alive until the dialog, which is given it by reference,
        // has closed.
        const std::unique_ptr<pos::DiscountMode> mode = caller ? caller->discountMode() : nullptr;
        if (!mode) {
            services.messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("Nenhum registro selecionado!"));
            return;
        }
        pos::TFDesconto dialog(services.messages, *mode, r.parent);
        // An empty request title keeps the dialog's own title.
        if (!r.title.isEmpty())
            dialog.setTitle(r.title);
        dialog.exec();
    });
    catalog.add(QStringLiteral("TFConfigBal"), [&services](const forms::ScreenRequest& r) {
        pos::TFConfigBal screen(services.messages, services.root, r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFConfigBalSerial"), [&services](const forms::ScreenRequest& r) {
        devices::TFConfigBalSerial screen(services.messages, services.root, r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFConfigVisor"), [&services](const forms::ScreenRequest& r) {
        devices::TFConfigVisor screen(services.messages, services.root, r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFConfigImpCupom"), [&services](const forms::ScreenRequest& r) {
        // The receipt-printer settings also get the local data module, which the other settings
        // dialogs here are not given.
        printers::TFConfigImpCupom screen(services.messages, services.root, services.local, r.parent);
        screen.exec();
    });
}

} // namespace app
