#pragma once

#include "reports/ui/report_printing.h"

#include <QString>

namespace data {
class DataModule;
}

namespace reports {

class PrinterPicker;

// Prints a 42-column text document through the non-fiscal receipt layout:
// the text is kept as the single CF row 1 of the local database (replacing
// whatever it held), then that row is printed — to the chosen printer, or to
// a PDF at pdfPath when no printer is set up. A non-empty qrCode is drawn
// as a QR code below the text.
Delivery printNonFiscalText(data::DataModule& local, const QString& text, const PrinterPicker& printers,
                            const QString& pdfPath, const QString& qrCode = {});

} // namespace reports
