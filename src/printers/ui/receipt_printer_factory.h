#pragma once

#include "printers/receipt_printer.h"
#include "printers/receipt_printer_settings.h"

#include <memory>

class QWidget;

namespace data {
class DataModule;
}

namespace printers {

// The receipt printer the settings name. The system printer keeps its text
// in the local database (the CF row) and, with no printer set up, writes
// the PDF at pdfPath; parent is the owner of any print dialog.
std::unique_ptr<ReceiptPrinter> receiptPrinterFor(const ReceiptPrinterSettings& settings, data::DataModule& local,
                                                  QWidget* parent, const QString& pdfPath);

} // namespace printers
