/*
 * Prints a non-fiscal text receipt without preview. The text is stored as rows of a local dataset,
 * and an optional QR code is rendered to PNG bytes at scale 8. The receipt layout is laid out over
 * those rows and sent to a printer or to pdfPath.
 */
#include "non_fiscal_text.h"

#include "data/dataset.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/non_fiscal_receipt.h"
#include "reports/non_fiscal_text_row.h"
#include "reports/qr_code.h"
#include "reports/report_layouter.h"
#include "reports/ui/printer_picker.h"

#include <QBuffer>

namespace reports {

Delivery printNonFiscalText(data::DataModule& local, const QString& text, const PrinterPicker& printers,
                            const QString& pdfPath, const QString& qrCode)
{
    const std::unique_ptr<data::Dataset> cf = storeNonFiscalText(local, text);
    const DatasetRows rows(*cf);
    QByteArray qrPng;
    if (!qrCode.isEmpty()) {
        QBuffer buffer(&qrPng);
        buffer.open(QIODevice::WriteOnly);
        qrImage(reports::qrCode(qrCode), 8).save(&buffer, "PNG");
    }
    // Without a printer the receipt goes to a PDF shaped like the roll it stands for.
    const Report layout = printers.printerAvailable()
                              ? layouts::nonFiscalReceipt(qrPng)
                              : layouts::nonFiscalReceiptRoll(int(text.count(QLatin1Char('\n'))) + 1, qrPng);
    return printWithoutPreview(layOutReport(layout, rows, {}), printers, pdfPath);
}

} // namespace reports
