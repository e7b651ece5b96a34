#pragma once

namespace forms {
class ScreenCatalog;
}
namespace startup {
struct StartupContext;
}

namespace app {

struct Services;

// The resynchronisation screen, opened by the main window's and the sale
// screen's status checks and by the toolbar.
void registerSyncScreens(forms::ScreenCatalog& catalog, const Services& services,
                         startup::StartupContext& startupContext);

} // namespace app
