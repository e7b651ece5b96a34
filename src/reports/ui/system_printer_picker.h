#pragma once

#include "printer_picker.h"

class QWidget;

namespace reports {

// The operating system's printers and print dialog.
class SystemPrinterPicker final : public PrinterPicker {
public:
    explicit SystemPrinterPicker(QWidget* dialogParent = nullptr) : m_parent(dialogParent) {}

    bool printerAvailable() const override;
    bool pick(QPrinter& printer) override;

private:
    QWidget* m_parent;
};

} // namespace reports
