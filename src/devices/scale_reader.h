#pragma once

#include "core/quantity.h"
#include "devices/scale_settings.h"

namespace devices {

class SerialPort;

// One stable weight from the counter scale, in kilograms. An unsettled
// weight is asked for (or listened to) again until the settings' time-out.
// Throws platform::OperationError with the operator's message when there is
// no weight to take: unstable until the time-out, overload, negative, zero,
// no answer, an answer in no known form, the line lost.
core::Quantity readWeight(const ScaleSettings& settings);
core::Quantity readWeight(SerialPort& port, ScaleProtocol protocol, int timeoutMs);

} // namespace devices
