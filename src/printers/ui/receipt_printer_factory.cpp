/*
 * Chooses the receipt printer for the settings: the System kind gets a SystemReceiptPrinter, and
 * any other kind gets an EscPosPrinter with default timeouts.
 */
#include "printers/ui/receipt_printer_factory.h"

#include "printers/escpos_printer.h"
#include "printers/ui/system_receipt_printer.h"
#include "reports/ui/system_printer_picker.h"

namespace printers {

std::unique_ptr<ReceiptPrinter> receiptPrinterFor(const ReceiptPrinterSettings& settings, data::DataModule& local,
                                                  QWidget* parent, const QString& pdfPath,
                                                  const reports::PrinterPicker* systemPrinters)
{
    // A given picker is only borrowed; without one the printer owns a new SystemPrinterPicker
    // parented to parent.
    if (settings.kind == ReceiptPrinterKind::System && systemPrinters)
        return std::make_unique<SystemReceiptPrinter>(local, *systemPrinters, pdfPath);
    if (settings.kind == ReceiptPrinterKind::System)
        return std::make_unique<SystemReceiptPrinter>(local, std::make_unique<reports::SystemPrinterPicker>(parent),
                                                      pdfPath);
    // local, parent and pdfPath play no part for ESC/POS.
    return std::make_unique<EscPosPrinter>(settings);
}

} // namespace printers
