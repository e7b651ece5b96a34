/*
 * Matches a typed login and password to the maintenance account or to a USUARIOS row, returning an
 * empty LoginMatch (kind None) when neither fits.
 */
#include "users/login_check.h"

#include "users/user_groups.h"
#include "data/connection.h"
#include "data/statement.h"

namespace users {

LoginCheck::LoginCheck(data::Connection& server, std::optional<MaintenanceAccount> maintenance, PasswordVerifier verify)
    : m_server(server), m_maintenance(std::move(maintenance)), m_verify(std::move(verify))
{
}

const QString& LoginCheck::unknownLoginHash()
{
    // Hashed once, on the first call, and reused afterwards.
    static const QString hash = platform::hashPassword(QStringLiteral("login inexistente"));
    return hash;
}

LoginMatch LoginCheck::check(const QString& login, const QString& password) const
{
    if (m_maintenance && m_maintenance->matches(login, password))
        return {LoginMatch::Kind::MaintenanceAccount, login, users::Programmer, users::Active};

    data::Statement users(m_server.readTransaction(),
                          QStringLiteral("select LOGIN, SENHA, TPUSER, STATUS from USUARIOS where LOGIN = ?"));
    users.bindAll({login});
    users.execute();
    bool rowFound = false;
    // Each exactly matching row is tried, and the first whose hash accepts the password wins; a
    // typed "ana" skips a row holding "ana ".
    while (users.next()) {
        // The database ignores trailing blanks when it compares; the login must match exactly.
        if (users.value(0).toString() != login)
            continue;
        rowFound = true;
        if (m_verify(users.value(1).toString(), password))
            return {LoginMatch::Kind::User, login, users.value(2).toString(), users.value(3).toString()};
    }
    // With no exact row, a fixed hash is still checked so the answer takes about as long.
    if (!rowFound)
        m_verify(unknownLoginHash(), password);
    return {};
}

} // namespace users
