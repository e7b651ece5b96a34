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
namespace pos {
class FiscalDocuments;
}

namespace returns {

// Puts the sale cancellation (with its confirmation), the exchange of goods
// (with its finishing), the pre-sale screen and the pre-sale search into the
// screen catalog. serverOnline: whether a client terminal reaches the server
// now; root: the install root (receipts, the scale's label layout); fiscal:
// told of each cancellation and of each exchange's new sale.
void addReturnsScreens(forms::ScreenCatalog& catalog, data::DataModule& server, data::DataModule& local,
                       const platform::InstallRoot& root, const forms::ScreenServices& services,
                       cash::CashRegisterStatus& cashRegister, std::function<bool()> serverOnline,
                       pos::FiscalDocuments& fiscal);

} // namespace returns
