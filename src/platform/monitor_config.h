#pragma once

#include <QString>

#include <chrono>

namespace platform {

class InstallRoot;

// PING.INI: what the server monitor watches and how often.
struct MonitorConfig {
    // settings/time is kept within these bounds whatever the file says.
    static constexpr int MinIntervalSeconds = 1;
    static constexpr int MaxIntervalSeconds = 3600;

    int intervalSeconds = 5; // settings/time
    bool active = true;      // settings/active
    int failCount = 0;       // fail/failcount: failed probes tolerated before "OFFLINE"
    QString site;            // sites/site1: the server's address or name

    std::chrono::milliseconds interval() const { return std::chrono::seconds(intervalSeconds); }

    static MonitorConfig read(const InstallRoot& root);
};

// Writes the whole file for a client configuration: every key with its
// standard value and sites/site1 = server (the section erased first).
bool writeMonitorConfig(const InstallRoot& root, const QString& server, QString* errorMessage = nullptr);
// Rewrites only sites/site1 (the section erased first).
bool writeMonitorSite(const InstallRoot& root, const QString& server, QString* errorMessage = nullptr);

} // namespace platform
