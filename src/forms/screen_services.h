#pragma once

namespace platform {
class MessageService;
class Session;
class Rights;
} // namespace platform

namespace forms {

class SearchScreens;

// What every screen is given by the window that opens it.
struct ScreenServices {
    platform::MessageService& messages;
    platform::Rights& rights;
    const platform::Session& session;
    SearchScreens* searches = nullptr; // none: "Localizar" stays hidden
};

} // namespace forms
