/*
 * Uses the system's printers: any installed printer name counts as available, and pick runs the
 * modal print dialog on the given printer with print-to-file turned off.
 */
#include "system_printer_picker.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace reports {

bool SystemPrinterPicker::printerAvailable() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool SystemPrinterPicker::pick(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace reports
