#pragma once

#include "startup/ui/tfnovaversao.h"

namespace forms {
class ScreenCatalog;
}
namespace platform {
class MonitorControl;
}

namespace startup {

// The update screen's context for this installation: settings from its
// balcora.conf; the installer is started after the server monitor is asked
// to end, and then endProgram runs.
UpdateScreenContext updateScreenContext(const platform::InstallRoot& root, platform::MessageService& messages,
                                        const QString& runningVersion, platform::MonitorControl& monitor,
                                        std::function<void()> endProgram);

// Puts the update screen, as the main window opens it, into the screen catalog.
void addUpdateScreens(forms::ScreenCatalog& catalog, UpdateScreenContext context);

} // namespace startup
