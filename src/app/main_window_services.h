#pragma once

#include "forms/screen_services.h"
#include "users/ui/login_services.h"
#include "platform/install_root.h"
#include "pos/fiscal_documents.h"

#include <functional>
#include <memory>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
class SearchScreens;
} // namespace forms
namespace platform {
class Rights;
}
namespace users {
class LoginAttempts;
class LoginCheck;
} // namespace users
namespace platform {
class MessageService;
class MonitorControl;
class Session;
class SettingsStore;
} // namespace platform

namespace app {

// What the main window, the login and the screens they open are given. The
// data modules, the session and the services live for the whole process.
struct Services {
    data::DataModule& server;
    data::DataModule& local;
    platform::Session& session;
    platform::SettingsStore& settings;
    platform::MessageService& messages;
    platform::InstallRoot root;
    platform::Rights& rights;
    users::LoginCheck& logins;
    users::LoginAttempts& loginAttempts;
    forms::ScreenCatalog& screens;
    // The server monitor of a client terminal.
    platform::MonitorControl& monitor;
    // The search screens the registries' "Localizar" opens; none: "Localizar" stays hidden.
    forms::SearchScreens* searches = nullptr;

    // Ends the program (after the third failed login, or when the main window closes).
    std::function<void()> endProgram;
    // The reminders check the main window runs when first shown; none: nothing to check.
    std::function<void()> checkReminders;
    // The state of this terminal's cash register.
    cash::CashRegisterStatus& cashRegister;
    // Told of each recorded and cancelled sale.
    std::shared_ptr<pos::FiscalDocuments> fiscal = std::make_shared<pos::NoFiscalDocuments>();

    forms::ScreenServices screenServices() const { return {messages, rights, session, searches}; }
    users::LoginServices loginServices() const { return {messages, session, settings, logins, loginAttempts}; }
};

} // namespace app
