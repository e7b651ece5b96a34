#pragma once

#include "forms/screen_services.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace catalogue {

// Puts the catalogue's screens that are not searches or registries (the
// sales chart "TFGrafCEst") into the screen catalog.
void addCatalogueScreens(forms::ScreenCatalog& catalog, data::DataModule& server,
                         const forms::ScreenServices& services);

} // namespace catalogue
