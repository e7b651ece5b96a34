#pragma once

#include "forms/screen_services.h"
#include "platform/install_root.h"

#include <functional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace returns {

// Puts the sale cancellation (with its confirmation), the pre-sale screen
// and the pre-sale search into the screen catalog. serverOnline: whether a
// client terminal reaches the server now; root: the install root (the
// scale's label layout).
void addReturnsScreens(forms::ScreenCatalog& catalog, data::DataModule& server, const forms::ScreenServices& services,
                       cash::CashRegisterStatus& cashRegister, std::function<bool()> serverOnline,
                       const platform::InstallRoot& root);

} // namespace returns
