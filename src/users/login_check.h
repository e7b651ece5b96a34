#pragma once

#include "users/login_maintenance_account.h"

#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace users {

// Whom a typed login and password belong to.
struct LoginMatch {
    enum class Kind { None, MaintenanceAccount, User };
    Kind kind = Kind::None;
    QString login;
    QString group;  // TPUSER, or "Programador" for the maintenance account
    QString status; // STATUS of the user's row

    bool found() const { return kind != Kind::None; }
};

// Checks a login and password, as the login and the authorisation screens
// do: the maintenance account first (without touching the database), then
// the USUARIOS row whose LOGIN equals the typed text exactly, case included,
// with the password checked against the stored hash.
class LoginCheck {
public:
    LoginCheck(data::Connection& server, std::optional<MaintenanceAccount> maintenance);

    // Throws data::DbError when the users cannot be read.
    LoginMatch check(const QString& login, const QString& password) const;

private:
    data::Connection& m_server;
    std::optional<MaintenanceAccount> m_maintenance;
};

} // namespace users
