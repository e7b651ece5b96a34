#pragma once

#include <ibase.h>

namespace data::detail {

// Throws DbError built from a failed call's status vector.
[[noreturn]] void throwStatus(const ISC_STATUS* status);

// Throws when the call reported a failure.
inline void check(const ISC_STATUS* status)
{
    if (status[0] == 1 && status[1] != 0)
        throwStatus(status);
}

} // namespace data::detail
