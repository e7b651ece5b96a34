/*
 * Runs the login dialog modally and reports whether it ended logged in.
 */
#include "users/ui/login_startup.h"

#include "users/ui/tflogin.h"

namespace users {

bool logInAtStartUp(const LoginServices& services)
{
    TFLogin login(services);
    login.exec();
    return login.outcome() == TFLogin::Outcome::LoggedIn;
}

} // namespace users
