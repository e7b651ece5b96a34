#pragma once

#include "forms/screen_services.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
class SearchScreenRegistry;
} // namespace forms

namespace cash {

// Registers the cash-entry search: as "Localizar" of the cash-entry screen
// and, by its class name, for the cash-entries report.
void addCashSearches(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                     const forms::ScreenServices& services);

} // namespace cash
