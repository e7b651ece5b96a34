#pragma once

#include "forms/screen_services.h"
#include "platform/install_root.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace reports {

// Puts the profit report, the products-sold report and the complementary
// product reports into the screen catalog.
void addReportScreens(forms::ScreenCatalog& catalog, data::DataModule& server, data::DataModule& local,
                      const platform::InstallRoot& root, const forms::ScreenServices& services);

} // namespace reports
