#include "returns/ui/returns_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "pos/card_lookup.h"
#include "pos/ui/tfvendas.h"
#include "returns/ui/tfcancvenda.h"
#include "returns/ui/tffinacancvenda.h"
#include "returns/ui/tfcadprevenda.h"
#include "returns/ui/tflocprevenda.h"

namespace returns {

void addReturnsScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const forms::ScreenServices& services,
                       cash::CashRegisterStatus& cashRegister, std::function<bool()> serverOnline,
                       const platform::InstallRoot& root)
{
    catalog.add(QStringLiteral("TFCancVenda"), [&server, services, &cashRegister, serverOnline](const forms::ScreenRequest& r) {
        SaleCancellation cancellation(server.connection(), services.session, services.rights, cashRegister, serverOnline);
        const auto confirm = [&](const RefundPresets& presets, const CancellationOrder& order, QWidget* parent) {
            TfFinaCancVenda screen(
                services.messages, presets, order, [&server] { return pos::CardLookup(server.connection()).accounts(); },
                [&cancellation](const CancellationOrder& o) { cancellation.cancel(o); }, parent);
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
        TFLocPreVenda screen(services, server.dataset(QStringLiteral("PREVENDA")),
                             [&catalog](QWidget* parent) { catalog.open({QStringLiteral("TFCadPreVenda"), parent}); }, r.parent);
        screen.setCaller(r.callerTag);
        if (screen.exec() != QDialog::Accepted || !screen.chosenPreSale())
            return;
        if (auto* saleScreen = qobject_cast<pos::TFVendas*>(r.parent); saleScreen && r.callerTag == QLatin1String("Vendas"))
            saleScreen->startFromPreSale(*screen.chosenPreSale());
        if (auto* preSales = qobject_cast<TFCadPreVenda*>(r.parent); preSales && r.callerTag == QLatin1String("CadPreVenda"))
            preSales->showPreSale(*screen.chosenPreSale());
    });
    catalog.add(QStringLiteral("TFCadPreVenda"), [&server, &catalog, services, root](const forms::ScreenRequest& r) {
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
