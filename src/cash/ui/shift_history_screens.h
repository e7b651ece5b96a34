#pragma once

#include "forms/screen_services.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace cash {

// Puts the shift history "TFLocAfCaixa" and the shift chart "TFGrafAFCaixa"
// (with its search "TFLocAfCaixaGraf") into the screen catalog.
void addShiftHistoryScreens(forms::ScreenCatalog& catalog, data::DataModule& server,
                            const forms::ScreenServices& services);

} // namespace cash
