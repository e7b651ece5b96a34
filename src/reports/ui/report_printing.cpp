/*
 * Prints laid-out documents. printDocument sets the document name, full-page mode and the
 * document's page layout on the printer before painting, and printWithoutPreview writes the
 * fallback PDF when the picker has no printer, otherwise prints on a fresh high-resolution
 * QPrinter without asking the picker to choose one.
 */
#include "report_printing.h"

#include "printer_picker.h"

#include <QPrinter>

namespace reports {

bool printDocument(const LaidOutDocument& document, QPrinter& printer, const PaintProgress& progress)
{
    printer.setDocName(document.title);
    printer.setFullPage(true);
    printer.setPageLayout(document.page.deviceLayout());
    return paintDocument(document, printer, progress);
}

Delivery printWithoutPreview(const LaidOutDocument& document, const PrinterPicker& printers,
                             const QString& pdfFallbackPath)
{
    if (!printers.printerAvailable())
        return writePdf(document, pdfFallbackPath) ? Delivery::SavedAsPdf : Delivery::Failed;
    QPrinter printer(QPrinter::HighResolution);
    return printDocument(document, printer) ? Delivery::Printed : Delivery::Failed;
}

} // namespace reports
