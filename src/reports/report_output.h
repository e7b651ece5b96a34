#pragma once

#include "laid_out_document.h"
#include "page_painter.h"

#include <QString>

class QPrinter;

namespace reports {

class PrinterPicker;

enum class Delivery { Printed, SavedAsPdf, Cancelled, Failed };

bool writePdf(const LaidOutDocument& document, const QString& path, const PaintProgress& progress = {});

// Prints on printer (its printer already chosen) with the document's paper.
bool printDocument(const LaidOutDocument& document, QPrinter& printer, const PaintProgress& progress = {});

// Reports printed without a preview: to the default printer, or to a PDF at
// pdfFallbackPath when no printer is set up.
Delivery printWithoutPreview(const LaidOutDocument& document, const PrinterPicker& printers,
                             const QString& pdfFallbackPath);

} // namespace reports
