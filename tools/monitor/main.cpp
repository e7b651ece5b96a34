// balcora-monitor: keeps the server status value up to date for the program
// on a client terminal. One instance per install root.
#include "server_monitor.h"

#include "platform/install_root.h"
#include "platform/monitor_control.h"
#include "platform/qt_settings_store.h"
#include "platform/reachability_probe.h"
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(platform::MonitorProgramName);

    const platform::InstallRoot root = platform::InstallRoot::fromEnvironment();
    if (const QString reason = root.unusableReason(); !reason.isEmpty()) {
        QTextStream(stderr) << reason << "\n";
        return 1;
    }
    QDir().mkpath(root.path());
    // The program recognises its monitor by the folder it runs in.
    QDir::setCurrent(root.path());
    QLockFile lock(platform::monitorLockFile(root));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        QTextStream(stderr) << "O monitor já está em execução para " << root.path() << "\n";
        return 1;
    }

    platform::quitOnTerminationSignals();
    platform::SystemReachabilityProbe probe;
    platform::QtSettingsStore settings;
    monitor::ServerMonitor serverMonitor(root, probe, settings);
    serverMonitor.start();
    return application.exec();
}
