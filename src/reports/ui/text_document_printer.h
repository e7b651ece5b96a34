#pragma once

#include "reports/laid_out_document.h"
#include "reports/ui/report_printing.h"

#include <QStringList>

#include <functional>

namespace reports {

class PrinterPicker;

// Prints the 42-column text documents (sale receipt, closing report, exchange
// receipt, return note) line by line: Liberation Mono 8 pt, 10 pt line
// spacing, 72 lines per page, no margins. The user picks the printer in the
// print dialog; with no printer set up the document goes to a PDF instead.
class TextDocumentPrinter {
public:
    static constexpr int LinesPerPage = 72;
    static constexpr double LineSpacingPt = 10;

    TextDocumentPrinter(PrinterPicker& printers, QString pdfFallbackPath);

    // Called after each line: (lines printed, lines in the document).
    void setProgress(std::function<void(int, int)> progress) { m_progress = std::move(progress); }

    Delivery print(const QStringList& lines, const QString& documentName);

    static LaidOutDocument layOut(const QStringList& lines, const QString& documentName);

private:
    PrinterPicker& m_printers;
    QString m_pdfFallbackPath;
    std::function<void(int, int)> m_progress;
};

} // namespace reports
