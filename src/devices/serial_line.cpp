/*
 * Reads, writes and checks the serial line keys shared by devices on a serial port, in whatever
 * ini section the caller names. Reading keeps each default when a value is missing or not
 * something the port supports. Checking throws an operator message for the same cases. Stored
 * values are therefore read leniently, while a line about to be used is held strictly. The speed
 * list doubles as the list the settings screens offer.
 */
#include "devices/serial_line.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"

namespace devices {

namespace {

// Indexed by Parity's value, so None, Even and Odd map to N, E and O; the enum order and this
// array must stay in step.
constexpr char ParityLetters[] = {'N', 'E', 'O'};

} // namespace

const QList<int>& serialSpeeds()
{
    // Every speed here has a matching case in the serial port's speed conversion; a speed added
    // only here would reach the port as B0.
    static const QList<int> speeds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return speeds;
}

SerialLine readSerialLine(const platform::IniFile& ini, const QString& section, const SerialLine& defaults)
{
    SerialLine line = defaults;
    // Trimmed on read so stray spaces in the file do not alter the device path.
    line.device = ini.readString(section, QStringLiteral("DISPOSITIVO"), line.device).trimmed();
    const int baud = ini.readInt(section, QStringLiteral("VELOCIDADE"), line.baud);
    if (serialSpeeds().contains(baud))
        line.baud = baud;
    const int dataBits = ini.readInt(section, QStringLiteral("BITSDADOS"), line.dataBits);
    if (dataBits == 7 || dataBits == 8)
        line.dataBits = dataBits;
    const QString parity = ini.readString(section, QStringLiteral("PARIDADE")).trimmed().toUpper();
    // The whole value is compared with each letter; an empty or longer value matches none and
    // keeps the default parity.
    for (int p = 0; p < 3; ++p)
        if (parity == QLatin1Char(ParityLetters[p]))
            line.parity = Parity(p);
    const int stopBits = ini.readInt(section, QStringLiteral("BITSPARADA"), line.stopBits);
    if (stopBits == 1 || stopBits == 2)
        line.stopBits = stopBits;
    return line;
}

void writeSerialLine(platform::IniFile& ini, const QString& section, const SerialLine& line)
{
    ini.writeString(section, QStringLiteral("DISPOSITIVO"), line.device.trimmed());
    ini.writeInt(section, QStringLiteral("VELOCIDADE"), line.baud);
    ini.writeInt(section, QStringLiteral("BITSDADOS"), line.dataBits);
    ini.writeString(section, QStringLiteral("PARIDADE"), QString(QLatin1Char(ParityLetters[int(line.parity)])));
    ini.writeInt(section, QStringLiteral("BITSPARADA"), line.stopBits);
}

void checkSerialLine(const SerialLine& line, const QString& what)
{
    const auto refuse = [](const QString& text) {
        return platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"), text);
    };
    // A device of only spaces counts as none, consistent with the trimming done on read and when
    // opening the port.
    if (line.device.trimmed().isEmpty())
        throw refuse(QStringLiteral("Informe a porta serial d%1 (por exemplo, /dev/ttyUSB0).").arg(what));
    if (!serialSpeeds().contains(line.baud))
        throw refuse(QStringLiteral("Velocidade não suportada: %1.").arg(line.baud));
    // Both fields are checked in one test, so the message always reports the pair.
    if ((line.dataBits != 7 && line.dataBits != 8) || (line.stopBits != 1 && line.stopBits != 2))
        throw refuse(QStringLiteral("Formato de dados não suportado: %1 bits de dados e %2 de parada.")
                         .arg(line.dataBits)
                         .arg(line.stopBits));
}

} // namespace devices
