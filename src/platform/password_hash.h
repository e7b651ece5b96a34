#pragma once

#include <QString>

namespace platform {

// Users' passwords are kept as Argon2id hash strings (algorithm, cost, salt
// and hash in one text of at most 128 characters). Each hash has its own
// random salt, so equal passwords give different stored values.
QString hashPassword(const QString& password);

// True when password is the one storedHash was made from. A stored value that
// is not a hash string never matches.
bool verifyPassword(const QString& storedHash, const QString& password);

} // namespace platform
