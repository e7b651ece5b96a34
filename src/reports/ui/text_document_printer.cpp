/*
 * Lays text lines out as fixed-height monospaced rows on margin-free A4 pages and sends them to
 * the printer the picker chooses or, with no printer set up, to the fallback PDF, reporting
 * progress through the callback set beforehand.
 */
#include "text_document_printer.h"

#include "printer_picker.h"

#include <QPrinter>

namespace reports {

TextDocumentPrinter::TextDocumentPrinter(PrinterPicker& printers, QString pdfFallbackPath)
    : m_printers(printers), m_pdfFallbackPath(std::move(pdfFallbackPath))
{
}

LaidOutDocument TextDocumentPrinter::layOut(const QStringList& lines, const QString& documentName)
{
    LaidOutDocument document;
    document.title = documentName;
    document.page = PageSetup::a4Portrait().withMargins(QMarginsF());
    // Points to millimetres at 72 pt per 25.4 mm: 10 pt gives about 3.53 mm per row, so 72 rows
    // fill about 254 mm of the page.
    const double pitch = LineSpacingPt * 25.4 / 72.0;
    const double width = document.page.paperSize().width();
    const FontSpec font{Typeface::Mono, 8};
    for (int i = 0; i < lines.size(); ++i) {
        if (i % LinesPerPage == 0)
            document.pages.append(LaidOutPage{});
        const int onPage = i % LinesPerPage;
        document.pages.last().items.append(TextItem{QRectF(0, onPage * pitch, width, pitch), lines[i], font});
    }
    // An empty list still yields one blank page.
    if (document.pages.isEmpty())
        document.pages.append(LaidOutPage{});
    return document;
}

Delivery TextDocumentPrinter::print(const QStringList& lines, const QString& documentName)
{
    const LaidOutDocument document = layOut(lines, documentName);
    if (!m_printers.printerAvailable())
        return writePdf(document, m_pdfFallbackPath, m_progress) ? Delivery::SavedAsPdf : Delivery::Failed;
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled dialog prints nothing and is reported as Cancelled, not as a failure.
    if (!m_printers.pick(printer))
        return Delivery::Cancelled;
    return printDocument(document, printer, m_progress) ? Delivery::Printed : Delivery::Failed;
}

} // namespace reports
