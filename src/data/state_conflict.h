#pragma once

#include "db_error.h"

namespace data {

// A one-time state change found the row already changed (settled, cancelled,
// closed) by someone else, or gone.
class StateConflict : public DbError {
public:
    using DbError::DbError;
};

} // namespace data
