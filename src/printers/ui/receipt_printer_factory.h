#pragma once

#include "printers/receipt_printer.h"
#include "printers/receipt_printer_settings.h"

#include <memory>

class QWidget;

namespace data {
class DataModule;
}
namespace reports {
class PrinterPicker;
}

namespace printers {

// The receipt printer the settings name. The system printer keeps its text
// in the local database (the CF row) and, with no printer set up, writes
// the PDF at pdfPath; it asks systemPrinters (which must outlive it) or,
// when none is given, the machine's own printers, with parent owning any
// print dialog.
std::unique_ptr<ReceiptPrinter> receiptPrinterFor(const ReceiptPrinterSettings& settings, data::DataModule& local,
                                                  QWidget* parent, const QString& pdfPath,
                                                  const reports::PrinterPicker* systemPrinters = nullptr);

} // namespace printers
