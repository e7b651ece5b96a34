#pragma once

#include "platform/access_rights.h"

#include <QVariant>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace users {

// Turns one right of an access rule (CAU row NRCAD = rule) over — allowed
// becomes refused and refused or empty becomes allowed — in one statement
// on the stored value, so two administrators turning it at once leave it
// turned twice, and returns the value now stored (1 or 0). Only the
// administrative groups may; a rule removed meanwhile is an OperationError.
int flipAccessRule(data::Connection& server, const platform::Session& session, const QVariant& rule,
                   platform::RightKind kind);

} // namespace users
