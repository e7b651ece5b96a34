#pragma once

class QPrinter;

namespace reports {

// The machine's printers as printing code sees them; tests answer for the user.
class PrinterPicker {
public:
    virtual ~PrinterPicker() = default;
    // Whether any printer is set up on this machine.
    virtual bool printerAvailable() const = 0;
    // Asks the user for the printer (the print dialog) and sets it on printer;
    // false when the user cancels.
    virtual bool pick(QPrinter& printer) = 0;
};

} // namespace reports
