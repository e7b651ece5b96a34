/*
 * Reads the host name into a zero-filled buffer, passing one byte less than its size so a
 * terminating zero always remains, even for a truncated name. On failure it returns an empty name
 * together with errno.
 */
#include "platform/computer_name.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

ComputerName readComputerName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {{}, errno};
    return {QString::fromLocal8Bit(name), 0};
}

} // namespace platform
