/*
 * Maps each right to its CAU column and answers right checks two ways: by group alone for
 * administration, or by the group's CAU row for a screen.
 */
#include "users/group_access_rights.h"

#include "users/user_groups.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "platform/session.h"

namespace users {

QString accessRuleColumn(platform::RightKind kind)
{
    switch (kind) {
    case platform::RightKind::Access:
        return QStringLiteral("ACESSO");
    case platform::RightKind::Insert:
        return QStringLiteral("INSERCAO");
    case platform::RightKind::Change:
        return QStringLiteral("ALTERACAO");
    case platform::RightKind::Delete:
        return QStringLiteral("EXCLUSAO");
    }
    return {};
}

AdministrationRights::AdministrationRights(const platform::Session& session) : m_session(session) {}

// Looking (Access) is always allowed; Insert, Change and Delete need a group that holds every
// right.
bool AdministrationRights::allowed(platform::RightKind kind, const QString&)
{
    return kind == platform::RightKind::Access || users::holdsEveryRight(m_session.userGroup());
}

AccessRights::AccessRights(data::Connection& server, const platform::Session& session)
    : m_server(server), m_session(session)
{
}

bool AccessRights::allowed(platform::RightKind kind, const QString& screenName)
{
    const QString group = m_session.userGroup();
    // Such groups are answered without a query.
    if (users::holdsEveryRight(group))
        return true;
    try {
        const QVariant value = m_server.queryValue(
            QStringLiteral("select %1 from CAU where MODULO = ? and NMGRUPO = ?").arg(accessRuleColumn(kind)),
            {screenName, group});
        // Only a stored 1 allows: 0, NULL or no row at all refuses.
        return value.isValid() && !value.isNull() && value.toInt() == 1;
    } catch (const data::DbError&) {
        return false;
    }
}

} // namespace users
