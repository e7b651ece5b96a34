/*
 * Prints receipt lines through reports::printNonFiscalText, joining them with newlines and mapping
 * its Delivery result to a PrintOutcome; cancelled and failed deliveries both become one
 * OperationError. The printer either borrows or owns its PrinterPicker and always uses it through
 * m_printers.
 */
#include "printers/ui/system_receipt_printer.h"

#include "platform/operation_error.h"
#include "reports/ui/non_fiscal_text.h"
#include "reports/ui/printer_picker.h"

#include <QDir>
#include <QFileInfo>

namespace printers {

SystemReceiptPrinter::SystemReceiptPrinter(data::DataModule& local, std::unique_ptr<reports::PrinterPicker> printers,
                                           QString pdfPath)
    : m_local(local), m_owned(std::move(printers)), m_printers(*m_owned), m_pdfPath(std::move(pdfPath))
{
}

SystemReceiptPrinter::SystemReceiptPrinter(data::DataModule& local, const reports::PrinterPicker& printers,
                                           QString pdfPath)
    : m_local(local), m_printers(printers), m_pdfPath(std::move(pdfPath))
{
}

SystemReceiptPrinter::~SystemReceiptPrinter() = default;

// The drawer flag is unnamed and ignored.
PrintOutcome SystemReceiptPrinter::print(const QStringList& lines, bool, const QString& qrCode)
{
    QDir().mkpath(QFileInfo(m_pdfPath).path());
    switch (reports::printNonFiscalText(m_local, lines.join(QLatin1Char('\n')), m_printers, m_pdfPath, qrCode)) {
    case reports::Delivery::Printed:
        return PrintOutcome::Printed;
    case reports::Delivery::SavedAsPdf:
        return PrintOutcome::SavedAsPdf;
    case reports::Delivery::Cancelled:
    case reports::Delivery::Failed:
        break;
    }
    throw platform::OperationError(
        platform::MessageIcon::Error, QStringLiteral("Erro"),
        m_printers.printerAvailable()
            ? QStringLiteral(
                  "Não foi possível imprimir na impressora do sistema.\r\nVerifique a impressora e imprima novamente.")
            : QStringLiteral("Não foi possível gravar o arquivo %1.").arg(m_pdfPath));
}

} // namespace printers
