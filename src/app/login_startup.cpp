/*
 * Runs the login dialog and tells whether it ended logged in.
 */
#include "app/login_startup.h"

#include "app/tflogin.h"

namespace app {

bool logInAtStartUp(const Services& services)
{
    TFLogin login(services);
    login.exec();
    return login.outcome() == TFLogin::Outcome::LoggedIn;
}

} // namespace app
