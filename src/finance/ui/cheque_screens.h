#pragma once

#include "finance/ui/finance_screens.h"

namespace finance {

// Puts the received-cheque screens into the catalog: the registry
// TFCadCHQCLI, the settlement TFBxCHQCLI and the search TFLocCHQCLI (by
// caller tag: the menu's report "RelatCHQCLI", the registry's "CadCHQCLI",
// the settlement's "BxCHQCLI"); and the search into the search screens the
// registry opens by table.
void addChequeScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                      const forms::ScreenServices& services, const FinanceScreenNeeds& needs);

} // namespace finance
