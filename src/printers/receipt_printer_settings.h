#pragma once

#include "platform/install_root.h"

#include <QString>

namespace platform {
class IniFile;
}

namespace printers {

enum class ReceiptPrinterKind {
    System,  // the operating system's printer (a PDF when there is none)
    Device,  // ESC/POS on a device file, e.g. /dev/usb/lp0
    Network, // ESC/POS at host:port over TCP
};

// The character tables an ESC/POS printer is told to use.
enum class CodePage {
    Pc860,   // Portuguese
    Wpc1252, // Windows Latin 1
};

// This terminal's receipt printer, kept in ConfigZoz.ini [IMPRESSORACUPOM]:
// TIPO (SISTEMA, DISPOSITIVO, REDE), DISPOSITIVO, ENDERECO, PORTA,
// PAGINACODIGO (PC860, WPC1252), ABREGAVETA and CONSULTASTATUS (1 / 0).
struct ReceiptPrinterSettings {
    static constexpr int DefaultPort = 9100;

    ReceiptPrinterKind kind = ReceiptPrinterKind::System;
    QString device = QStringLiteral("/dev/usb/lp0");
    QString host;
    int port = DefaultPort;
    CodePage codePage = CodePage::Pc860;
    // Pulse the cash drawer after a cash sale.
    bool openDrawer = false;
    // Ask the printer for paper out / offline before each print; a printer
    // that does not answer is printed to all the same.
    bool queryStatus = true;

    bool operator==(const ReceiptPrinterSettings&) const = default;
};

// Missing or unknown values read as the defaults above.
ReceiptPrinterSettings readReceiptPrinterSettings(const platform::IniFile& configZoz);
ReceiptPrinterSettings readReceiptPrinterSettings(const platform::InstallRoot& root);
void writeReceiptPrinterSettings(platform::IniFile& configZoz, const ReceiptPrinterSettings& settings);

// Throws platform::OperationError when the settings cannot reach a printer
// (no device, no address, a port out of range).
void checkReceiptPrinterSettings(const ReceiptPrinterSettings& settings);

} // namespace printers
