/*
 * Runs the start-up windows from a shared StartupContext: the silent update check with its update
 * screen, and the database configuration screen.
 */
#include "startup/ui/widget_startup_screens.h"

#include "startup/startup_context.h"
#include "startup/update_check.h"
#include "startup/ui/tfipservidor.h"
#include "startup/ui/update_screens.h"

namespace startup {

WidgetStartupScreens::WidgetStartupScreens(StartupContext& context, std::function<void()> createMainWindow)
    : m_context(context), m_createMainWindow(std::move(createMainWindow))
{
}

bool WidgetStartupScreens::checkForUpdates()
{
    // The context's launch callback sets this when the installer is started. The callback holds a
    // reference to it, which stays valid because the screen ends before this method returns.
    bool endProgram = false;
    const UpdateScreenContext update = updateScreenContext(m_context.root, m_context.messages, m_context.programVersion,
                                                           m_context.monitor, [&endProgram] { endProgram = true; });
    if (!lookUpUpdate(m_context.root, update.settings, m_context.programVersion, StartupUpdateLimitMs).offer)
        return true;
    TFNovaVersao screen(update);
    screen.setCaller(TFNovaVersao::FromStartup);
    screen.verify();
    screen.exec();
    // false tells the caller to stop, since the installer has taken over.
    return !endProgram;
}

bool WidgetStartupScreens::openDatabaseConfiguration()
{
    TFIPServidor screen(m_context, QString());
    screen.exec();
    return screen.outcome() == TFIPServidor::Outcome::LoggedIn;
}

} // namespace startup
