#include "pos/ui/receipt_printing.h"

#include "data/data_module.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "pos/sale_databases.h"
#include "pos/sale_note.h"
#include "reports/ui/report_printing.h"
#include "reports/ui/system_printer_picker.h"

#include <QDir>
#include <QFileInfo>

namespace pos {

namespace {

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

void printReceiptText(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber, bool openDrawer)
{
    printers::printOnReceiptPrinter(output, lines, QStringLiteral("Cupom-%1.pdf").arg(saleNumber),
                                    QStringLiteral("Nenhuma impressora instalada.\r\nCupom salvo em:"), openDrawer);
}

void printSaleNote(const ReceiptOutput& output, SaleDatabases& databases, qint32 saleNumber)
{
    const bool terminal = databases.clientOffline();
    const reports::LaidOutDocument note =
        saleNoteDocument(terminal ? databases.local() : databases.connection(data::Role::Server),
                         terminal ? SaleNoteSource::Terminal : SaleNoteSource::Server, saleNumber);
    const QString pdf = pdfPath(output, QStringLiteral("NotaVenda"), saleNumber);
    const reports::SystemPrinterPicker system(output.parent);
    switch (reports::printWithoutPreview(note, output.printers ? *output.printers : system, pdf)) {
    case reports::Delivery::SavedAsPdf:
        savedAsPdf(output, QStringLiteral("Nota de venda salva em:"), pdf);
        break;
    case reports::Delivery::Failed:
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível imprimir a nota de venda."));
    default:
        break;
    }
}

} // namespace pos
