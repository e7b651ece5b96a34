/*
 * Registers the returns screens in the screen catalog, each as a factory lambda that builds its
 * helpers when the screen is asked for, runs the screen modally and drops the helpers when it
 * closes. The exchange screen gets a desk over both databases and a finishing step that opens the
 * finishing screen, prints its texts and tells the fiscal documents of the recorded sale. The
 * cancellation screen gets a SaleCancellation and a confirmation step that cancels and then tells
 * the fiscal documents. The two pre-sale screens open each other through the catalog, so
 * everything the factories capture by reference must outlive the catalog.
 */
#include "returns/ui/returns_screens.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "forms/screen_catalog.h"
#include "forms/search_screens.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "pos/card_lookup.h"
#include "pos/customer_lookup.h"
#include "pos/fiscal_documents.h"
#include "pos/sale_databases.h"
#include "pos/ui/receipt_printing.h"
#include "pos/ui/tfcadparccartao.h"
#include "pos/ui/tfcadparcvenda.h"
#include "pos/ui/tflocvendas.h"
#include "pos/ui/tfseltabpreco.h"
#include "pos/ui/tfvendas.h"
#include "returns/exchange_notes.h"
#include "returns/exchange_recording.h"
#include "returns/ui/tfcancvenda.h"
#include "returns/ui/tfcadprevenda.h"
#include "returns/ui/tffinacancvenda.h"
#include "returns/ui/tffinavendasnovo.h"
#include "returns/ui/tflocprevenda.h"
#include "returns/ui/tftroca.h"
#include "shop/receipt_message.h"

