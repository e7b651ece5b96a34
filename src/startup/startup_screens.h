#pragma once

namespace startup {

// The windows start-up creates and opens.
class StartupScreens {
public:
    virtual ~StartupScreens() = default;

    // The main window, created (not shown) while the splash is up.
    virtual void createMainWindow() = 0;
    // The silent update check; false when it asked the program to end.
    virtual bool checkForUpdates() = 0;
    // The database configuration screen opened at start-up, modal; false
    // when the program is to end.
    virtual bool openDatabaseConfiguration() = 0;
};

} // namespace startup
