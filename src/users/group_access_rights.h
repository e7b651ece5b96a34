#pragma once

#include "platform/access_rights.h"

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace users {

// The CAU column that holds a right ("ACESSO", "INSERCAO", "ALTERACAO", "EXCLUSAO").
QString accessRuleColumn(platform::RightKind kind);

// The access rules of the current user's group ("ChecaPermissao"): the
// groups "Administrador" and "Programador" may do everything; any other
// group may do what its CAU row for the screen holds as 1. A missing row or
// an empty value refuses, and so does a database that cannot be read.
class AccessRights final : public platform::Rights {
public:
    AccessRights(data::Connection& server, const platform::Session& session);

    bool allowed(platform::RightKind kind, const QString& screenName) override;

private:
    data::Connection& m_server;
    const platform::Session& m_session;
};

// The rights on what no access rule names and only the administrative groups
// may change (the terminal numbers): anyone may look.
class AdministrationRights final : public platform::Rights {
public:
    explicit AdministrationRights(const platform::Session& session);

    bool allowed(platform::RightKind kind, const QString& screenName) override;

private:
    const platform::Session& m_session;
};

} // namespace users
