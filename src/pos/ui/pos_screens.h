#pragma once

#include "forms/screen_services.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
class SearchScreenRegistry;
} // namespace forms

namespace pos {

// Puts the sales search into the screen catalog (the sales report from the
// menu) and into the search screens opened by table (VENDAS).
void addPosScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                   const forms::ScreenServices& services);

} // namespace pos
