#pragma once

namespace forms {
class ScreenCatalog;
}
namespace startup {
struct StartupContext;
}

namespace app {

struct Services;

// Puts every screen this version of the program has into the catalog the
// main window and the screens open them from.
void registerProgramScreens(forms::ScreenCatalog& catalog, const Services& services,
                            startup::StartupContext& startupContext);

} // namespace app
