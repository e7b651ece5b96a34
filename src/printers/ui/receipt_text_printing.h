#pragma once

#include "platform/install_root.h"

#include <QStringList>

class QWidget;

namespace data {
class DataModule;
}
namespace platform {
class MessageService;
}
namespace reports {
class PrinterPicker;
}

namespace printers {

// Where a document for the receipt printer goes and who is told.
struct ReceiptOutput {
    // The terminal's database, which keeps a text receipt while it prints.
    data::DataModule& local;
    // Its tmp/ folder takes the PDF written when no printer is set up.
    platform::InstallRoot root;
    platform::MessageService& messages;
    QWidget* parent = nullptr;
    // The system printers to ask; none: the machine's own.
    const reports::PrinterPicker* printers = nullptr;
};

// Prints lines, once and in order, on this terminal's receipt printer
// (openDrawer: the cash-drawer pulse, where the printer setting allows it).
// With the system printer and none set up they are written to tmp/<pdfName>
// and the user reads savedText, a line break and the PDF's path. A non-empty
// qrCode is printed as a QR code below the lines. Throws an OperationError
// when printing failed.
void printOnReceiptPrinter(const ReceiptOutput& output, const QStringList& lines, const QString& pdfName,
                           const QString& savedText, bool openDrawer = false, const QString& qrCode = {});

} // namespace printers
