/*
 * Compares the text the server monitor left in the settings store with the exact online value.
 */
#include "platform/server_status.h"

#include "platform/settings_store.h"

namespace platform {

bool serverOnline(const SettingsStore& settings)
{
    return settings.value(settings::ServerStatus).toString() == ServerStatusOnline;
}

} // namespace platform
