#pragma once

#include "printers/escpos_link.h"
#include "printers/receipt_printer.h"
#include "printers/receipt_printer_settings.h"

#include <functional>

namespace printers {

// A thermal printer spoken to in ESC/POS, on a device file or over the
// network, as the settings say. Before printing it asks the printer whether
// it has paper and is online (when the settings say so); a printer that does
// not answer is printed to all the same.
class EscPosPrinter final : public ReceiptPrinter {
public:
    explicit EscPosPrinter(ReceiptPrinterSettings settings, LinkTimeouts timeouts = {});

    PrintOutcome print(const QStringList& lines, bool openDrawer, const QString& qrCode = {}) override;

private:
    void requireReady(EscPosLink& link) const;

    ReceiptPrinterSettings m_settings;
    LinkTimeouts m_timeouts;
};

} // namespace printers
