#pragma once

#include "reports/report_output.h"

class QPrinter;

namespace reports {

class PrinterPicker;

// Prints on printer (its printer already chosen) with the document's paper.
bool printDocument(const LaidOutDocument& document, QPrinter& printer, const PaintProgress& progress = {});

// Reports printed without a preview: to the default printer, or to a PDF at
// pdfFallbackPath when no printer is set up.
Delivery printWithoutPreview(const LaidOutDocument& document, const PrinterPicker& printers,
                             const QString& pdfFallbackPath);

} // namespace reports
