/*
 * Turns one right of an access rule over inside a database unit of work and returns the value then
 * stored. The group check runs first, outside the retry, so a refused user never reaches the
 * database.
 */
#include "users/access_rule_flip.h"

#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "users/group_access_rights.h"
#include "users/user_groups.h"

namespace users {

int flipAccessRule(data::Connection& server, const platform::Session& session, const QVariant& rule,
                   platform::RightKind kind)
{
    requireAdministrativeGroup(session.userGroup());
    const QString column = accessRuleColumn(kind);
    // The unit of work is built inside the lambda, so each run that retryOnLockConflict makes
    // starts a fresh transaction.
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(server);
        // iif turns 1 into 0 and anything else, 0 or NULL, into 1.
        data::Statement flip(work.transaction(),
                             QStringLiteral("update CAU set %1 = iif(%1 = 1, 0, 1) where NRCAD = ?").arg(column));
        flip.bind(0, rule);
        flip.execute();
        // No changed row means NRCAD matched nothing; throwing before commit leaves the
        // transaction uncommitted.
        if (flip.rowsAffected() != 1)
            throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Balcora"),
                                           QStringLiteral("Esta regra de acesso não existe mais."));
        // Read back in the same transaction, so the result is what this update wrote: a stored 1
        // returns 0.
        data::Statement read(work.transaction(), QStringLiteral("select %1 from CAU where NRCAD = ?").arg(column));
        read.bind(0, rule);
        read.execute();
        read.next();
        const int stored = read.value(0).toInt();
        work.commit();
        return stored;
    });
}

} // namespace users
