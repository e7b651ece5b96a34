/*
 * Fills the screen catalog and the search registry with the finance screens. Each catalog entry is
 * a lambda that, on request, builds the business object it needs on the server connection, builds
 * the screen on the matching server dataset and runs it modally. The search factories are made
 * once and shared by the registry, their catalog entry and the settlement screens' find steps.
 * server and catalog are captured by reference, so both must outlive every entry, while services
 * and needs are copied in.
 */
#include "finance/ui/finance_screens.h"

#include "finance/ui/cheque_screens.h"

#include "data/data_module.h"
#include "finance/receivable_settlement.h"
#include "finance/settlement_receipt.h"
#include "forms/screen_action.h"
#include "forms/search_outputs.h"
#include "reports/layouts/receivables_report.h"
#include "finance/ui/tfcadcb.h"
#include "finance/ui/tfcadlanccb.h"
#include "finance/ui/tfcadopcartao.h"
#include "finance/ui/tfbxcar.h"
#include "finance/ui/finance_table_searches.h"
#include "pos/card_lookup.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "finance/receivables.h"
#include "finance/ui/tfcadcar.h"
#include "finance/ui/tfloccar.h"
#include "finance/ui/tfverdetalhescar.h"
#include "finance/payable_settlement.h"
#include "finance/payables.h"
#include "finance/ui/tfbxcap.h"
#include "finance/ui/tfcadcap.h"
#include "finance/ui/tffechacontas2.h"
#include "finance/ui/tfloccap.h"
#include "finance/ui/tfparcelacontaapagar.h"
#include "forms/tfseldata.h"
#include "reports/layouts/payables_report.h"

namespace finance {

namespace {

void addReceivableScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches,
                          data::DataModule& server, const forms::ScreenServices& services,
                          const FinanceScreenNeeds& needs)
{
    // A new Receivables is made for each opening from the session, rights and cash-register state
    // captured at registration.
    catalog.add(QStringLiteral("TFCadCAR"), [&server, services, needs](const forms::ScreenRequest& r) {
        Receivables registry(server.connection(), services.session, services.rights, needs.cashRegister, {},
                             needs.serverOnline);
        TFCadCAR screen(services, server.dataset(QStringLiteral("CAR")), registry, TFCadCAR::Today{}, r.parent);
        screen.exec();
    });

    // The factory hands the screen's ownership to its caller; the registry and the catalog entry
    // both use it, so a registry's search by table and a menu opening get the same setup.
    const auto search = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocCar>(services, server.dataset(QStringLiteral("CAR")), forms::SearchOutputs{},
                                          parent);
    };
    searches.add(QStringLiteral("CAR"), search);
    catalog.add(QStringLiteral("TFLocCar"), [search](const forms::ScreenRequest& r) {
        const std::unique_ptr<TFLocCar> screen = search(r.parent);
        screen->setCaller(r);
        screen->exec();
    });
}

// Opens the receivables search as the settlement's caller "BxCAR" and returns what the screen
// reports as its chosen rows, for the settlement screen to load.
std::optional<data::SearchStatement> findReceivablesToSettle(data::DataModule& server,
                                                             const forms::ScreenServices& services, QWidget* parent)
{
    TFLocCar screen(services, server.dataset(QStringLiteral("CAR")), forms::SearchOutputs{}, parent);
    screen.setCaller(QStringLiteral("BxCAR"), QStringLiteral("LOCALIZAR CONTAS A RECEBER"), true, false);
    screen.exec();
    return screen.chosenRows();
}

void showSaleOfReceivable(data::DataModule& server, const forms::ScreenServices& services, const QString& sale,
                          const QString& customer, QWidget* parent)
{
    TFVerDetalhesCAR screen(services.messages, server.dataset(QStringLiteral("VENDAS")), sale, customer,
                            forms::SearchOutputs{}, parent);
    screen.exec();
}

void addPayableScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                       const forms::ScreenServices& services, const FinanceScreenNeeds& needs)
{
    // The plan callback goes through openPayablePlan, which makes its own Payables, separate from
    // the registry object made here.
    catalog.add(QStringLiteral("TFCadCAP"), [&server, services, needs](const forms::ScreenRequest& r) {
        Payables registry(server.connection(), services.session, services.rights, needs.cashRegister, {},
                          needs.serverOnline);
        TFCadCAP screen(
            services, server.dataset(QStringLiteral("CAP")), registry,
            [&server, services, needs](const PayablePlanTerms& account, QWidget* parent) {
                return openPayablePlan(server, services, needs, account, parent);
            },
            TFCadCAP::Today{}, r.parent);
        screen.exec();
    });

    const auto search = [&server, services](QWidget* parent) {
        return std::make_unique<TFLocCap>(services, server.dataset(QStringLiteral("CAP")), forms::SearchOutputs{},
                                          parent);
    };
    searches.add(QStringLiteral("CAP"), search);
    catalog.add(QStringLiteral("TFLocCap"), [search](const forms::ScreenRequest& r) {
        const std::unique_ptr<TFLocCap> screen = search(r.parent);
        screen->setCaller(r);
        screen->exec();
    });

    // catalog is captured by reference because the settlement screen receives it as its screens.
    catalog.add(QStringLiteral("TFBxCAP"), [&server, &catalog, services, needs, search](const forms::ScreenRequest& r) {
        PayableSettlement settlement(server.connection(), services.session, services.rights, needs.cashRegister, {},
                                     needs.serverOnline);
        // pay captures settlement by reference, so it is only valid while this entry's screen
        // runs.
        const auto pay = [&](const SettlementSummary& payables, QWidget* parent) {
            TFFechaContas2 dialog(
                services.messages, payables,
                [&server](const QString& start) { return pos::CardLookup(server.connection()).accounts(start); },
                [&settlement](const PaymentOrder& order) { settlement.pay(order); }, parent);
            dialog.exec();
            // paid() is how the settlement screen learns whether the payment went through.
            return dialog.paid();
        };
        TFBxCAP screen({.services = services,
                        .screens = catalog,
                        .accounts = server.dataset(QStringLiteral("CAP")),
                        .find =
                            [search](QWidget* parent) {
                                const std::unique_ptr<TFLocCap> found = search(parent);
                                found->setCaller(QStringLiteral("BxCAP"), QStringLiteral("LOCALIZAR CONTAS A PAGAR"),
                                                 true, false);
                                found->exec();
                                // The chosen rows go back to the settlement screen as they are;
                                // the search screen is destroyed when this lambda returns.
                                return found->chosenRows();
                            },
                        .printReceipt =
                            [](data::Dataset& rows, QWidget* parent) {
                                reports::showReportOver(reports::layouts::payableSettlementReceipt(), rows, {}, parent);
                            },
                        .today = [] { return QDate::currentDate(); }},
                       pay, r.parent);
        screen.exec();
    });
}

} // namespace

