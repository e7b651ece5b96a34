#pragma once

#include "core/quantity.h"
#include "devices/scale_settings.h"

#include <QByteArray>

#include <optional>

namespace devices {

enum class WeightState { Stable, Unstable, Overload, Negative };

struct WeightFrame {
    WeightState state = WeightState::Stable;
    core::Quantity weight; // kilograms; meaningful when stable

    bool operator==(const WeightFrame&) const = default;
};

// Takes the first complete frame of `protocol` out of the front of `bytes`:
// what comes before a frame's start is dropped, an incomplete frame is left
// for more bytes to complete. Nothing when no complete frame is left; a
// complete frame that makes no sense is dropped and counted in `malformed`.
std::optional<WeightFrame> takeWeightFrame(ScaleProtocol protocol, QByteArray& bytes, int& malformed);

} // namespace devices
