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

// Puts the sale cancellation (with its confirmation) and the exchange of
// goods (with its finishing) into the screen catalog. serverOnline: whether
// a client terminal reaches the server now.
void addReturnsScreens(forms::ScreenCatalog& catalog, data::DataModule& server, data::DataModule& local,
                       const platform::InstallRoot& root, const forms::ScreenServices& services,
                       cash::CashRegisterStatus& cashRegister, std::function<bool()> serverOnline);

} // namespace returns
