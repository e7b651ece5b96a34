/*
 * Fills the screen catalogue with one opener per screen name. Each opener is a lambda that builds
 * the screen's data objects from the shared Services and shows the screen. Most screens are made
 * on the stack through showModally and are gone when exec returns; in this file only the reminder
 * screen is shown without blocking. Cash screens are registered by a local helper, and checkout
 * and receipt screens by their own registry functions. The lambdas capture services by reference,
 * so the Services object must outlive every use of the catalogue.
 */
#include "app/menu_screen_registry.h"

#include "platform/access_rights.h"
#include "startup/ui/tfipservidor.h"
#include "app/checkout_screen_registry.h"
#include "app/receipt_screen_registry.h"
#include "app/main_window_services.h"
#include "app/tfcentralizar.h"
#include "app/tfprinc.h"
#include "app/tfsobre.h"
#include "shop/receipt_message.h"
#include "data/data_module.h"
#include "forms/screen_action.h"
#include "forms/screen_catalog.h"
#include "forms/tftips.h"
#include "users/ui/tfcaduser.h"
#include "users/ui/tfcau.h"
#include "users/ui/tfloginautoriz.h"
#include "users/group_access_rights.h"
#include "users/user_accounts.h"
#include "catalogue/ui/tfcadcliente.h"
#include "catalogue/ui/tfcadfabricante.h"
#include "catalogue/ui/tfcadfornecedor.h"
#include "catalogue/ui/tfcadgrupo.h"
#include "catalogue/ui/tfcadproduto.h"
#include "catalogue/ui/tfcadunidmed.h"
#include "platform/session.h"
#include "printers/ui/receipt_text_printing.h"
#include "shop/ui/tfcadempresa.h"
#include "shop/ui/tflembrete.h"

#include <QDesktopServices>
#include <QUrl>
#include "cash/cash_register_registry.h"
#include "cash/cash_register_status.h"
#include "cash/shift_opening.h"
#include "cash/shift_opening_report.h"
#include "cash/terminal_registry.h"
#include "cash/terminal_settings.h"
#include "cash/cash_entries.h"
#include "cash/shift_closing.h"
#include "cash/ui/tfabertcaixa.h"
#include "cash/ui/tfcadlanccaixa.h"
#include "cash/ui/tffechcaixa.h"
#include "cash/ui/tfcadcaixas.h"
#include "cash/ui/tfcadnrmaq.h"
#include "cash/ui/tfdefcaixas.h"
#include "cash/ui/tfvincnrmaq.h"
#include "reports/company_reader.h"
#include "reports/ui/report_view.h"

