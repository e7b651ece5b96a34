#include "purchasing/ui/purchasing_screens.h"

#include "forms/screen_catalog.h"

namespace purchasing {

void addPurchasingScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const platform::InstallRoot& root,
                          const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister)
{
    (void)catalog, (void)server, (void)root, (void)services, (void)cashRegister;
}

} // namespace purchasing
