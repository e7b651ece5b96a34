#pragma once

namespace users {

struct LoginServices;

// The login at start-up: true when a user logged in, false when the program
// is to end ("Cancelar", an inactive user, or the third failed login).
bool logInAtStartUp(const LoginServices& services);

} // namespace users
