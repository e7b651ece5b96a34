#include "pos/ui/receipt_printing.h"

#include "data/data_module.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "pos/sale_databases.h"
#include "pos/sale_note.h"
#include "reports/ui/non_fiscal_text.h"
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

void report(const ReceiptOutput& output, reports::Delivery delivery, const QString& pdf, const QString& what)
{
    if (delivery == reports::Delivery::Failed)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível imprimir %1.").arg(what));
    if (delivery == reports::Delivery::SavedAsPdf)
        output.messages.show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                             QStringLiteral("Nenhuma impressora instalada: %1 foi salvo em:\r\n").arg(what) + pdf);
}

template <typename Print>
reports::Delivery withPrinters(const ReceiptOutput& output, Print print)
{
    if (output.printers)
        return print(*output.printers);
    const reports::SystemPrinterPicker system(output.parent);
    return print(system);
}

} // namespace

void printReceiptText(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber)
{
    const QString pdf = pdfPath(output, QStringLiteral("Cupom"), saleNumber);
    const reports::Delivery delivery = withPrinters(output, [&](const reports::PrinterPicker& printers) {
        return reports::printNonFiscalText(output.local, lines.join(QLatin1Char('\n')), printers, pdf);
    });
    report(output, delivery, pdf, QStringLiteral("o cupom"));
}

void printSaleNote(const ReceiptOutput& output, SaleDatabases& databases, qint32 saleNumber)
{
    const bool terminal = databases.clientOffline();
    const reports::LaidOutDocument note =
        saleNoteDocument(terminal ? databases.local() : databases.connection(data::Role::Server),
                         terminal ? SaleNoteSource::Terminal : SaleNoteSource::Server, saleNumber);
    const QString pdf = pdfPath(output, QStringLiteral("NotaVenda"), saleNumber);
    const reports::Delivery delivery = withPrinters(output, [&](const reports::PrinterPicker& printers) {
        return reports::printWithoutPreview(note, printers, pdf);
    });
    report(output, delivery, pdf, QStringLiteral("a nota de venda"));
}

} // namespace pos
