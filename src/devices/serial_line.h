#pragma once

#include <QList>
#include <QString>

namespace platform {
class IniFile;
}

namespace devices {

enum class Parity { None, Even, Odd };

// How a device on a serial port is reached: its device file and framing.
struct SerialLine {
    QString device = QStringLiteral("/dev/ttyUSB0");
    int baud = 9600;
    int dataBits = 8; // 7 or 8
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2

    bool operator==(const SerialLine&) const = default;
};

// The speeds the settings screens offer and the port accepts.
const QList<int>& serialSpeeds();

// The keys DISPOSITIVO, VELOCIDADE, BITSDADOS, PARIDADE (N, E, O) and
// BITSPARADA of `section`; missing or unknown values read as the defaults.
SerialLine readSerialLine(const platform::IniFile& ini, const QString& section, const SerialLine& defaults = {});
void writeSerialLine(platform::IniFile& ini, const QString& section, const SerialLine& line);

// Throws platform::OperationError naming `what` ("a balança") when the line
// cannot be used: no device, a speed or framing the port does not take.
void checkSerialLine(const SerialLine& line, const QString& what);

} // namespace devices