namespace returns {

namespace {

void addExchangeScreens(forms::ScreenCatalog& catalog, data::DataModule& server, data::DataModule& local,
                        const platform::InstallRoot& root, const forms::ScreenServices& services,
                        cash::CashRegisterStatus& cashRegister, const std::function<bool()>& serverOnline,
                        pos::FiscalDocuments& fiscal)
{
    // The data modules, cash register status and fiscal documents are captured by reference; root,
    // services and serverOnline are copied into the factory.
    catalog.add(QStringLiteral("TFTroca"), [&server, &local, root, services, &cashRegister, serverOnline,
                                            &fiscal](const forms::ScreenRequest& r) {
        // One wall clock per opening, handed to the desk and to both screens so they read time the
        // same way.
        const auto clock = [] { return QDateTime::currentDateTime(); };
        // databases and desk live only for this opening. Every callback below captures them by
        // reference, which holds because each screen runs modally inside this lambda.
        pos::SaleDatabases databases(server.connection(), local.connection(), services.session, serverOnline);
        ExchangeDesk desk(databases, services.session, services.rights, cashRegister, clock);
        // Built on each call because the receipt output needs the widget that is printing; no
        // printer list is passed.
        const auto output = [&local, root, services](QWidget* parent) {
            return pos::ReceiptOutput{
                .local = local, .root = root, .messages = services.messages, .parent = parent, .printers = nullptr};
        };
        // Called by TFTroca with the exchange to finish; its result is whether the finishing
        // screen recorded the exchange.
        const auto finish = [&](QWidget* parent, const ExchangeToFinish& handed) {
            TFFinaVendasNovo screen(
                {.services = services,
                 .desk = desk,
                 .exchange = handed.exchange,
                 .receipt = handed.receipt,
                 .returnNote = handed.returnNote,
                 .receiptModel = pos::readReceiptModel(root),
                 .clock = clock,
                 .findCustomer = [&](QWidget* p) -> std::optional<pos::SaleCustomer> {
                     // No search service, a cancelled search or a code with no customer behind it
                     // all give no customer.
                     if (!services.searches)
                         return std::nullopt;
                     const std::optional<QVariant> key =
                         services.searches->open({QStringLiteral("CLIENTE"), QStringLiteral("FinaVendasNovo"),
                                                  QStringLiteral("LOCALIZAR CLIENTE")},
                                                 p);
                     if (!key)
                         return std::nullopt;
                     const auto customer = pos::CustomerLookup(server.connection()).byCode(key->toString());
                     if (!customer)
                         return std::nullopt;
                     return pos::SaleCustomer{customer->code, customer->name};
                 },
                 .creditPlan =
                     [&](QWidget* p, const pos::PlanRequest& request) {
                         return pos::TFCadParcVenda::ask(services, clock, request, p);
                     },
                 .cardPlan =
                     [&](QWidget* p, const pos::PlanRequest& request) {
                         return pos::TFCadParcCartao::ask(services, databases, clock, request, p);
                     },
                 .receiptMessage = [&server] { return shop::ReceiptMessage(server.connection()).read(); },
                 .printText =
                     [&](QWidget* p, const QStringList& lines, ExchangeDocument document, bool cashTaken) {
                         // cashTaken becomes openDrawer, and printExchangeText uses it only for
                         // the receipt, so the drawer opens only when cash was taken.
                         printExchangeText(output(p), lines, document, handed.exchange, cashTaken);
                     },
                 .printSaleNote =
                     [&](QWidget* p, const ExchangePayment& payment) {
                         // The sale note is built from the exchange and its payment and filed
                         // under the new sale's number; the return note below is filed under the
                         // exchange's number.
                         pos::printNote(output(p), exchangeSaleNote(server.connection(), handed.exchange, payment),
                                        QStringLiteral("NotaVenda"), handed.exchange.saleNumber(),
                                        QStringLiteral("Nota de venda"));
                     },
                 .printReturnNote =
                     [&](QWidget* p) {
                         pos::printNote(output(p), exchangeReturnNote(server.connection(), handed.exchange.number()),
                                        QStringLiteral("ComprovanteDevolucao"), handed.exchange.number(),
                                        QStringLiteral("Nota de devolução"));
                     }},
                parent);
            // Modal; the fiscal notice below runs only after it closes, and only if the sale was
            // recorded.
            screen.exec();
            // The exchange's new sale, like any other.
            if (screen.recorded())
                pos::tellFiscalDocuments(fiscal, services.messages, pos::FiscalEvent::SaleRecorded,
                                         handed.exchange.saleNumber());
            return screen.recorded();
        };
        // Read once per opening. With no scale layout in it, the exchange screen gets no scale.
        const platform::IniFile config(root.configZozIni());
        TFTroca screen(
            {.services = services,
             .desk = desk,
             .clock = clock,
             .findSale = [&server, services](QWidget* parent) -> std::optional<qint32> {
                 // The sale number is read from the current row of the server's VENDAS dataset,
                 // and only once the search has chosen a key.
                 pos::TFLocVendas search(services, server.dataset(QStringLiteral("VENDAS")), {}, parent);
                 search.openForExchange(QStringLiteral("Troca"));
                 search.exec();
                 if (!search.chosenKey())
                     return std::nullopt;
                 return search.dataset().value(QStringLiteral("NRVENDA")).toInt();
             },
             .findProduct = [services](QWidget* parent) -> std::optional<QString> {
                 // No search service or a cancelled search gives no product; the key is handed on
                 // as text.
                 if (!services.searches)
                     return std::nullopt;
                 const std::optional<QVariant> key =
                     services.searches->open({QStringLiteral("PRODUTO"), QStringLiteral("Troca"),
                                              QStringLiteral("LOCALIZAR PRODUTO PARA TROCA")},
                                             parent);
                 if (!key)
                     return std::nullopt;
                 return key->toString();
             },
             .choosePriceTable = [services](QWidget* parent) -> std::optional<pos::PriceTable> {
                 pos::TFSelTabPreco dialog(services.messages, parent);
                 // A cancelled price-table dialog gives no table.
                 if (dialog.exec() != QDialog::Accepted)
                     return std::nullopt;
                 return dialog.chosen();
             },
             .scale = pos::hasScaleLayout(config) ? std::optional(pos::readScaleLayout(config)) : std::nullopt,
             .company = [&server, services]() -> std::optional<pos::ReceiptCompany> {
                 // Only a server installation reads the company data for the receipt; a client
                 // terminal gets none.
                 if (services.session.installationMode() != platform::InstallationMode::Server)
                     return std::nullopt;
                 return pos::readReceiptCompany(server.connection());
             },
             .finish = finish},
            r.parent);
        screen.exec();
    });
}

} // namespace

void addReturnsScreens(forms::ScreenCatalog& catalog, data::DataModule& server, data::DataModule& local,
                       const platform::InstallRoot& root, const forms::ScreenServices& services,
                       cash::CashRegisterStatus& cashRegister, std::function<bool()> serverOnline,
                       pos::FiscalDocuments& fiscal)
{
    // The exchange screen is registered first, then the cancellation and the two pre-sale screens.
    addExchangeScreens(catalog, server, local, root, services, cashRegister, serverOnline, fiscal);
    catalog.add(QStringLiteral("TFCancVenda"), [&server, services, &cashRegister, serverOnline,
                                                &fiscal](const forms::ScreenRequest& r) {
        // No clock is passed, so the cancellation gets an empty Clock.
        SaleCancellation cancellation(server.connection(), services.session, services.rights, cashRegister,
                                      serverOnline);
        // Returns whether the confirmation screen cancelled the sale. Its callback runs cancel
        // first, so when cancel throws, the fiscal documents are not told.
        const auto confirm = [&](const RefundPresets& presets, const CancellationOrder& order, QWidget* parent) {
            TfFinaCancVenda screen(
                services.messages, presets, order,
                [&server] { return pos::CardLookup(server.connection()).accounts(); },
                [&cancellation, &fiscal, &services](const CancellationOrder& o) {
                    cancellation.cancel(o);
                    pos::tellFiscalDocuments(fiscal, services.messages, pos::FiscalEvent::SaleCancelled, o.sale);
                },
                parent);
            screen.exec();
            return screen.cancelled();
        };
        TFCancVenda screen({.services = services,
                            .cancellation = cancellation,
                            .sales = server.dataset(QStringLiteral("VENDAS")),
                            .receivables = server.dataset(QStringLiteral("CAR")),
                            .today = [] { return QDate::currentDate(); },
                            .confirm = confirm},
                           r.parent);
        screen.exec();
    });
    // From the sale screen (F10, no sale in progress) the chosen pre-sale
    // becomes its sale.
    catalog.add(QStringLiteral("TFLocPreVenda"), [&server, &catalog, services](const forms::ScreenRequest& r) {
        // The search's new-pre-sale action opens TFCadPreVenda through the catalog over the same
        // parent.
        TFLocPreVenda screen(
            services, server.dataset(QStringLiteral("PREVENDA")),
            [&catalog](QWidget* parent) {
                catalog.open({QStringLiteral("TFCadPreVenda"), parent});
            },
            r.parent);
        // The caller tag decides below which parent takes the chosen pre-sale.
        screen.setCaller(r.callerTag);
        // A rejected search, or one that closed without a choice, hands nothing on.
        if (screen.exec() != QDialog::Accepted || !screen.chosenPreSale())
            return;
        // The parent's type and the tag must both match. A parent of either kind with the other
        // tag gets nothing.
        if (auto* saleScreen = qobject_cast<pos::TFVendas*>(r.parent);
            saleScreen && r.callerTag == QLatin1String("Vendas"))
            saleScreen->startFromPreSale(*screen.chosenPreSale());
        if (auto* preSales = qobject_cast<TFCadPreVenda*>(r.parent);
            preSales && r.callerTag == QLatin1String("CadPreVenda"))
            preSales->showPreSale(*screen.chosenPreSale());
    });
    catalog.add(QStringLiteral("TFCadPreVenda"), [&server, &catalog, services, root](const forms::ScreenRequest& r) {
        // With choosePriceTable and readScaleLabel empty, the screen opens its own price-table and
        // scale-label dialogs; showReport is handed empty to the report call.
        TFCadPreVenda screen({.services = services,
                              .screens = catalog,
                              .server = server.connection(),
                              .rows = server.dataset(QStringLiteral("PREVENDA")),
                              .root = root,
                              .clock = [] { return QDateTime::currentDateTime(); },
                              .choosePriceTable = {},
                              .readScaleLabel = {},
                              .showReport = {}},
                             r.parent);
        screen.exec();
    });
}

} // namespace returns
