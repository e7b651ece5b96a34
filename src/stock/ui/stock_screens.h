#pragma once

#include "forms/search_outputs.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace stock {

// Puts the stock adjustment, the price adjustment and the price-history
// search into the screen catalog.
void addStockScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const forms::ScreenServices& services,
                     forms::SearchOutputs outputs = {});

} // namespace stock
