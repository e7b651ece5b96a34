#pragma once

#include "forms/screen_services.h"

#include <functional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
class SearchScreenRegistry;
} // namespace forms

namespace finance {

// Puts the finance screens (card operators, bank accounts, bank entries and
// their search, the receivable settlement) into the screen catalog, and the
// bank-entry search into the search screens the registries open by table.
void addFinanceScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                       const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister,
                       std::function<bool()> serverOnline);

} // namespace finance
