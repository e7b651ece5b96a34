#pragma once

#include "startup/startup_screens.h"

#include <functional>

namespace startup {

struct StartupContext;

// The program's own windows behind start-up.
class WidgetStartupScreens final : public StartupScreens {
public:
    WidgetStartupScreens(StartupContext& context, std::function<void()> createMainWindow);

    void createMainWindow() override { m_createMainWindow(); }
    // The silent check; when it finds an update, the update screen.
    bool checkForUpdates() override;
    bool openDatabaseConfiguration() override;

private:
    StartupContext& m_context;
    std::function<void()> m_createMainWindow;
};

} // namespace startup
