#pragma once

#include <QString>

namespace platform {

class SettingsStore;

// The values the server monitor keeps in settings::ServerStatus.
inline const QString ServerStatusOnline = QStringLiteral("ONLINE");
inline const QString ServerStatusOffline = QStringLiteral("OFFLINE");

// True exactly when the monitor's last word on the server is "ONLINE"; false
// when it has written nothing yet.
bool serverOnline(const SettingsStore& settings);

} // namespace platform
