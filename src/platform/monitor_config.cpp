/*
 * Reads and writes PING.INI, the server monitor's settings, through IniFile. read starts from
 * MonitorConfig's member defaults, so a missing or unreadable key keeps its default. The two
 * writers load the current file, change their keys and save it, so every other line is kept.
 */
#include "platform/monitor_config.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"

#include <algorithm>

namespace platform {

namespace {

// Section and key names as written to the file; IniFile matches them without regard to case.
const QString Settings = QStringLiteral("settings");
const QString Fail = QStringLiteral("fail");
const QString Sites = QStringLiteral("sites");
const QString Site1 = QStringLiteral("site1");

void setSite(IniFile& ini, const QString& server)
{
    // Erasing first removes every other key of [sites] and every duplicate copy of the section,
    // leaving site1 alone.
    ini.eraseSection(Sites);
    ini.writeString(Sites, Site1, server);
}

} // namespace

MonitorConfig MonitorConfig::read(const InstallRoot& root)
{
    const IniFile ini(root.pingIni());
    MonitorConfig config;
    // Read as 64-bit before clamping: "999999999999" becomes 3600 rather than the default, and 0
    // or a negative number becomes 1.
    config.intervalSeconds =
        static_cast<int>(std::clamp<qint64>(ini.readInt64(Settings, QStringLiteral("time"), config.intervalSeconds),
                                            MinIntervalSeconds, MaxIntervalSeconds));
    // Any non-zero integer, such as "2", is true; a value that is not an integer keeps the
    // default.
    config.active = ini.readBool(Settings, QStringLiteral("active"), config.active);
    config.failCount = ini.readInt(Fail, QStringLiteral("failcount"), config.failCount);
    config.site = ini.readString(Sites, Site1);
    return config;
}

bool writeMonitorConfig(const InstallRoot& root, const QString& server, QString* errorMessage)
{
    IniFile ini(root.pingIni());
    ini.writeInt(Settings, QStringLiteral("time"), 5);
    ini.writeInt(Settings, QStringLiteral("active"), 1);
    ini.writeInt(Settings, QStringLiteral("popup"), 0);
    ini.writeString(Settings, QStringLiteral("wavefile"), QString());
    ini.writeString(Fail, QStringLiteral("command"), QString());
    ini.writeInt(Fail, QStringLiteral("failcount"), 0);
    setSite(ini, server);
    // Nothing reaches the disk before save, which uses the default Shared access.
    return ini.save(errorMessage);
}

bool writeMonitorSite(const InstallRoot& root, const QString& server, QString* errorMessage)
{
    IniFile ini(root.pingIni());
    setSite(ini, server);
    return ini.save(errorMessage);
}

} // namespace platform
