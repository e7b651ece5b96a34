/*
 * Adds the shift history and shift chart screens to the catalog. Both read the register names anew
 * each time they open. The chart receives pickShifts, which runs the shift search modally and
 * returns what the user selected, so the search appears whenever the chart asks for shifts. server
 * is captured by reference and must outlive the catalog entries.
 */
#include "cash/ui/shift_history_screens.h"

#include "cash/cash_register_state.h"
#include "cash/ui/tfgrafafcaixa.h"
#include "cash/ui/tflocafcaixa.h"
#include "cash/ui/tflocafcaixagraf.h"
#include "data/data_module.h"
#include "forms/screen_action.h"
#include "forms/screen_catalog.h"

namespace cash {

void addShiftHistoryScreens(forms::ScreenCatalog& catalog, data::DataModule& server,
                            const forms::ScreenServices& services)
{
    const auto registers = [&server, services] {
        QStringList names;
        forms::runScreenAction(services.messages, [&] { names = cashRegisterNames(server.connection()); });
        return names;
    };
    catalog.add(QStringLiteral("TFLocAfCaixa"), [&server, services, registers](const forms::ScreenRequest& request) {
        TFLocAfCaixa screen(services.messages, server.dataset(QStringLiteral("AFCAIXA")), registers(), {}, {},
                            request.parent);
        screen.exec();
    });
    const auto pickShifts = [&server, services, registers](QWidget* parent) {
        TFLocAfCaixaGraf search(services.messages, server.dataset(QStringLiteral("AFCAIXA")), registers(), parent);
        search.exec();
        // Read after exec() returns, whether the search was confirmed or closed.
        return search.selection();
    };
    catalog.add(QStringLiteral("TFGrafAFCaixa"), [&server, services, pickShifts](const forms::ScreenRequest& request) {
        TFGrafAFCaixa screen(services.messages, server.connection(), pickShifts, reports::ChartOutput(),
                             request.parent);
        screen.exec();
    });
}

} // namespace cash
