/*
 * Probes the configured site on a timer and writes the server status setting. The configuration is
 * read again on every tick, so changes to interval, site or failure count apply from the next
 * probe.
 */
#include "server_monitor.h"

#include "platform/monitor_config.h"
#include "platform/reachability_probe.h"
#include "platform/server_status.h"
#include "platform/settings_store.h"

#include <algorithm>

namespace monitor {

ServerMonitor::ServerMonitor(platform::InstallRoot root, platform::ReachabilityProbe& probe,
                             platform::SettingsStore& settings)
    : m_root(std::move(root)), m_probe(probe), m_settings(settings)
{
    connect(&m_timer, &QTimer::timeout, this, &ServerMonitor::probeOnce);
}

void ServerMonitor::start()
{
    probeOnce();
    m_timer.start();
}

void ServerMonitor::probeOnce()
{
    const platform::MonitorConfig config = platform::MonitorConfig::read(m_root);
    const std::chrono::milliseconds interval = config.interval();
    m_timer.setInterval(interval);
    if (!config.active || config.site.isEmpty())
        return;

    // The probe's timeout is capped at the interval. For example, a 2 s interval waits at most 2 s
    // even if DefaultTimeout is longer.
    if (m_probe.answers(config.site, std::min(interval, platform::ReachabilityProbe::DefaultTimeout))) {
        m_failures = 0;
        m_settings.setValue(platform::settings::ServerStatus, platform::ServerStatusOnline);
    } else if (++m_failures > config.failCount) {
        m_settings.setValue(platform::settings::ServerStatus, platform::ServerStatusOffline);
    }
}

} // namespace monitor