bool openPayablePlan(data::DataModule& server, const forms::ScreenServices& services, const FinanceScreenNeeds& needs,
                     const PayablePlanTerms& account, QWidget* parent)
{
    // A fresh Payables registers the plan's payables when the plan screen confirms; confirmed()
    // reports that after the modal screen closes.
    Payables registry(server.connection(), services.session, services.rights, needs.cashRegister, {},
                      needs.serverOnline);
    TFParcelaContaAPagar screen(services.messages, account,
                                {.confirm = [&registry](const PayablePlan& plan) { registry.addPlan(plan); },
                                 .pickDate =
                                     [](QWidget* parent) {
                                         // picked stays empty unless the date picker calls back
                                         // with a date, so closing the picker without one yields
                                         // nothing.
                                         std::optional<QDate> picked;
                                         forms::TFSelData picker([&picked](const QDate& d) { picked = d; },
                                                                 [] { return QDate::currentDate(); }, parent);
                                         picker.exec();
                                         return picked;
                                     },
                                 .now = [] { return QDateTime::currentDateTime(); }},
                                parent);
    screen.exec();
    return screen.confirmed();
}

void openBankEntry(data::DataModule& server, const forms::ScreenCatalog& catalog, const forms::ScreenServices& services,
                   const BankEntry& draft, QWidget* parent)
{
    TFCadLancCB screen(services, server.dataset(QStringLiteral("LANCCB")), catalog, parent);
    // The draft is started before exec, so the screen opens already editing it.
    screen.startEntry(draft);
    screen.exec();
}

void addFinanceScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                       const forms::ScreenServices& services, FinanceScreenNeeds needs)
{
    catalog.add(QStringLiteral("TFBxCAR"), [&server, &catalog, services, needs](const forms::ScreenRequest& r) {
        ReceivableSettlement settlement(server.connection(), services.session, services.rights, needs.cashRegister, {},
                                        needs.serverOnline);
        // Same shape as the payable pay step, but on success it also prints a receipt on this
        // terminal.
        const auto pay = [&](const SettlementProposal& proposal, QWidget* parent) {
            TFFechaContas dialog(
                services.messages, proposal,
                [&server](const QString& start) { return pos::CardLookup(server.connection()).accounts(start); },
                [&settlement](const SettlementOrder& order) { settlement.settle(order); }, parent);
            dialog.exec();
            // The receipt is printed only after a payment. It lists proposal.receivables, is
            // stamped with the time of printing and is run through runScreenAction with the screen
            // messages; paid() is returned whatever printing does.
            if (dialog.paid())
                forms::runScreenAction(services.messages, [&] {
                    needs.printOnReceiptPrinter(
                        settlementReceipt(server.connection(), proposal.receivables, QDateTime::currentDateTime()),
                        parent);
                });
            return dialog.paid();
        };
        TFBxCAR screen(
            {.services = services,
             .screens = catalog,
             .receivables = server.dataset(QStringLiteral("CAR")),
             .findReceivables =
                 [&server, services](QWidget* parent) { return findReceivablesToSettle(server, services, parent); },
             .pay = pay,
             .showSale =
                 [&server, services](const QString& sale, const QString& customer, QWidget* parent) {
                     showSaleOfReceivable(server, services, sale, customer, parent);
                 },
             .printReceipt =
                 [](data::Dataset& rows, QWidget* parent) {
                     reports::showReportOver(reports::layouts::receivableSettlementReceipt(), rows, {}, parent);
                 },
             .today = [] { return QDate::currentDate(); }},
            r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFCadOpCartao"), [&server, services](const forms::ScreenRequest& r) {
        TFCadOpCartao screen(services, server.dataset(QStringLiteral("OPCARTAO")), r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFCadCB"), [&server, services](const forms::ScreenRequest& r) {
        TFCadCB screen(services, server.dataset(QStringLiteral("CB")), r.parent);
        screen.exec();
    });
    catalog.add(QStringLiteral("TFCadLancCB"), [&server, &catalog, services](const forms::ScreenRequest& r) {
        TFCadLancCB screen(services, server.dataset(QStringLiteral("LANCCB")), catalog, r.parent);
        screen.exec();
    });

    // Each table-only search gets its catalog entry and registry search from
    // forms::addTableSearch.
    for (const forms::TableSearch& search : financeTableSearches())
        forms::addTableSearch(catalog, searches, server, services, search);
    // The receivable, payable and cheque helpers register their own searches and screens on the
    // same catalog and registry.
    addReceivableScreens(catalog, searches, server, services, needs);
    addPayableScreens(catalog, searches, server, services, needs);
    addChequeScreens(catalog, searches, server, services, needs);
}

} // namespace finance
