/*
 * Turns the group test into a refusal: any group other than Administrador or Programador gets an
 * OperationError with the access-denied text.
 */
#include "users/user_groups.h"

#include "platform/access_rights.h"
#include "platform/operation_error.h"

namespace users {

void requireAdministrativeGroup(const QString& group)
{
    if (!holdsEveryRight(group))
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Balcora"),
                                       platform::accessDeniedText());
}

} // namespace users
