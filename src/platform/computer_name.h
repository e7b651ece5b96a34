#pragma once

#include <QString>

namespace platform {

// This computer's network name as the system gives it.
struct ComputerName {
    QString name;  // empty when it could not be read
    int error = 0; // the system's error code then
};

ComputerName readComputerName();

} // namespace platform
