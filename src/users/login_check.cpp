#include "users/login_check.h"

#include "users/user_groups.h"
#include "data/connection.h"
#include "data/statement.h"
#include "platform/password_hash.h"

namespace users {

LoginCheck::LoginCheck(data::Connection& server, std::optional<MaintenanceAccount> maintenance)
    : m_server(server)
    , m_maintenance(std::move(maintenance))
{
}

LoginMatch LoginCheck::check(const QString& login, const QString& password) const
{
    if (m_maintenance && m_maintenance->matches(login, password))
        return {LoginMatch::Kind::MaintenanceAccount, login, users::Programmer, users::Active};

    data::Statement users(m_server.readTransaction(),
                          QStringLiteral("select LOGIN, SENHA, TPUSER, STATUS from USUARIOS where LOGIN = ?"));
    users.bindAll({login});
    users.execute();
    while (users.next()) {
        // The database ignores trailing blanks when it compares; the login must match exactly.
        if (users.value(0).toString() != login)
            continue;
        if (platform::verifyPassword(users.value(1).toString(), password))
            return {LoginMatch::Kind::User, login, users.value(2).toString(), users.value(3).toString()};
    }
    return {};
}

} // namespace users
