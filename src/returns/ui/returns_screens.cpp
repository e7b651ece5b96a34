#include "returns/ui/returns_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "pos/card_lookup.h"
#include "returns/ui/tfcancvenda.h"
#include "returns/ui/tffinacancvenda.h"

namespace returns {

void addReturnsScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const forms::ScreenServices& services,
                       cash::CashRegisterStatus& cashRegister, std::function<bool()> serverOnline)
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
}

} // namespace returns
