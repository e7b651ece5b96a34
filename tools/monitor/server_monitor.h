#pragma once

#include "platform/install_root.h"

#include <QObject>
#include <QTimer>

namespace platform {
class ReachabilityProbe;
class SettingsStore;
} // namespace platform

namespace monitor {

// Watches the server named in PING.INI: probes sites/site1 every
// settings/time seconds and keeps the server status value "ONLINE" or
// "OFFLINE" — "OFFLINE" once more than fail/failcount probes in a row went
// unanswered. PING.INI is read again before every probe, so a new server
// configuration is followed without a restart. With settings/active 0 it
// probes nothing.
class ServerMonitor final : public QObject {
    Q_OBJECT
public:
    ServerMonitor(platform::InstallRoot root, platform::ReachabilityProbe& probe, platform::SettingsStore& settings);

    // The first probe runs at once, the next ones on the timer.
    void start();

private:
    void probeOnce();

    platform::InstallRoot m_root;
    platform::ReachabilityProbe& m_probe;
    platform::SettingsStore& m_settings;
    QTimer m_timer;
    int m_failures = 0;
};

} // namespace monitor
