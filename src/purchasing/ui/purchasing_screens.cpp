#include "purchasing/ui/purchasing_screens.h"

#include "forms/screen_catalog.h"
#include "purchasing/ui/consignment_screens.h"

namespace purchasing {

void addPurchasingScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const platform::InstallRoot& root,
                          const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister)
{
    (void)root;
    addConsignmentScreens(catalog, server, services, cashRegister);
}

} // namespace purchasing
