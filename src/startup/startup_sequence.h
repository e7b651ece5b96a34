#pragma once

#include <QString>

namespace platform {
enum class InstallationMode;
}

namespace startup {

struct DatabaseLocation;
class SplashReporter;
class StartupScreens;
struct StartupContext;

// The program's start, from the splash to the login: reads DB.ini, decides
// the installation mode, checks a remote server and its recorded version,
// connects the server database and brings both databases online. Every
// outcome that ends the program shows its message first.
class StartupSequence {
public:
    enum class Result {
        Run, // a user logged in: the main window runs
        End, // the program ends
    };

    static constexpr int ProgressSteps = 5;

    StartupSequence(StartupContext& context, SplashReporter& splash, StartupScreens& screens);

    Result run();

private:
    Result startOnServerMachine(const QString& database);
    Result startAsClient(const QString& database, const DatabaseLocation& location);
    void bringOnline(platform::InstallationMode mode);
    Result showLogin();
    Result endWithError(const QString& text);

    StartupContext& m_context;
    SplashReporter& m_splash;
    StartupScreens& m_screens;
};

} // namespace startup
