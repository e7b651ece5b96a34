#pragma once

#include <QStringList>

namespace printers {

// How a printed text left the program.
enum class PrintOutcome {
    Printed,    // sent to the printer
    SavedAsPdf, // no system printer is set up: written to the PDF the printer was given
};

// This terminal's receipt printer: the system printer, or a thermal printer
// spoken to in ESC/POS on a device file or over the network.
//
// Printing is always a step of its own, taken after the sale (or the cash
// closing) was recorded: it never records, undoes or holds anything. When it
// fails it throws platform::OperationError with the message to show; the
// caller shows it and keeps the text, so the operator can print it again
// once the printer is fixed.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;

    // Prints the lines in order, then feeds and cuts the paper where the
    // printer can. openDrawer asks for the cash-drawer pulse (pass true after
    // a cash sale); it is sent only when this terminal's setting allows it
    // and the printer drives a drawer. A non-empty qrCode is printed as a QR
    // code below the lines.
    virtual PrintOutcome print(const QStringList& lines, bool openDrawer, const QString& qrCode = {}) = 0;
};

} // namespace printers
