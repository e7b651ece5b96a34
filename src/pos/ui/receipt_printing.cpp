/*
 * Thin wrappers for sale printouts. Text receipts go to printers::printOnReceiptPrinter with a PDF
 * file name for the no-printer case. A4 notes go to reports::printWithoutPreview, with the PDF
 * fallback placed under tmp/ in the install root, and a failed print is turned into an
 * OperationError.
 */
#include "pos/ui/receipt_printing.h"

#include "data/data_module.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "pos/sale_databases.h"
#include "pos/sale_note.h"
#include "reports/ui/report_printing.h"
#include "reports/ui/system_printer_picker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pos {

namespace {

// Builds tmp/<name>-<number>.pdf under the install root and creates the tmp folder if it is
// missing.
QString pdfPath(const ReceiptOutput& output, const QString& name, qint32 saleNumber)
{
    const QString path = output.root.entry(QStringLiteral("tmp/%1-%2.pdf").arg(name).arg(saleNumber));
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

void savedAsPdf(const ReceiptOutput& output, const QString& saved, const QString& pdf)
{
    output.messages.show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                         QStringLiteral("Nenhuma impressora instalada.\r\n") + saved + QStringLiteral("\r\n") + pdf);
}

} // namespace

void printReceiptText(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber, bool openDrawer,
                      const QString& qrCode)
{
    // Passes the receipt's PDF name and the no-printer notice, along with the drawer pulse and the
    // QR text.
    printers::printOnReceiptPrinter(output, lines, QStringLiteral("Cupom-%1.pdf").arg(saleNumber),
                                    QStringLiteral("Nenhuma impressora instalada.\r\nCupom salvo em:"), openDrawer,
                                    qrCode);
}

// Returns the first copy name not yet taken in tmp/. For sale 15, if Cupom-15-2aVia.pdf exists, it
// tries Cupom-15-2aVia-2.pdf, then -3, and so on.
QString receiptCopyPdfName(const platform::InstallRoot& root, qint32 saleNumber)
{
    const QString first = QStringLiteral("Cupom-%1-2aVia").arg(saleNumber);
    QString name = first + QStringLiteral(".pdf");
    for (int copy = 2; QFile::exists(root.entry(QStringLiteral("tmp/") + name)); ++copy)
        name = first + QStringLiteral("-%1.pdf").arg(copy);
    return name;
}

void printReceiptCopy(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber)
{
    printers::printOnReceiptPrinter(output, lines, receiptCopyPdfName(output.root, saleNumber),
                                    QStringLiteral("Nenhuma impressora instalada.\r\nCupom salvo em:"));
}

void printNote(const ReceiptOutput& output, const reports::LaidOutDocument& note, const QString& name, qint32 number,
               const QString& what)
{
    const QString pdf = pdfPath(output, name, number);
    // The system picker is built every time but used only when output.printers is null.
    const reports::SystemPrinterPicker system(output.parent);
    switch (reports::printWithoutPreview(note, output.printers ? *output.printers : system, pdf)) {
    case reports::Delivery::SavedAsPdf:
        savedAsPdf(output, what + QStringLiteral(" salva em:"), pdf);
        break;
    case reports::Delivery::Failed:
        // Only a failed delivery throws; a printed note is silent.
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível imprimir a %1.").arg(what.toLower()));
    default:
        break;
    }
}

// While a client is offline, the note is read from this terminal's local database with the
// Terminal source; otherwise it comes from the server connection.
void printSaleNote(const ReceiptOutput& output, SaleDatabases& databases, qint32 saleNumber)
{
    const bool terminal = databases.clientOffline();
    printNote(output,
              saleNoteDocument(terminal ? databases.local() : databases.connection(data::Role::Server),
                               terminal ? SaleNoteSource::Terminal : SaleNoteSource::Server, saleNumber),
              QStringLiteral("NotaVenda"), saleNumber, QStringLiteral("Nota de venda"));
}

} // namespace pos
