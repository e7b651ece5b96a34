/*
 * Prints lines on the receipt printer named by the terminal's ini file at the moment of the call,
 * so a setting just saved applies to the next print; only the PDF fallback is reported, and
 * failures leave as OperationError.
 */
#include "printers/ui/receipt_text_printing.h"

#include "platform/message_service.h"
#include "printers/receipt_printer_settings.h"
#include "printers/ui/receipt_printer_factory.h"

#include <QDir>
#include <QFileInfo>

namespace printers {

void printOnReceiptPrinter(const ReceiptOutput& output, const QStringList& lines, const QString& pdfName,
                           const QString& savedText, bool openDrawer, const QString& qrCode)
{
    const QString pdf = output.root.entry(QStringLiteral("tmp/") + pdfName);
    // Creates the tmp/ folder so the PDF fallback has somewhere to be written.
    QDir().mkpath(QFileInfo(pdf).path());
    const std::unique_ptr<ReceiptPrinter> printer =
        receiptPrinterFor(readReceiptPrinterSettings(output.root), output.local, output.parent, pdf, output.printers);
    if (printer->print(lines, openDrawer, qrCode) == PrintOutcome::SavedAsPdf)
        output.messages.show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                             savedText + QStringLiteral("\r\n") + pdf);
}

} // namespace printers
