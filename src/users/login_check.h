#pragma once

#include "users/login_maintenance_account.h"
#include "platform/password_hash.h"

#include <QString>

#include <functional>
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
// with the password checked against the stored hash. A login without a row
// still has its password checked, against a fixed hash, so the time taken
// does not tell which logins exist.
class LoginCheck {
public:
    // Whether a password matches a stored hash (platform::verifyPassword).
    using PasswordVerifier = std::function<bool(const QString& storedHash, const QString& password)>;

    LoginCheck(data::Connection& server, std::optional<MaintenanceAccount> maintenance,
               PasswordVerifier verify = &platform::verifyPassword);

    // The hash an unknown login's password is checked against.
    static const QString& unknownLoginHash();

    // Throws data::DbError when the users cannot be read.
    LoginMatch check(const QString& login, const QString& password) const;

private:
    data::Connection& m_server;
    std::optional<MaintenanceAccount> m_maintenance;
    PasswordVerifier m_verify;
};

} // namespace users