namespace app {

namespace {

// A screen made for one opening: shown modally and freed when closed.
template <typename Screen, typename... Arguments>
void showModally(QWidget* parent, Arguments&&... arguments)
{
    // The arguments are forwarded ahead of parent, so each screen's constructor takes its parent
    // last. exec blocks until the screen closes, and the screen is destroyed when this function
    // returns.
    Screen screen(std::forward<Arguments>(arguments)..., parent);
    screen.exec();
}

void registerCashScreens(forms::ScreenCatalog& catalog, const Services& services)
{
    // Builds a new TerminalSettings from the root, the session and the cash register each time a
    // screen that needs one is opened.
    const auto terminalSettings = [&services] {
        return cash::TerminalSettings(services.root, services.session, services.cashRegister);
    };
    catalog.add(QStringLiteral("TFCadCaixas"), [&services, terminalSettings](const forms::ScreenRequest& r) {
        // Also opened from the shift opening and the company registry.
        if (!platform::checkRight(services.rights, services.messages, platform::RightKind::Access,
                                  QStringLiteral("FCadCaixas")))
            return;
        // registry and terminal are locals of the lambda, so they live until after the modal
        // screen has closed.
        cash::CashRegisterRegistry registry(services.server.connection(), services.rights);
        cash::TerminalSettings terminal = terminalSettings();
        showModally<cash::TFCadCaixas>(r.parent, services.screenServices(),
                                       services.server.dataset(QStringLiteral("CADCAIXAS")), registry, terminal,
                                       services.cashRegister);
    });
    catalog.add(QStringLiteral("TFDefCaixas"), [&services, terminalSettings](const forms::ScreenRequest& r) {
        cash::TerminalSettings terminal = terminalSettings();
        QStringList names;
        // The names are read inside runScreenAction; when it returns false, the screen is not
        // opened.
        if (!forms::runScreenAction(services.messages,
                                    [&] { names = cash::cashRegisterNames(services.server.connection()); }))
            return;
        showModally<cash::TFDefCaixas>(r.parent, services.messages, names, terminal);
    });
    catalog.add(QStringLiteral("TFCadNrMAQ"), [&services](const forms::ScreenRequest& r) {
        // Anyone may look; only the administrative groups change the numbers.
        users::AdministrationRights administration(services.session);
        // The screen gets AdministrationRights in place of services.rights, so editing depends on
        // the user's group while viewing stays open to all.
        cash::TerminalRegistry registry(services.server.connection(), services.session);
        showModally<cash::TFCadNrMAQ>(r.parent,
                                      forms::ScreenServices{services.messages, administration, services.session},
                                      services.server.dataset(QStringLiteral("NRMAQ")), registry);
    });
    catalog.add(QStringLiteral("TFVincNrMAQ"), [&services, terminalSettings](const forms::ScreenRequest& r) {
        cash::TerminalRegistry registry(services.server.connection(), services.session);
        cash::TerminalSettings terminal = terminalSettings();
        // Besides the data, the screen gets the help page for terminals and readComputerName as
        // the way to learn this computer's name.
        showModally<cash::TFVincNrMAQ>(
            r.parent, services.messages, services.server.dataset(QStringLiteral("NRMAQ")), registry, terminal,
            services.screens, services.root.entry(QStringLiteral("Ajuda/terminal.html")), &platform::readComputerName);
    });
    catalog.add(QStringLiteral("TFAbertCaixa"), [&services](const forms::ScreenRequest& r) {
        cash::ShiftOpening opening(services.server.connection(), services.local.connection(), services.session,
                                   services.rights, services.cashRegister);
        // parent is copied into the report lambda, so it stays valid after r is gone. The company
        // header is read again on each call, and any failure is reported through runScreenAction.
        const auto presentReport = [&services, parent = r.parent](const cash::OpenShift& shift) {
            forms::runScreenAction(services.messages, [&] {
                reports::ReportInputs inputs;
                inputs.company = reports::readCompanyHeader(services.server.connection());
                reports::showReport(cash::shiftOpeningDocument(shift, inputs), {}, parent);
            });
        };
        showModally<cash::TFAbertCaixa>(r.parent, services.messages, opening, presentReport);
    });
    catalog.add(QStringLiteral("TFCadLancCaixa"), [&services](const forms::ScreenRequest& r) {
        cash::CashEntries entries(services.server.connection(), services.session, services.rights,
                                  services.cashRegister);
        showModally<cash::TFCadLancCaixa>(r.parent, services.screenServices(),
                                          services.server.dataset(QStringLiteral("CAIXA")), entries,
                                          services.cashRegister.currentShift());
    });
    catalog.add(QStringLiteral("TFFechCaixa"), [&services](const forms::ScreenRequest& r) {
        const auto& shift = services.cashRegister.state().openShift;
        cash::ClosingCompany company;
        // The check !shift comes first, so without an open shift the company is never read.
        // Whether there is no shift or the company cannot be read, nothing opens.
        if (!shift || !forms::runScreenAction(
                          services.messages, [&] { company = cash::readClosingCompany(services.server.connection()); }))
            return;
        cash::ShiftClosing closing(services.server.connection(), services.session, services.rights,
                                   services.cashRegister);
        // A failure is thrown to the screen, which shows it and stays open to print again.
        const auto printReport = [&services, parent = r.parent](const QString& text) {
            QString plain = text;
            // Carriage returns are removed before splitting on line feeds, so "A\r\nB" and "A\nB"
            // both give the lines "A" and "B".
            plain.remove(QLatin1Char('\r'));
            printers::printOnReceiptPrinter({services.local, services.root, services.messages, parent},
                                            plain.split(QLatin1Char('\n')), QStringLiteral("FechamentoCaixa.pdf"),
                                            QStringLiteral("Relatório de fechamento do caixa salvo em:"));
        };
        // *shift is dereferenced only after the check above has confirmed there is an open shift.
        showModally<cash::TFFechCaixa>(r.parent, services.messages, closing, *shift, company, printReport);
    });
}

} // namespace

void registerProgramScreens(forms::ScreenCatalog& catalog, const Services& services,
                            startup::StartupContext& startupContext)
{
    // startupContext is captured only by the TFIPServidor opener below.
    catalog.add(QStringLiteral("TFCadUser"), [&services](const forms::ScreenRequest& r) {
        users::UserAccounts accounts(services.server.connection(), services.session, services.rights);
        showModally<users::TFCadUser>(r.parent, services.screenServices(), accounts, services.screens, services.root,
                                      services.server.dataset(QStringLiteral("USUARIOS")));
    });
    catalog.add(QStringLiteral("TFCAU"), [&services](const forms::ScreenRequest& r) {
        showModally<users::TFCAU>(r.parent, services.screenServices(), services.server.dataset(QStringLiteral("CAU")));
    });
    catalog.add(QStringLiteral("TFLoginAutoriz"), [&services](const forms::ScreenRequest& r) {
        showModally<users::TFLoginAutoriz>(r.parent, services.loginServices(), services.screens);
    });
    catalog.add(QStringLiteral("TFCadUnidMed"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadUnidMed>(r.parent, services.screenServices(),
                                             services.server.dataset(QStringLiteral("UNIDMED")));
    });
    catalog.add(QStringLiteral("TFCadEmpresa"), [&services](const forms::ScreenRequest& r) {
        showModally<shop::TFCadEmpresa>(r.parent, services.screenServices(), services.server.connection(),
                                        services.screens, &shop::TFCadEmpresa::choosePictureFile);
    });
    catalog.add(QStringLiteral("TFLembrete"), [&services](const forms::ScreenRequest& r) {
        // Not modal: it stays on top while the user works.
        auto* screen = new shop::TFLembrete(services.screenServices(), services.server, services.settings,
                                            reports::ReportViewer(), QDate::currentDate(), r.parent);
        // The screen has no owner in this lambda, so WA_DeleteOnClose frees it when the user
        // closes it. The date given to it is the date at the moment it opens.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    catalog.add(QStringLiteral("TFSobre"), [&services](const forms::ScreenRequest& r) {
        // The version comes from the BALCORA_VERSION macro fixed at build time, and links open
        // through QDesktopServices.
        TFSobre screen(
            QStringLiteral(BALCORA_VERSION), services.server.connection().database().databaseName(),
            services.session.machineNumber(), [](const QUrl& url) { QDesktopServices::openUrl(url); }, r.parent);
        // Centres the dialog over its parent. Without a parent it keeps Qt's default placement.
        if (r.parent)
            screen.move(r.parent->geometry().center() - screen.rect().center());
        screen.exec();
    });
    catalog.add(QStringLiteral("TFCentralizar"), [&services](const forms::ScreenRequest& r) {
        // qobject_cast yields null unless the parent is the main window; in that case nothing
        // opens. The screen gets the window's surface so its changes show on the window itself.
        auto* window = qobject_cast<TFPrinc*>(r.parent);
        if (!window)
            return;
        shop::ReceiptMessage message(services.server.connection());
        showModally<TFCentralizar>(r.parent, services.messages, *window->surface(), services.root, message,
                                   &TFCentralizar::chooseColourWithDialog, &TFCentralizar::choosePictureWithDialog);
    });
    catalog.add(QStringLiteral("TFTips"),
                [](const forms::ScreenRequest& r) { showModally<forms::TFTips>(r.parent, r.title, r.document); });
    // Every help page, one link each.
    catalog.add(QStringLiteral("TFIndiceAjuda"), [&services](const forms::ScreenRequest& r) {
        // The title and the index page are fixed, instead of the ones from the request used by
        // TFTips.
        showModally<forms::TFTips>(r.parent, QStringLiteral("ÍNDICE DA AJUDA"),
                                   services.root.entry(QStringLiteral("Ajuda/indice.html")));
    });
    // Cash, checkout and receipt screens are added here, in the middle of the program's own and
    // the catalogue screens.
    registerCashScreens(catalog, services);
    registerCheckoutScreens(catalog, services);
    registerReceiptScreens(catalog, services);
    catalog.add(QStringLiteral("TFCadProduto"), [&services](const forms::ScreenRequest& r) {
        // askForBarcode is passed in as the way the product screen asks for a barcode.
        showModally<catalogue::TFCadProduto>(r.parent, services.screenServices(), services.screens, services.root,
                                             catalogue::askForBarcode,
                                             services.server.dataset(QStringLiteral("PRODUTO")));
    });
    catalog.add(QStringLiteral("TFCadGrupo"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadGrupo>(r.parent, services.screenServices(),
                                           services.server.dataset(QStringLiteral("GRUPO")));
    });
    catalog.add(QStringLiteral("TFCadFabricante"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadFabricante>(r.parent, services.screenServices(),
                                                services.server.dataset(QStringLiteral("FABRICANTE")));
    });
    catalog.add(QStringLiteral("TFCadFornecedor"), [&services](const forms::ScreenRequest& r) {
        showModally<catalogue::TFCadFornecedor>(r.parent, services.screenServices(),
                                                services.server.dataset(QStringLiteral("FORNECEDOR")));
    });
    catalog.add(QStringLiteral("TFCadCliente"), [&services](const forms::ScreenRequest& r) {
        // The Today{} tag value is passed to the customer screen as its last argument before the
        // parent.
        showModally<catalogue::TFCadCliente>(r.parent, services.screenServices(),
                                             services.server.dataset(QStringLiteral("CLIENTE")),
                                             catalogue::TFCadCliente::Today{});
    });
    catalog.add(QStringLiteral("TFIPServidor"), [&services, &startupContext](const forms::ScreenRequest& r) {
        startup::TFIPServidor screen(startupContext, r.callerTag, r.parent);
        screen.exec();
        // A new configuration applies at the next start.
        if (screen.outcome() == startup::TFIPServidor::Outcome::ProgramEnds && services.endProgram)
            services.endProgram();
    });
}

} // namespace app
