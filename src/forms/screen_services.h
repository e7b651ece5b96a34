#pragma once

namespace platform {
class MessageService;
class Session;
} // namespace platform

namespace forms {

class Rights;
class SearchScreens;

// What every screen is given by the window that opens it.
struct ScreenServices {
    platform::MessageService& messages;
    Rights& rights;
    const platform::Session& session;
    SearchScreens* searches = nullptr; // none: "Localizar" stays hidden
};

} // namespace forms
