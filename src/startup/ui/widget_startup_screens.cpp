#include "startup/ui/widget_startup_screens.h"

#include "startup/ui/tfipservidor.h"

namespace startup {

WidgetStartupScreens::WidgetStartupScreens(StartupContext& context, std::function<void()> createMainWindow)
    : m_context(context)
    , m_createMainWindow(std::move(createMainWindow))
{
}

bool WidgetStartupScreens::openDatabaseConfiguration()
{
    TFIPServidor screen(m_context, QString());
    screen.exec();
    return screen.outcome() == TFIPServidor::Outcome::LoggedIn;
}

} // namespace startup
