#pragma once

namespace app {

class ScreenCatalog;
struct Services;
struct StartupContext;

// Puts every screen this version of the program has into the catalog the
// main window and the screens open them from.
void registerProgramScreens(ScreenCatalog& catalog, const Services& services, StartupContext& startup);

} // namespace app
