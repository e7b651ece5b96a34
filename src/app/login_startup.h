#pragma once

namespace app {

struct Services;

// The login at start-up: true when a user logged in, false when the program
// is to end ("Cancelar", an inactive user, or the third failed login).
bool logInAtStartUp(const Services& services);

} // namespace app
