#pragma once

namespace platform {
class MessageService;
class Session;
class SettingsStore;
} // namespace platform

namespace users {

class LoginAttempts;
class LoginCheck;

// What the login and the authorisation screens are given.
struct LoginServices {
    platform::MessageService& messages;
    platform::Session& session;
    platform::SettingsStore& settings;
    const LoginCheck& logins;
    LoginAttempts& loginAttempts;
};

} // namespace users
