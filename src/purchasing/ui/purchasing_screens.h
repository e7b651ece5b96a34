#pragma once

#include "forms/screen_services.h"
#include "platform/install_root.h"

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace purchasing {

// Puts the purchase-order and consignment screens into the screen catalog.
void addPurchasingScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const platform::InstallRoot& root,
                          const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister);

} // namespace purchasing
