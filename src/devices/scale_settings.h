#pragma once

#include "devices/serial_line.h"
#include "platform/install_root.h"

#include <QList>
#include <QString>

namespace platform {
class IniFile;
}

namespace devices {

// How the counter scale sends its weight.
enum class ScaleProtocol {
    // Asked with ENQ, answers STX, five digits in grams, ETX ("IIIII"
    // unstable, "SSSSS" overload, "NNNNN" negative).
    Enquiry5,
    // The same with six digits.
    Enquiry6,
    // Sends lines on its own: "ST" (stable), "US" (unstable) or "OL"
    // (overload), then the weight in kilograms, e.g. "ST,GS,+  1.234kg".
    Continuous,
};

struct ScaleProtocolChoice {
    ScaleProtocol protocol;
    QString key;     // as ConfigZoz.ini keeps it
    QString caption; // as the settings screen shows it
};
const QList<ScaleProtocolChoice>& scaleProtocols();

// The counter scale on this terminal's serial port, kept in ConfigZoz.ini
// [BALANCASERIAL]: ATIVA (1 / 0), the serial line's keys, PROTOCOLO and
// TEMPOLIMITE (milliseconds).
struct ScaleSettings {
    static constexpr int MinTimeoutMs = 200;
    static constexpr int MaxTimeoutMs = 10000;

    bool enabled = false;
    SerialLine line;
    ScaleProtocol protocol = ScaleProtocol::Enquiry5;
    // How long a reading may take, waiting for the weight to settle included.
    int timeoutMs = 2000;

    bool operator==(const ScaleSettings&) const = default;
};

ScaleSettings readScaleSettings(const platform::IniFile& configZoz);
ScaleSettings readScaleSettings(const platform::InstallRoot& root);
void writeScaleSettings(platform::IniFile& configZoz, const ScaleSettings& settings);
// Throws platform::OperationError when the settings cannot reach a scale.
void checkScaleSettings(const ScaleSettings& settings);

} // namespace devices
