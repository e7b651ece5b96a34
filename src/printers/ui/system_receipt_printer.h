#pragma once

#include "printers/receipt_printer.h"

#include <QString>

#include <memory>

namespace data {
class DataModule;
}
namespace reports {
class PrinterPicker;
}

namespace printers {

// The system printer through the 42-column text layout; a PDF at pdfPath
// when no printer is set up. It has no cash drawer.
class SystemReceiptPrinter final : public ReceiptPrinter {
public:
    SystemReceiptPrinter(data::DataModule& local, std::unique_ptr<reports::PrinterPicker> printers, QString pdfPath);
    // printers stays the caller's and must outlive this printer.
    SystemReceiptPrinter(data::DataModule& local, const reports::PrinterPicker& printers, QString pdfPath);
    ~SystemReceiptPrinter() override;

    PrintOutcome print(const QStringList& lines, bool openDrawer, const QString& qrCode = {}) override;

private:
    data::DataModule& m_local;
    std::unique_ptr<reports::PrinterPicker> m_owned;
    const reports::PrinterPicker& m_printers;
    QString m_pdfPath;
};

} // namespace printers
