/*
 * Builds the update screen's context and registers the screen in the catalog. The context carries
 * the messages, the root, settings read from that root, the running version, a reachability probe
 * and a launch callback. Each catalog request builds the screen from its own copy of that context.
 */
#include "startup/ui/update_screens.h"

#include "forms/screen_catalog.h"
#include "platform/monitor_control.h"

#include <QNetworkInformation>
#include <QProcess>

namespace startup {

namespace {

// Asks the system; a system that cannot tell lets the check go on.
bool internetMaybeAvailable()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    // Only Disconnected counts as offline, so Unknown and Local reachability still let the check
    // go on.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace

UpdateScreenContext updateScreenContext(const platform::InstallRoot& root, platform::MessageService& messages,
                                        const QString& runningVersion, platform::MonitorControl& monitor,
                                        std::function<void()> endProgram)
{
    return {messages,
            root,
            UpdateSettings::read(root),
            runningVersion,
            &internetMaybeAvailable,
            [&monitor, root, endProgram](const QString& installer) {
                // The monitor is captured by reference, so it must outlive every copy of this
                // context. It is stopped before the installer starts detached with the install
                // root as its working folder, and endProgram runs last.
                monitor.stop();
                QProcess::startDetached(installer, {}, root.path());
                endProgram();
            }};
}

void addUpdateScreens(forms::ScreenCatalog& catalog, UpdateScreenContext context)
{
    catalog.add(QStringLiteral("TFNovaVersao"), [context](const forms::ScreenRequest& r) {
        TFNovaVersao screen(context, r.parent);
        // An empty caller tag means the screen was opened from the main window.
        screen.setCaller(r.callerTag.isEmpty() ? TFNovaVersao::FromMainWindow : r.callerTag);
        screen.exec();
    });
}

} // namespace startup
