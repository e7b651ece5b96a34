#pragma once

#include "devices/serial_line.h"
#include "platform/install_root.h"
#include "printers/receipt_printer_settings.h"

#include <QString>

namespace platform {
class IniFile;
}

namespace devices {

enum class CustomerDisplayKind {
    None,
    Serial,  // on a serial port, framed as its line says
    Device,  // ESC/POS on a device file, as the receipt printer
    Network, // ESC/POS at host:port over TCP, as the receipt printer
};

// This terminal's customer display, kept in ConfigZoz.ini [VISORCLIENTE]:
// TIPO (NENHUM, SERIAL, DISPOSITIVO, REDE), the serial line's keys (the
// device also for DISPOSITIVO), ENDERECO, PORTA and PAGINACODIGO.
struct CustomerDisplaySettings {
    CustomerDisplayKind kind = CustomerDisplayKind::None;
    SerialLine line;
    QString host;
    int port = printers::ReceiptPrinterSettings::DefaultPort;
    printers::CodePage codePage = printers::CodePage::Pc860;

    bool operator==(const CustomerDisplaySettings&) const = default;
};

CustomerDisplaySettings readCustomerDisplaySettings(const platform::IniFile& configZoz);
CustomerDisplaySettings readCustomerDisplaySettings(const platform::InstallRoot& root);
void writeCustomerDisplaySettings(platform::IniFile& configZoz, const CustomerDisplaySettings& settings);
// Throws platform::OperationError when the settings cannot reach a display.
void checkCustomerDisplaySettings(const CustomerDisplaySettings& settings);

} // namespace devices
