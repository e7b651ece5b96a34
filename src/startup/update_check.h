#pragma once

#include "startup/update_descriptor.h"

#include <optional>

namespace platform {
class InstallRoot;
}

namespace startup {

struct UpdateSettings;

// The limit on the silent check at start-up.
constexpr int StartupUpdateLimitMs = 3000;

struct UpdateLookup {
    bool reached = false; // the descriptor arrived
    std::optional<UpdateEntry> offer;
};

// Fetches the update descriptor (limitMs bounds the whole request; 0: the
// fetch's own generous limit), writes what arrived to vnv.ini (empty when
// nothing did), reads it and selects the entry to offer. vnv.ini is left on
// disk for the caller.
UpdateLookup lookUpUpdate(const platform::InstallRoot& root, const UpdateSettings& settings,
                          const QString& runningVersion, int limitMs);

} // namespace startup
