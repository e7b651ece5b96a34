#pragma once

#include "platform/install_root.h"

#include <functional>

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}
namespace platform {
class MessageService;
class Session;
class Rights;
} // namespace platform

namespace maintenance {

// What the backup, restore and local-database screens work with.
struct MaintenanceServices {
    data::DataModule& server;
    data::DataModule& local;
    platform::InstallRoot root;
    platform::Session& session;
    platform::MessageService& messages;
    platform::Rights& rights;
    // Ends the program once a restore or a rebuild closed its database.
    std::function<void()> endProgram;
};

// Puts the backup, restore, local maintenance and local browser screens into the screen catalog.
void addMaintenanceScreens(forms::ScreenCatalog& catalog, MaintenanceServices services);

} // namespace maintenance
